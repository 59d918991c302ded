#include "window/printchoices.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QScopedValueRollback>
#include <memory>
#include <utility>

#include "calc/formview.h"
#include "form/titles.h"
#include "numtext/numtext.h"
#include "numtext/qtext.h"
#include "numtext/runtimeerror.h"
#include "platform/services.h"
#include "print/pagecapture.h"
#include "print/printer.h"
#include "print/stampascala.h"
#include "print/system/printqueue.h"
#include "print/targets/pdffiletarget.h"
#include "print/targets/pdffoldertarget.h"
#include "print/targets/pdfwriting.h"
#include "window/dlgintestazione.h"
#include "window/printpreview.h"
#include "window/tablescopy.h"
#include "window/usersettings.h"
#include "work/failurecause.h"
#include "work/offthread.h"

namespace rotamet {

namespace {
// While the page prints, the window repaints but takes no user input: a key
// typed into the speed field between two rows would change the loop that
// counts the speeds down, and a second click on "stampa" would start a print
// inside the print. Input that arrives meanwhile is dropped, not delivered
// once the print is over. Other windows (the message boxes) are not touched.
class UserInputBlocker : public QObject {
public:
    UserInputBlocker(QWidget *window, PlatformServices &services) : window_(window), services_(services)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~UserInputBlocker() override
    {
        // Input the platform held back meanwhile reaches the filter now.
        services_.deliverHeldEvents();
    }
    UserInputBlocker(const UserInputBlocker &) = delete;
    UserInputBlocker &operator=(const UserInputBlocker &) = delete;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::ShortcutOverride: {
            // Taken, so that no shortcut (Ctrl+P) fires either.
            auto *widget = qobject_cast<QWidget *>(watched);
            if (!widget || widget->window() != window_)
                return false;
            event->accept();
            return true;
        }
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::InputMethod:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::Drop: {
            auto *widget = qobject_cast<QWidget *>(watched);
            return widget && widget->window() == window_;
        }
        default: return false;
        }
    }

private:
    QWidget *window_;
    PlatformServices &services_;
};
}  // namespace

PrintChoices::PrintChoices(QPushButton &cmdStampa, FormView &form, PlatformServices &services,
                           UserSettings &settings, QWidget &window)
    : QObject(&window), cmdStampa_(cmdStampa), form_(form), services_(services), settings_(settings), window_(window)
{
    // The menu's first entry is also the window's Ctrl+P, which the menu
    // shows: it is there from the start. The menu itself is built when it
    // first opens (menu()).
    mnuStampaStampa_ = new QAction(QStringLiteral("&Stampa"), this);
    mnuStampaStampa_->setObjectName(QStringLiteral("mnuStampaStampa"));
    mnuStampaStampa_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    mnuStampaStampa_->setShortcutContext(Qt::WindowShortcut);
    mnuStampaStampa_->setShortcutVisibleInContextMenu(true);
    window.addAction(mnuStampaStampa_);
    connect(mnuStampaStampa_, &QAction::triggered, this, [this] { print(); });
    // The right click, the menu key and Shift+F10 on "stampa".
    cmdStampa_.installEventFilter(this);
    // A close of the window during a print.
    window.installEventFilter(this);
}

