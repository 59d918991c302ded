// The form of frmMain: the design's event procedures (the pump list, the
// lifts-per-revolution selector, the entry fields, the step buttons,
// "calcola" and "stampa") and the window as the calculation (calc/) and the
// printed table (print/) reach it, through FormView. Owns no widget: it is
// a child of the window and works on the window's controls. It meets the
// window's other rooms by signals: the pump list asks it to choose a row
// (PumpList::rowChosen) and tells it the list was left (PumpList::left);
// "stampa" asks for a print (printAsked), and the print choices hear of
// every box before it opens (aboutToShowBox).
#pragma once

#include <QObject>
#include <cstdint>
#include <optional>
#include <string>

#include "calc/formview.h"
#include "window/formcontrols.h"

class QButtonGroup;
class QWidget;

namespace rotamet {

enum class BoxIcon;
class PlatformServices;
class PumpList;
namespace steps {
struct StepButton;
}

class MainForm : public QObject, public FormView {
    Q_OBJECT
public:
    // window: the parent, whose controls ui are; pumps: the pump list's
    // catalogue.
    MainForm(QWidget &window, const FormControls &ui, PlatformServices &services, PumpList &pumps);

    // Event procedures that the window and tests raise directly.
    void Form_Load();
    void cmdCalcola_Click();
    void cmdStampa_Click();
    void cboCodice_Click();

    // Setting by code, raising the events the user's change would raise.
    void setListIndex(int index);    // cboCodice: runs cboCodice_Click
    void setOptionValue(int index);  // optAlzataGiro(index) = True: runs its click

    // The print button's tooltip, as a calculation run writes it (the
    // printer's name, once its lookup has answered).
    void namePrinter();

    // FormView.
    std::string printerDeviceName() override;
    std::string printerSecondText() override;
    void setPrintToolTip(const std::string &text) override;
    std::string fieldText(calc::Field field) override;
    void setFieldText(calc::Field field, const std::string &text) override;
    void setSpeedSelection(int start, int length) override;
    std::string valueCaption(int index) override;
    void setValueCaption(int index, const std::string &text) override;
    void setValueToolTip(int index, const std::string &text) override;
    bool optionSelected(int index) override;
    void setShapeWidth(int shape, float twips) override;
    void setShapeFill(int shape, calc::Fill fill) override;
    void setCommandCaption(int index, const std::string &text) override;
    void showCriticalBox(const std::string &text, const std::string &title) override;
    std::string pumpCode() override;
    void runCalculation() override { cmdCalcola_Click(); }
    void processPendingEvents() override;
    print::Printer &printer() override;
    void showInformationBox(const std::string &text, const std::string &title) override;
    void showWarningBox(const std::string &text, const std::string &title) override;
    std::string todayShortDate() override;

signals:
    // A calculation run starts.
    void calculating();
    // "stampa" was clicked: the print choices print the page.
    void printAsked();
    // A message box is about to open over the window.
    void aboutToShowBox();

private:
    // Leaving the pump list (Enter answered No, or the focus moving to
    // another control): a text that is no catalogue code gives way to the
    // code whose data the window shows.
    void cboCodice_LostFocus();
    void optAlzataGiro_Click(std::int16_t index);
    void txtGiriMinuto_KeyPress(int &keyAscii);
    void txtGiriMinuto_Change();
    void txtGiriMinuto_GotFocus();
    // The three command fields: Enter runs the calculation.
    void conversionField_KeyPress(int &keyAscii);
    // cmdAngUp_Click, cmdAngDown_Click, cmdMSUp_Click, ...: one step of the
    // button's field, then the calculation; a field that is not a number
    // gets the calculation's box.
    void stepButton_Click(const steps::StepButton &button, TextBox &field);

    void connectEvents(QWidget &window);
    void tabToTheChosenOption();
    // Each result label's accessible name: the caption beside it.
    void nameResults();
    QString resultName(int index) const;
    TextBox *field(calc::Field field) const;
    void writeHeldAngle();
    void showBox(const std::string &text, const std::string &title, BoxIcon icon);

    PlatformServices &services_;
    const FormControls ui;
    PumpList &pumps_;
    QButtonGroup *optionGroup_ = nullptr;
    // A run writes the angle field twice (without its degree sign, then
    // formatted): the text is held and written once, when the outermost run
    // ends, before a box and before events are processed, so the field
    // repaints only once per run.
    int runsUnderWay_ = 0;
    std::optional<std::string> heldAngle_;
};

}  // namespace rotamet
