// dlgImporta: what importing a pump file would do, shown before anything
// changes. The new pumps (lstNuove); the pumps whose code the catalogue has
// with other figures (lstConflitti), each with a check box that takes the
// file's figures, and two buttons for all at once (cmdTieniMie keeps the
// user's, cmdPrendiFile takes the file's); the codes already in the
// catalogue as they are (lblPresenti); the lines refused, each with its
// reason (lstRifiutate; lblMotivo shows the reason of the line chosen in
// full). cmdImporta tells the choices (importChosen); while the receiver
// cannot import them (refuse()), a message says why and the dialog stays
// open with the choices. Esc and
// cmdAnnulla change nothing. Messages go through PlatformServices.
#pragma once

#include <QDialog>
#include <vector>

#include "catalogue/exchange.h"

class QPushButton;
class QTreeWidget;

namespace rotamet {

class PlatformServices;

class DlgImporta : public QDialog {
    Q_OBJECT
public:
    // file: the file the plan was made from, as the user reads its name.
    DlgImporta(PlatformServices &services, const QString &file, catalogue::ImportPlan plan, QWidget *parent = nullptr);

    const catalogue::ImportPlan &plan() const { return plan_; }
    // For each conflict, in the plan's order: true takes the file's pump.
    std::vector<bool> takeTheirs() const;

    // The choices could not be imported: the message, and the dialog stays
    // open. Called by a receiver of importChosen.
    void refuse(const QString &message);

    void cmdImporta_Click();
    void cmdTieniMie_Click();
    void cmdPrendiFile_Click();

signals:
    // cmdImporta with the choices made (takeTheirs()). The dialog closes
    // when the receivers return, unless one of them has called refuse().
    void importChosen(const std::vector<bool> &takeTheirs);

private:
    void checkAll(bool takeTheirs);

    PlatformServices &services_;
    catalogue::ImportPlan plan_;
    QTreeWidget *lstConflitti = nullptr;
    QPushButton *cmdImporta = nullptr;
    bool refused_ = false;  // while importChosen is emitted
};

}  // namespace rotamet