QMenu &PrintChoices::menu()
{
    if (mnuStampa_)
        return *mnuStampa_;
    const auto action = [this](const char *name, const QString &text) {
        auto *a = new QAction(text, this);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    mnuStampaSu_ = action("mnuStampaSu", QStringLiteral("Stampa s&u…"));
    mnuStampaPdf_ = action("mnuStampaPdf", QStringLiteral("Salva come &PDF…"));
    mnuStampaAnteprima_ = action("mnuStampaAnteprima", QStringLiteral("&Anteprima di stampa…"));
    mnuStampaCopia_ = action("mnuStampaCopia", QStringLiteral("&Copia tabelle"));
    mnuStampaIntestazione_ = action("mnuStampaIntestazione", QStringLiteral("&Intestazione del foglio…"));

    mnuStampa_ = new QMenu(&window_);
    mnuStampa_->setObjectName(QStringLiteral("mnuStampa"));
    mnuStampa_->setAccessibleName(QStringLiteral("Scelte di stampa"));
    mnuStampa_->addActions({mnuStampaStampa_, mnuStampaSu_, mnuStampaPdf_, mnuStampaAnteprima_, mnuStampaCopia_});
    mnuStampa_->addSeparator();
    mnuStampa_->addAction(mnuStampaIntestazione_);

    connect(mnuStampaSu_, &QAction::triggered, this, &PrintChoices::printOnChosenPrinter);
    connect(mnuStampaPdf_, &QAction::triggered, this, &PrintChoices::saveAsPdf);
    connect(mnuStampaAnteprima_, &QAction::triggered, this, &PrintChoices::preview);
    connect(mnuStampaCopia_, &QAction::triggered, this, &PrintChoices::copyTables);
    connect(mnuStampaIntestazione_, &QAction::triggered, this, &PrintChoices::sheetHeading);
    return *mnuStampa_;
}

bool PrintChoices::eventFilter(QObject *watched, QEvent *event)
{
    // A close during a print is kept: the print ends as it would, with its
    // message, and then the window closes.
    if (watched == &window_ && event->type() == QEvent::Close && printing_) {
        closeAfterPrint_ = true;
        event->ignore();
        return true;
    }
    if (watched != &cmdStampa_)
        return false;
    // A menu opened from the keyboard hangs below the button; one opened by
    // the mouse, at the pointer.
    const QPoint below = cmdStampa_.mapToGlobal(QPoint(0, cmdStampa_.height()));
    // A right click and the menu key come as a context-menu event on X and
    // on Windows, and Shift+F10 too on Windows.
    if (event->type() == QEvent::ContextMenu) {
        const auto *menu = static_cast<QContextMenuEvent *>(event);
        showMenu(menu->reason() == QContextMenuEvent::Mouse ? menu->globalPos() : below);
        return true;
    }
    // On X, Shift+F10 comes as the key it is.
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_F10 && (key->modifiers() & ~Qt::KeypadModifier) == Qt::ShiftModifier) {
            showMenu(below);
            return true;
        }
    }
    return false;
}

void PrintChoices::showMenu(const QPoint &globalPos)
{
    if (printing_ || (mnuStampa_ && mnuStampa_->isVisible()))
        return;
    menu().popup(globalPos);
}

void PrintChoices::print(print::Printer *printer)
{
    if (printing_)
        return;
    // Read before the print starts: its file may take its time.
    const std::string contact = settings_.contact();
    if (printing_)
        return;
    {
        const QScopedValueRollback busy(printing_, true);
        const UserInputBlocker block(&window_, services_);
        emit aboutToPrint();
        if (printer)
            print::StampaScala(form_, *printer, contact);
        else
            print::StampaScala(form_, contact);
    }  // the blocker delivers a close held back meanwhile, kept as below
    if (std::exchange(closeAfterPrint_, false))
        window_.close();
}

void PrintChoices::takeHeldClose()
{
    if (printing_)
        services_.deliverHeldEvents();
}

void PrintChoices::printOnChosenPrinter()
{
    if (printing_)
        return;
    std::optional<PlatformServices::PrinterChoice> choice;
    try {
        choice = services_.choosePrinter();
    } catch (const RunTimeError &e) {
        services_.messageBox(qs(print::printErrorText(e)), QString::fromUtf8(titles::kPrintError), BoxIcon::Critical);
        return;
    }
    if (!choice)
        return;  // cancelled: nothing printed, nothing said
    if (choice->printer.isEmpty()) {
        // The dialog of a system with no printer still has its button.
        services_.messageBox(QStringLiteral("Non c'è alcuna stampante: la pagina non è stata stampata."),
                             QString::fromUtf8(titles::kPrintRun), BoxIcon::Warning);
        return;
    }
    const std::unique_ptr<print::Printer> printer
        = services_.printerOn(print::queue::targetFor({ss(choice->printer), {}}, choice->copies));
    print(printer.get());
}

