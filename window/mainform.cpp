/*
 * Each event procedure here ends in cmdCalcola_Click, so any change to the pump, the option, the
 * speed or a step field recalculates. Values set by code block or bypass Qt's own signals, then
 * call the matching click by hand, so that click runs once. While a calculation run is under way,
 * writes to the angle field are held in heldAngle_. The held text reaches the widget only when the
 * outermost run ends, before a message box opens, or before pending events are processed.
 */
#include "window/mainform.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDate>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <utility>

#include "calc/calculation.h"
#include "form/captions.h"
#include "form/keyrules.h"
#include "form/steps.h"
#include "form/titles.h"
#include "numtext/numtext.h"
#include "numtext/qtext.h"
#include "platform/services.h"
#include "print/printer.h"
#include "window/designwidgets.h"
#include "window/pumplist.h"
#include "window/screenreader.h"
#include "window/textbox.h"

namespace rotamet {

// The button group is taken from the first lifts option, and all clicks and toggles of the options
// are heard through it.
MainForm::MainForm(QWidget &window, const FormControls &controls, PlatformServices &services, PumpList &pumps)
    : QObject(&window), services_(services), ui(controls), pumps_(pumps), optionGroup_(ui.optAlzataGiro[0]->group())
{
    connectEvents(window);
    tabToTheChosenOption();
    nameResults();
}

void MainForm::nameResults()
{
    // Result labels and kResultNames share indexes: entry i names lblValori[i].
    for (int index = 0; index < int(captions::kResultNames.size()); ++index)
        nameResult(ui.lblValori[index], resultName(index));
}

QString MainForm::resultName(int index) const
{
    const captions::ResultName &name = captions::kResultNames[std::size_t(index)];
    // The name is the trimmed text of the caption label the entry points at, plus its detail after
    // a comma when the entry has one: a caption "X" with detail "Y" gives "X, Y".
    const QString caption = ui.lblEtichetta.at(name.label)->text().trimmed();
    return name.detail ? QStringLiteral("%1, %2").arg(caption, QString::fromUtf8(name.detail)) : caption;
}

void MainForm::connectEvents(QWidget &window)
{
    // A choice from the list (popup, arrow keys, wheel) emits activated, also
    // when the chosen item is the current one. currentIndexChanged is not
    // used: it also fires when the first item is added.
    connect(ui.cboCodice, &QComboBox::activated, this, [this] { cboCodice_Click(); });
    // A row chosen in the pump list goes through setListIndex, so the combo shows it and its click
    // runs like a user's choice.
    connect(&pumps_, &PumpList::rowChosen, this, &MainForm::setListIndex);
    connect(&pumps_, &PumpList::left, this, &MainForm::cboCodice_LostFocus);
    // clicked, not toggled: an option set by code raises its click through
    // setOptionValue(), exactly once.
    connect(optionGroup_, &QButtonGroup::idClicked, this, [this](int id) { optAlzataGiro_Click(std::int16_t(id)); });

    connect(ui.cmdCalcola, &QPushButton::clicked, this, &MainForm::cmdCalcola_Click);
    connect(ui.cmdStampa, &QPushButton::clicked, this, &MainForm::cmdStampa_Click);
    for (const steps::StepButton &button : steps::buttons()) {
        auto *stepper = window.findChild<QPushButton *>(QLatin1String(button.button));
        auto *stepped = window.findChild<TextBox *>(QLatin1String(button.field));
        connect(stepper, &QPushButton::clicked, this, [this, &button, stepped] { stepButton_Click(button, *stepped); });
    }

    // textChanged fires for a real change only, by the user or by code: the
    // change event of the speed field.
    connect(ui.txtGiriMinuto, &QLineEdit::textChanged, this, &MainForm::txtGiriMinuto_Change);
    // The key rule gets the key code by reference, so txtGiriMinuto_KeyPress can change or replace
    // the typed key before the field sees it.
    ui.txtGiriMinuto->setKeyRule(this, [this](int &k) { txtGiriMinuto_KeyPress(k); });
    connect(ui.txtGiriMinuto, &TextBox::focusEntered, this, &MainForm::txtGiriMinuto_GotFocus);
    for (TextBox *t : {ui.txtAngolo, ui.txtMillisecondi, ui.txtMillimetri})
        t->setKeyRule(this, [this](int &k) { conversionField_KeyPress(k); });
}

// Tab enters the lifts group on the chosen option, and the arrow keys move
// within the group: only the chosen option takes the focus from Tab.
void MainForm::tabToTheChosenOption()
{
    // idToggled fires twice per change, once for the option losing its check and once for the one
    // gaining it. Only the checked call updates the focus policies.
    connect(optionGroup_, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (!checked)
            return;
        for (QRadioButton *option : ui.optAlzataGiro)
            option->setFocusPolicy(option->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
    });
}

// ---- Start-up ---------------------------------------------------------------

void MainForm::Form_Load()
{
    setListIndex(0);    // the pump's geometry, and the first calculation
    setOptionValue(1);  // two lifts per revolution, and the second calculation
    namePrinter();
}

void MainForm::namePrinter() { ui.cmdStampa->setToolTip(qs(calc::printToolTip(*this))); }

void MainForm::setListIndex(int index)
{
    {
        // The blocker keeps the combo's own signals quiet while its index and text change, so
        // cboCodice_Click runs only once, by the explicit call below.
        const QSignalBlocker block(ui.cboCodice);
        ui.cboCodice->setCurrentIndex(index);
        // Also when the row was current already, under a text typed over it.
        ui.cboCodice->setEditText(ui.cboCodice->itemText(index));
    }
    cboCodice_Click();
}

void MainForm::setOptionValue(int index)
{
    // setChecked emits no clicked, so the click procedure is raised by hand, exactly once.
    ui.optAlzataGiro[index]->setChecked(true);
    optAlzataGiro_Click(std::int16_t(index));
}

// ---- Event procedures -------------------------------------------------------

void MainForm::cmdCalcola_Click()
{
    emit calculating();
    {
        // The counter nests: a run raised inside a run (runCalculation, or a step that
        // recalculates) goes from 1 to 2 and back to 1 without writing. Only the run that brings
        // the counter back to 0 writes the held angle.
        const QScopedValueRollback running(runsUnderWay_, runsUnderWay_ + 1);
        calc::Calcola(*this);
    }
    if (runsUnderWay_ == 0)
        writeHeldAngle();
}

void MainForm::cmdStampa_Click() { emit printAsked(); }

void MainForm::cboCodice_Click()
{
    const std::string code = ss(ui.cboCodice->currentText());
    // A text that is no catalogue code leaves the shaft labels as they were. setShown records the
    // code whose data are shown, which cboCodice_LostFocus later restores.
    if (const catalogue::Pump *pump = pumps_.find(code)) {
        ui.lblValori[3]->setText(qs(NumberText(pump->minAlbero)));
        ui.lblValori[4]->setText(qs(NumberText(pump->maxAlbero)));
        ui.lblValori[6]->setText(qs(pump->fineAlzataText()));
        pumps_.setShown(code);
    }
    try {
        // The lift from the labels as shown, in single precision.
        const float a = ParseSingle(ss(ui.lblValori[3]->text()));
        const float b = ParseSingle(ss(ui.lblValori[4]->text()));
        ui.lblValori[5]->setText(qs(calc::liftText(a, b)));
    } catch (const RunTimeError &e) {
        // The design gives the pump choice no error handling of its own; a
        // label that is not a number must still not end the program.
        showCriticalBox(calc::errorText(e), titles::kCalculationError);
    }
    // The calculation runs even after the error box.
    cmdCalcola_Click();
}

void MainForm::cboCodice_LostFocus() { pumps_.restoreShown(); }

void MainForm::optAlzataGiro_Click(std::int16_t index)
{
    const auto i = std::size_t(index);
    // Every option is reset to black first, so only the chosen one keeps the chosen colour.
    for (QRadioButton *option : ui.optAlzataGiro)
        design::setForeground(option, Qt::black);
    design::setForeground(ui.optAlzataGiro[i],
                          QColor(captions::kChosenRed, captions::kChosenGreen, captions::kChosenBlue));
    ui.lblEtichetta[4]->setText(QString::fromUtf8(captions::kLiftCaptions[i]));
    ui.lblEtichetta[4]->setToolTip(QString::fromUtf8(captions::kLiftToolTips[i]));
    ui.lblValori[7]->setToolTip(QString::fromUtf8(captions::kLiftToolTips[i]));
    // The lift caption has just changed, so label 7's accessible name is rebuilt from the captions
    // now shown.
    nameResult(ui.lblValori[7], resultName(7));
    cmdCalcola_Click();
}

void MainForm::txtGiriMinuto_KeyPress(int &keyAscii) { keyrules::wholeNumber(keyAscii); }

void MainForm::txtGiriMinuto_Change() { cmdCalcola_Click(); }

// Selecting the whole text on entry lets a typed number replace the old speed.
void MainForm::txtGiriMinuto_GotFocus() { ui.txtGiriMinuto->setSelection(0, int(ui.txtGiriMinuto->text().size())); }

// Digits, "," and Backspace pass; "." is entered as ","; Enter runs the
// calculation; anything else is discarded.
void MainForm::conversionField_KeyPress(int &keyAscii)
{
    keyrules::decimalNumber(keyAscii);
    // The check follows the rule, so it sees the key as the rule left it.
    if (keyAscii == 13)
        cmdCalcola_Click();
}

void MainForm::stepButton_Click(const steps::StepButton &button, TextBox &stepped)
{
    try {
        // An empty answer means no step applies: the field is left as it is and nothing is
        // recalculated.
        if (const std::optional<std::string> text = steps::stepped(button.rule, ss(stepped.text()), button.step)) {
            stepped.setText(qs(*text));
            cmdCalcola_Click();
        }
    } catch (const RunTimeError &e) {
        showCriticalBox(calc::errorText(e), titles::kCalculationError);
    }
}

// ---- FormView -----------------------------------------------------------

std::string MainForm::printerDeviceName() { return services_.printer().deviceName(); }
std::string MainForm::printerSecondText() { return services_.printer().secondText(); }
void MainForm::setPrintToolTip(const std::string &text) { ui.cmdStampa->setToolTip(qs(text)); }

TextBox *MainForm::field(calc::Field f) const
{
    // Millimetri breaks out to the final return, so every path of the switch yields a field,
    // including values outside the enum.
    switch (f) {
    case calc::Field::GiriMinuto: return ui.txtGiriMinuto;
    case calc::Field::Angolo: return ui.txtAngolo;
    case calc::Field::Millisecondi: return ui.txtMillisecondi;
    case calc::Field::Millimetri: break;
    }
    return ui.txtMillimetri;
}

std::string MainForm::fieldText(calc::Field f)
{
    // While an angle is held, readers get the held text rather than the widget's older one.
    if (f == calc::Field::Angolo && heldAngle_)
        return *heldAngle_;
    return ss(field(f)->text());
}

void MainForm::setFieldText(calc::Field f, const std::string &text)
{
    // During a run the angle is only held; outside any run it goes straight to the field.
    if (f == calc::Field::Angolo && runsUnderWay_ > 0)
        heldAngle_ = text;
    else
        field(f)->setText(qs(text));
}

void MainForm::writeHeldAngle()
{
    if (heldAngle_)
        ui.txtAngolo->setText(qs(*std::exchange(heldAngle_, std::nullopt)));
}
void MainForm::setSpeedSelection(int start, int length) { ui.txtGiriMinuto->setSelection(start, length); }
std::string MainForm::valueCaption(int index) { return ss(ui.lblValori.at(index)->text()); }
void MainForm::setValueCaption(int index, const std::string &text) { ui.lblValori.at(index)->setText(qs(text)); }
void MainForm::setValueToolTip(int index, const std::string &text) { ui.lblValori.at(index)->setToolTip(qs(text)); }
bool MainForm::optionSelected(int index) { return ui.optAlzataGiro.at(index)->isChecked(); }

void MainForm::setShapeWidth(int shape, float twips)
{
    QFrame *s = ui.Shape.at(shape);
    s->setProperty("widthTwips", twips);
    // The width in twips is kept as a property and the frame is sized in pixels, rounded and never
    // below 0. With 15 twips per pixel, for example, 1500 twips give 100 pixels.
    s->resize(std::max(0, qRound(twips / float(design::kTwipsPerPixel))), s->height());
}

void MainForm::setShapeFill(int shape, calc::Fill fill)
{
    QFrame *s = ui.Shape.at(shape);
    // The button-face case changes only the background role. The other case sets the palette's
    // Window colour and then selects that role.
    if (fill.buttonFace) {
        // The palette's button face, so the block follows the colour scheme.
        s->setBackgroundRole(QPalette::Button);
    } else {
        QPalette p = s->palette();
        p.setColor(QPalette::Window, QColor(fill.red, fill.green, fill.blue));
        s->setPalette(p);
        s->setBackgroundRole(QPalette::Window);
    }
}

void MainForm::setCommandCaption(int index, const std::string &text) { ui.lblComando.at(index)->setText(qs(text)); }

void MainForm::showBox(const std::string &text, const std::string &title, BoxIcon icon)
{
    // The held angle is written first, so the box opens over the field's final text.
    // aboutToShowBox lets the print choices act before the box appears.
    writeHeldAngle();
    emit aboutToShowBox();
    services_.messageBox(qs(text), qs(title), icon);
}

void MainForm::showCriticalBox(const std::string &text, const std::string &title)
{
    showBox(text, title, BoxIcon::Critical);
}

void MainForm::showInformationBox(const std::string &text, const std::string &title)
{
    showBox(text, title, BoxIcon::Information);
}

void MainForm::showWarningBox(const std::string &text, const std::string &title)
{
    showBox(text, title, BoxIcon::Warning);
}

std::string MainForm::pumpCode() { return ss(ui.cboCodice->currentText()); }
void MainForm::processPendingEvents()
{
    // The held angle is flushed before events are processed, so any repaint they cause shows the
    // latest text.
    writeHeldAngle();
    services_.processEvents();
}
print::Printer &MainForm::printer() { return services_.printer(); }
// The date format is fixed as day/month/year, whatever the system locale.
std::string MainForm::todayShortDate() { return ss(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))); }

}  // namespace rotamet
