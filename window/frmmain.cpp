#include "window/frmmain.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <utility>

#include "form/titles.h"
#include "help/help.h"
#include "platform/services.h"
#include "window/designwidgets.h"
#include "window/mainform.h"
#include "window/printchoices.h"
#include "window/pumplist.h"
#include "window/screenfit.h"
#include "window/screenreader.h"
#include "window/stepbuttons.h"
#include "window/systemmenu.h"
#include "window/textbox.h"
#include "window/usersettings.h"
#include "window/windowplacement.h"

namespace rotamet {

namespace {

// The window's size and font and its controls, from the design table.
FormControls builtFromDesign(QWidget &window)
{
    design::setUpWindow(window);
    const design::Controls built = design::buildControls(window, [](const design::Control &row, QWidget *parent) {
        auto *box = new TextBox(parent);
        box->setTypedLengthLimit(row.maxTyped);
        return box;
    });
    return FormControls([&built](const char *name, int index) { return built.find(name, index); });
}

}  // namespace

FrmMain::FrmMain(PlatformServices &services, QWidget *parent)
    : QWidget(parent), services_(services), ui(builtFromDesign(*this))
{
    setWindowTitle(QStringLiteral("Rotamet"));
    // The rooms, children of the window: Qt frees them with it.
    placement_ = new WindowPlacement(*this, [&services] { return services.screenSize(); });
    new ScreenFit(*this);  // every other window of the program within the screen
    auto *settings = new UserSettings(services.pumpFilePath(), *this);
    pumps_ = new PumpList(*ui.cboCodice, services, *settings, *this);
    form_ = new MainForm(*this, ui, services, *pumps_);
    auto *printChoices = new PrintChoices(*ui.cmdStampa, *form_, services, *settings, *this);
    connect(form_, &MainForm::printAsked, printChoices, [printChoices] { printChoices->print(); });
    connect(form_, &MainForm::aboutToShowBox, printChoices, &PrintChoices::takeHeldClose);
    // The page header names the pump whose data it prints, whatever is
    // typed in the list.
    connect(printChoices, &PrintChoices::aboutToPrint, pumps_, &PumpList::restoreShown);
    help_ = new help::Help(services, *this);  // F1, in every window of the program

    steps::drawArrows(*this);
    hideFromScreenReaders(this, ui.Frame1);
    // On Linux a screen reader names a combo box by its text; the name goes
    // to the text field inside it too.
    ui.cboCodice->lineEdit()->setAccessibleName(ui.cboCodice->accessibleName());
}

// ---- Start-up and shut-down ------------------------------------------------

void FrmMain::load()
{
    Form_Load();
    show();
    activateWindow();
    ui.cboCodice->setFocus();
    addToSystemMenu(*this, help_->aboutAction());
    lookUpAfterFirstPaint_ = true;
    if (!startUpMessage_.isEmpty())
        services_.messageBox(std::exchange(startUpMessage_, {}), QString::fromUtf8(titles::kCatalogue),
                             BoxIcon::Warning);
}

// The printer is looked up once the window is on the screen (painted once),
// without waiting for the print server; its answer names the printer on
// "stampa" as a calculation run would.
void FrmMain::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    if (!std::exchange(lookUpAfterFirstPaint_, false))
        return;
    MainForm *form = form_;
    QTimer::singleShot(
        0, form, [&services = services_, form] { services.lookUpPrinter(form, [form] { form->namePrinter(); }); });
}

void FrmMain::Form_Load()
{
    placement_->place();
    setWindowTitle(QString::fromUtf8(titles::kMainWindow));
    // The built-in pumps and the user's, from their file.
    startUpMessage_ = pumps_->load();
    form_->Form_Load();
}

void FrmMain::Form_Unload(std::int16_t &cancel)
{
    cancel = 0;
    services_.quit();
}

// A close that the print choices keep for the end of a print never reaches
// here (they filter the window's close).
void FrmMain::closeEvent(QCloseEvent *event)
{
    std::int16_t cancel = 0;
    Form_Unload(cancel);
    event->accept();
}

// Enter on a push button that has the focus clicks it, as Space does. Qt's
// push buttons do that only inside dialogs; the key reaches the window
// because the button ignores it.
void FrmMain::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (auto *button = qobject_cast<QPushButton *>(focusWidget())) {
            button->click();
            event->accept();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

}  // namespace rotamet