void PrintChoices::saveAsPdf()
{
    if (printing_)
        return;
    // The folders are asked off the window's thread: they may be on a file
    // server that is slow or gone.
    const QString remembered = settings_.folder();
    const work::Answer<QString> suggested = work::awaitOffThread<QString>(
        [remembered] { return print::PdfFolderTarget::suggestedFile(remembered); }, kFolderDeadline);
    if (!folderAnswered(suggested, remembered.isEmpty() ? QStringLiteral("La cartella dei documenti")
                                                        : QStringLiteral("La cartella '%1'")
                                                              .arg(QDir::toNativeSeparators(remembered))))
        return;
    const std::optional<QString> file = services_.choosePdfFile(*suggested.value());
    if (!file || file->isEmpty())
        return;  // cancelled: nothing written, nothing said
    // The dialog has asked before choosing a file that exists. A folder
    // that is not there (a typo in a name typed in the dialog) is refused
    // before the page is composed, as export refuses it, and not made.
    const QString folder = QFileInfo(*file).absolutePath();
    struct Chosen {
        bool exists = false;
        std::string noFolder;  // why the folder is not there; empty when it is
    };
    const work::Answer<Chosen> chosen = work::awaitOffThread<Chosen>(
        [path = *file, folder] {
            if (QFileInfo(folder).isDir())
                return Chosen{QFileInfo::exists(path), {}};
            // A folder the system could not look at is no missing folder.
            const std::string cause = work::causeText(work::lastFailureCause());
            return Chosen{false, cause.empty() ? std::string(work::kNoSuchFolder) : cause};
        },
        kFolderDeadline);
    if (!folderAnswered(chosen, QStringLiteral("La cartella '%1'").arg(QDir::toNativeSeparators(folder))))
        return;
    if (!chosen.value()->noFolder.empty()) {
        services_.messageBox(qs(print::printErrorText(print::pathError(folder, chosen.value()->noFolder))),
                             QString::fromUtf8(titles::kPrintError), BoxIcon::Critical);
        return;
    }
    settings_.rememberFolder(folder);
    const std::unique_ptr<print::Printer> printer
        = services_.printerOn(std::make_shared<print::PdfFileTarget>(*file, chosen.value()->exists));
    print(printer.get());
}

template <class Result>
bool PrintChoices::folderAnswered(const work::Answer<Result> &answer, const QString &folder)
{
    if (answer.hasValue())
        return true;
    answer.whyNot(
        [this](const RunTimeError &error) {
            services_.messageBox(qs(print::printErrorText(error)), QString::fromUtf8(titles::kPrintError),
                                 BoxIcon::Critical);
        },
        [&](bool) {
            services_.messageBox(
                QStringLiteral("%1 non risponde entro %2 secondi: la pagina non è stata salvata.")
                    .arg(folder,
                         qs(NumberText(
                             std::int32_t(std::chrono::duration_cast<std::chrono::seconds>(kFolderDeadline).count())))),
                QString::fromUtf8(titles::kPrintRun), BoxIcon::Warning);
        },
        [] {});
    return false;
}

void PrintChoices::preview()
{
    print::PageCapture capture;
    print(&capture.printer());
    if (capture.page() && window_.isVisible()) {
        menu();  // its actions are the preview's buttons
        PrintPreview::open(*capture.page(), window_, services_.screenSize(),
                           {mnuStampaStampa_, mnuStampaSu_, mnuStampaPdf_});
    }
}

void PrintChoices::copyTables()
{
    print::PageCapture capture;
    print(&capture.printer());
    if (capture.page())
        rotamet::copyTables(services_, capture.page()->cells(), cmdStampa_);
}

void PrintChoices::sheetHeading()
{
    if (printing_ || headingDialog_)
        return;
    const catalogue::SettingsFile::Loaded loaded = settings_.read();
    if (!loaded.failure.isEmpty()) {
        services_.messageBox(QStringLiteral("Il file delle impostazioni non può essere letto:\n%1\n(%2)\n\n"
                                            "Le pagine escono senza contatto.")
                                 .arg(settings_.shownPath(), loaded.failure),
                             QString::fromUtf8(titles::kSheetHeading), BoxIcon::Warning);
        return;
    }
    headingDialog_ = new DlgIntestazione(services_, qs(loaded.settings.contact), &window_);
    headingDialog_->setAttribute(Qt::WA_DeleteOnClose);
    DlgIntestazione *dialog = headingDialog_;
    connect(dialog, &DlgIntestazione::contactOffered, this, [this, dialog](const QString &contact) {
        if (const QString why = settings_.setContact(contact); !why.isEmpty())
            dialog->refuse(why);
    });
    dialog->open();
}

}  // namespace rotamet
