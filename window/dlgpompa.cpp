/*
 * Builds four TextBox fields from pumptexts::kFields, each with its key rule wrapped so that Enter
 * means OK and Esc means cancel. cmdOK_Click parses the four texts with catalogue::readPump. A
 * parse problem goes through refuse, exactly as a receiver's refusal does, so both show a warning
 * and put focus on the named field. A valid pump is emitted with pumpOffered, and the dialog
 * accepts unless refuse was called during the emit.
 */
#include "window/dlgpompa.h"

#include <utility>

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "form/keyrules.h"
#include "form/pumptexts.h"
#include "numtext/qtext.h"
#include "platform/services.h"
#include "window/textbox.h"

namespace rotamet {


DlgPompa::DlgPompa(PlatformServices &services, const QString &title, const catalogue::PumpText &start, QWidget *parent)
    : QDialog(parent), services_(services)
{
    setObjectName(QStringLiteral("dlgPompa"));
    setWindowTitle(title);

    auto *form = new QFormLayout;
    // boxes, texts and kFields are indexed by the same i, so entry i must be the same field in all
    // three: code, minimum, maximum, end of lift.
    TextBox **boxes[] = {&txtCodice, &txtMinimo, &txtMassimo, &txtFineAlzata};
    const std::string texts[] = {start.codice, start.minimo, start.massimo, start.fineAlzata};
    for (int i = 0; i < 4; ++i) {
        const pumptexts::Field &d = pumptexts::kFields[std::size_t(i)];
        auto *box = new TextBox(this);
        box->setObjectName(QString::fromLatin1(d.name));
        box->setTypedLengthLimit(d.typedLimit);
        box->setText(qs(texts[i]));
        box->setToolTip(QString::fromUtf8(d.toolTip));
        box->setAccessibleName(QString::fromUtf8(d.spokenName));
        box->setAccessibleDescription(QString::fromUtf8(d.toolTip));
        // Width is the width of '0' times the field's character count, plus 12 pixels. For
        // example, with '0' 7 pixels wide and 10 characters, the field is 82 pixels wide.
        box->setFixedWidth(box->fontMetrics().horizontalAdvance(QLatin1Char('0')) * d.widthChars + 12);
        auto *label = new QLabel(QString::fromUtf8(d.label), this);
        label->setBuddy(box);
        form->addRow(label, box);
        *boxes[i] = box;
    }

    // The window's key rules; Enter is OK and Esc Cancel, since a field with
    // a key rule takes both keys itself.
    const auto hook = [this](void (*rule)(int &)) {
        // keyAscii is passed by reference, so the field's rule may change or zero it. Enter (13)
        // and Esc (27) are handled before the rule sees them.
        return [this, rule](int &keyAscii) {
            if (keyAscii == 13) {
                cmdOK_Click();
                return;
            }
            if (keyAscii == 27) {
                // Zeroed so the field doesn't also act on Esc.
                keyAscii = 0;
                reject();
                return;
            }
            rule(keyAscii);
        };
    };
    for (int i = 0; i < 4; ++i)
        (*boxes[i])->setKeyRule(this, hook(pumptexts::kFields[std::size_t(i)].keyRule));

    auto *rules = new QLabel(QString::fromUtf8(pumptexts::kRules), this);
    rules->setObjectName(QStringLiteral("lblRegole"));

    // Kept in a member.
    buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QPushButton *ok = buttons_->button(QDialogButtonBox::Ok);
    QPushButton *cancel = buttons_->button(QDialogButtonBox::Cancel);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setText(QStringLiteral("OK"));
    cancel->setObjectName(QStringLiteral("cmdAnnulla"));
    cancel->setText(QStringLiteral("Annulla"));
    connect(buttons_, &QDialogButtonBox::accepted, this, &DlgPompa::cmdOK_Click);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(rules);
    layout->addWidget(buttons_);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    txtCodice->setFocus();
    txtCodice->selectAll();
}

// Maps a catalogue::Field to its box. FineAlzata, and any value the switch doesn't match, falls
// through to txtFineAlzata, so a box is always returned.
TextBox *DlgPompa::field(catalogue::Field f) const
{
    switch (f) {
    case catalogue::Field::Codice: return txtCodice;
    case catalogue::Field::Minimo: return txtMinimo;
    case catalogue::Field::Massimo: return txtMassimo;
    case catalogue::Field::FineAlzata: break;
    }
    return txtFineAlzata;
}

void DlgPompa::cmdOK_Click()
{
    // The texts go to readPump as typed; all checking is done there.
    const catalogue::ReadPump read = catalogue::readPump(
        {ss(txtCodice->text()), ss(txtMinimo->text()), ss(txtMassimo->text()), ss(txtFineAlzata->text())});
    if (read.problem) {
        // An invalid field is refused the same way as a rejected pump, naming the field that
        // readPump found at fault.
        refuse({read.problem->field, qs(read.problem->reason)});
        return;
    }
    refused_ = false;
    emit pumpOffered(*read.pump);
    if (!std::exchange(refused_, false))
        accept();
}

void DlgPompa::refuse(const Refusal &refusal)
{
    refused_ = true;
    services_.messageBox(refusal.message, windowTitle(), BoxIcon::Warning, this);
    // A refusal without a field leaves focus where it is.
    if (refusal.field) {
        TextBox *box = field(*refusal.field);
        box->setFocus();
        // The field's text is selected so the user can retype it at once.
        box->selectAll();
    }
}

}  // namespace rotamet
