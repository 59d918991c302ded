/*
 * Shows a one-field dialog for the printed-page contact. The OK button and Enter both reach
 * cmdOK_Click, which emits contactOffered and accepts unless a receiver calls refuse during the
 * emit. In that case refuse puts up a warning and gives the field its focus back, with the text
 * kept as typed.
 */
#include "window/dlgintestazione.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

#include "catalogue/settings.h"
#include "form/titles.h"
#include "platform/services.h"

namespace rotamet {

DlgIntestazione::DlgIntestazione(PlatformServices &services, const QString &contact, QWidget *parent)
    : QDialog(parent), services_(services)
{
    setObjectName(QStringLiteral("dlgIntestazione"));
    setWindowTitle(QString::fromUtf8(titles::kSheetHeading));

    txtContatto = new QLineEdit(contact, this);
    txtContatto->setObjectName(QStringLiteral("txtContatto"));
    // Typing stops at the catalogue's contact limit.
    txtContatto->setMaxLength(int(catalogue::kMaxContactLength));
    // The field is wide enough for about 48 average characters of its font.
    txtContatto->setMinimumWidth(txtContatto->fontMetrics().averageCharWidth() * 48);
    const QString tip = QStringLiteral("Il contatto dell'officina in fondo a ogni pagina stampata, "
                                       "come un indirizzo e-mail o un numero di telefono");
    txtContatto->setToolTip(tip);
    txtContatto->setAccessibleName(QStringLiteral("Contatto in fondo alla pagina"));
    // The tooltip doubles as the spoken description.
    txtContatto->setAccessibleDescription(tip);
    auto *label = new QLabel(QStringLiteral("&Contatto:"), this);
    // The "&C" makes Alt+C move focus to the field.
    label->setBuddy(txtContatto);
    auto *form = new QFormLayout;
    form->addRow(label, txtContatto);

    auto *hint = new QLabel(QStringLiteral("Compare in fondo a ogni pagina, dopo «Tempi e gradi di rotazione».\n"
                                           "Sulla riga entrano circa 35 caratteri: un contatto più lungo\n"
                                           "finisce con «…». Vuoto: la pagina non ha contatto."),
                            this);
    hint->setObjectName(QStringLiteral("lblPiede"));

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QPushButton *ok = buttons->button(QDialogButtonBox::Ok);
    QPushButton *cancel = buttons->button(QDialogButtonBox::Cancel);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setText(QStringLiteral("OK"));
    cancel->setObjectName(QStringLiteral("cmdAnnulla"));
    cancel->setText(QStringLiteral("Annulla"));
    // accepted goes to cmdOK_Click instead of accept, so receivers decide whether the dialog
    // closes.
    connect(buttons, &QDialogButtonBox::accepted, this, &DlgIntestazione::cmdOK_Click);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(hint);
    layout->addWidget(buttons);
    // The dialog takes its layout's size and can't be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    txtContatto->setFocus();
    // With the whole text selected, typing replaces the current contact.
    txtContatto->selectAll();
}

void DlgIntestazione::cmdOK_Click()
{
    // Cleared before the emit; a refuse call during it sets the flag, and std::exchange reads and
    // resets it.
    refused_ = false;
    emit contactOffered(txtContatto->text());
    if (!std::exchange(refused_, false))
        accept();
}

void DlgIntestazione::refuse(const QString &message)
{
    refused_ = true;
    services_.messageBox(message, windowTitle(), BoxIcon::Warning, this);
    // Focus returns to the field so the user can correct it straight away.
    txtContatto->setFocus();
}

}  // namespace rotamet
