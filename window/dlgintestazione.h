// dlgIntestazione, "Intestazione del foglio": the workshop's contact, which
// every printed page carries at the end of its footer (an e-mail address, a
// telephone number, a name). One field, txtContatto, of at most
// catalogue::kMaxContactLength characters; empty: no contact. OK (or Enter)
// offers the text (contactOffered); the receiver keeps it, and the dialog
// closes, or refuses it (refuse()): the message goes over the dialog, which
// stays open with what the user typed. Annulla (or Esc) changes nothing.
// Messages go through PlatformServices, as the window's do.
#pragma once

#include <QDialog>

class QLineEdit;

namespace rotamet {

class PlatformServices;

class DlgIntestazione : public QDialog {
    Q_OBJECT
public:
    // contact: the one set now.
    DlgIntestazione(PlatformServices &services, const QString &contact, QWidget *parent = nullptr);

    // The contact offered was not kept: message says why. Called by a
    // receiver of contactOffered; the dialog stays open.
    void refuse(const QString &message);

    // OK: the button, or Enter in the field.
    void cmdOK_Click();

signals:
    // OK. The dialog closes when the receivers return, unless one of them
    // has called refuse().
    void contactOffered(const QString &contact);

private:
    PlatformServices &services_;
    QLineEdit *txtContatto = nullptr;
    bool refused_ = false;  // while contactOffered is emitted
};

}  // namespace rotamet
