// dlgPompa: the dialog in which the user adds a pump to the catalogue or
// changes one of theirs. One entry field per value (txtCodice, txtMinimo,
// txtMassimo, txtFineAlzata) with the window's key rules; Enter is OK, Esc
// Cancel. OK checks the fields and offers a valid pump (pumpOffered); the
// receiver keeps it, and the dialog closes, or refuses it (refuse()). While
// a field is invalid or the pump is refused, a message names the field, the
// dialog stays open and the user keeps what they typed. Cancel changes
// nothing. Messages go through PlatformServices, as the window's do.
#pragma once

#include <QDialog>
#include <optional>

#include "catalogue/catalogue.h"

class QDialogButtonBox;
class QPushButton;

namespace rotamet {

class PlatformServices;
class TextBox;

class DlgPompa : public QDialog {
    Q_OBJECT
public:
    // title: "Aggiungi pompa" or "Modifica pompa"; the fields start with start.
    DlgPompa(PlatformServices &services, const QString &title, const catalogue::PumpText &start,
             QWidget *parent = nullptr);

    // Why a pump was not kept: the field at fault, if one is, and the message.
    struct Refusal {
        std::optional<catalogue::Field> field;
        QString message;
    };
    // The pump offered is not kept: the message, and the focus on the field
    // at fault. Called by a receiver of pumpOffered; the dialog stays open.
    void refuse(const Refusal &refusal);

    // OK: the button, or Enter in a field.
    void cmdOK_Click();

signals:
    // OK with valid fields. The dialog closes when the receivers return,
    // unless one of them has called refuse().
    void pumpOffered(const catalogue::Pump &pump);

private:
    TextBox *field(catalogue::Field field) const;

    PlatformServices &services_;
    TextBox *txtCodice = nullptr;
    TextBox *txtMinimo = nullptr;
    TextBox *txtMassimo = nullptr;
    TextBox *txtFineAlzata = nullptr;
    QDialogButtonBox *buttons_ = nullptr;
    bool refused_ = false;  // while pumpOffered is emitted
};

}  // namespace rotamet
