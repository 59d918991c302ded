#include "window/pumplist.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMenu>
#include <QSignalBlocker>

#include "catalogue/exchange.h"
#include "catalogue/exchangefile.h"
#include "form/pumptexts.h"
#include "form/titles.h"
#include "numtext/numtext.h"
#include "numtext/qtext.h"
#include "platform/services.h"
#include "window/dlgimporta.h"
#include "window/dlgpompa.h"
#include "window/textbox.h"
#include "window/usersettings.h"

namespace rotamet {

namespace {
QString title(const char *title) { return QString::fromUtf8(title); }

QString notResponding()
{
    return QStringLiteral("il file non risponde entro %1 secondi")
        .arg(std::chrono::duration_cast<std::chrono::seconds>(catalogue::kExchangeDeadline).count());
}

// Work on an export or import file, on a thread of its own (the file may be
// on a server that is slow or gone), waited for at most
// catalogue::kExchangeDeadline. Nothing when the deadline passed or the work
// failed (why says why), or when the program ends meanwhile (why empty).
template <class Result>
std::optional<Result> onFileThread(std::function<Result()> job, QString &why)
{
    work::Answer<Result> answer = work::awaitOffThread<Result>(std::move(job), catalogue::kExchangeDeadline);
    if (!answer.hasValue())
        why = answer.whyNot([](const RunTimeError &error) { return qs(error.description()); },
                            [](bool) { return notResponding(); }, [] { return QString(); });
    return std::move(answer).value();
}
}  // namespace

PumpList::PumpList(QComboBox &list, PlatformServices &services, UserSettings &settings, QWidget &window)
    : QObject(&window),
      list_(list),
      services_(services),
      settings_(settings),
      window_(window),
      file_(services.pumpFilePath())
{
    // Enter; the list has already taken a text that names one of its codes
    // (it chose that code, raising activated). The focus leaving the list is
    // seen in eventFilter(): QLineEdit's editingFinished would also come when
    // the window merely loses the activation or the list's drop-down opens.
    connect(list_.lineEdit(), &QLineEdit::returnPressed, this, &PumpList::enter);
    list_.installEventFilter(this);
    // The same context menu on the list's text and on its arrow.
    for (QWidget *w : {static_cast<QWidget *>(&list_), static_cast<QWidget *>(list_.lineEdit())}) {
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(w, &QWidget::customContextMenuRequested, this,
                [this, w](const QPoint &pos) { contextMenu(w->mapToGlobal(pos)); });
    }
}

QString PumpList::load()
{
    catalogue::PumpFile::Loaded loaded = file_.load();
    catalogue_ = std::move(loaded.catalogue);
    fill();
    return loaded.message;
}

const catalogue::Pump *PumpList::find(const std::string &code) const { return catalogue_.find(code); }

void PumpList::setShown(const std::string &code) { shown_ = code; }

std::optional<std::size_t> PumpList::shownRow() const { return catalogue_.indexOf(shown_); }

bool PumpList::eventFilter(QObject *watched, QEvent *event)
{
    // A list that is being destroyed with the window (no longer a combo box
    // by then) still loses the focus, where the window system has an
    // activation: that is no leaving, and the list may not be asked.
    if (watched == &list_ && event->type() == QEvent::FocusOut && qobject_cast<QComboBox *>(watched)
        && focusMovedWithinWindow(*static_cast<QFocusEvent *>(event)))
        emit left();
    return false;
}

void PumpList::restoreShown()
{
    if (catalogue_.find(ss(list_.currentText())))
        return;
    if (const std::optional<std::size_t> row = shownRow()) {
        const QSignalBlocker block(&list_);
        list_.setCurrentIndex(int(*row));
        list_.setEditText(qs(catalogue_.pumps()[*row].code));
    }
}

void PumpList::enter()
{
    const QString typed = list_.currentText();
    const std::string code = catalogue::normalisedCode(ss(typed));
    if (const std::optional<std::size_t> row = catalogue_.indexOf(code); row && ss(typed) != code) {
        emit rowChosen(int(*row));
        return;
    }
    if (!catalogue_.find(ss(typed)) && !code.empty() && !catalogue_.find(code)
        && services_.questionBox(qs(pumptexts::notInCatalogue(code)), title(titles::kCatalogue))) {
        addPump(code);
        return;
    }
    restoreShown();
}

// The line edit's own menu, then "Aggiungi pompa…", and while a user pump is
// shown "Modifica pompa…" and "Elimina pompa". Each entry has a letter of its
// own; the line edit's take u, r, t, c and i in Italian (u, r, t, c and p in
// English).
void PumpList::contextMenu(const QPoint &globalPos)
{
    QMenu *menu = list_.lineEdit()->createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addSeparator();
    QAction *add = menu->addAction(QString::fromUtf8(pumptexts::kMenuAdd), this, [this] { addPump({}); });
    add->setObjectName(QStringLiteral("mnuAggiungiPompa"));
    if (shownRow() && catalogue_.isUserPump(shown_)) {
        const std::string code = shown_;
        menu->addAction(QString::fromUtf8(pumptexts::kMenuEdit), this, [this, code] { editPump(code); })
            ->setObjectName(QStringLiteral("mnuModificaPompa"));
        menu->addAction(QString::fromUtf8(pumptexts::kMenuDelete), this, [this, code] { deletePump(code); })
            ->setObjectName(QStringLiteral("mnuEliminaPompa"));
    }
    menu->addSeparator();
    QAction *exportAction = menu->addAction(QString::fromUtf8(pumptexts::kMenuExport), this, &PumpList::exportPumps);
    exportAction->setObjectName(QStringLiteral("mnuEsportaPompe"));
    // Only the user's own pumps travel.
    exportAction->setEnabled(catalogue_.userCount() > 0);
    exportAction->setToolTip(exportAction->isEnabled()
                                 ? QString::fromUtf8(pumptexts::kExportEnabled)
                                 : QString::fromUtf8(pumptexts::kExportDisabled));
    menu->addAction(QString::fromUtf8(pumptexts::kMenuImport), this, &PumpList::importPumps)
        ->setObjectName(QStringLiteral("mnuImportaPompe"));
    menu->setToolTipsVisible(true);
    menu->popup(globalPos);
}

void PumpList::fill()
{
    const QSignalBlocker block(&list_);
    list_.clear();
    for (const catalogue::Pump &pump : catalogue_.pumps())
        list_.addItem(qs(pump.code));
}

void PumpList::showCatalogue(const std::string &code)
{
    fill();
    emit rowChosen(int(catalogue_.indexOf(code).value_or(0)));
}

void PumpList::addPump(const std::string &code) { openDialog(titles::kAddPump, {code, {}, {}, {}}, std::nullopt); }

void PumpList::editPump(const std::string &code)
{
    const catalogue::Pump *pump = catalogue_.find(code);
    if (!pump)
        return;
    openDialog(titles::kEditPump,
               {pump->code, NumberText(pump->minAlbero), NumberText(pump->maxAlbero),
                NumberText(std::int32_t(pump->fineAlzata))},
               code);
}

void PumpList::openDialog(const char *dialogTitle, const catalogue::PumpText &start,
                          std::optional<std::string> replacing)
{
    if (pumpDialog_)
        return;
    pumpDialog_ = new DlgPompa(services_, title(dialogTitle), start, &window_);
    pumpDialog_->setAttribute(Qt::WA_DeleteOnClose);
    DlgPompa *dialog = pumpDialog_;
    connect(dialog, &DlgPompa::pumpOffered, this,
            [this, dialog, replacing](const catalogue::Pump &pump) { keepPump(*dialog, pump, replacing); });
    dialog->open();
}

void PumpList::keepPump(DlgPompa &dialog, const catalogue::Pump &pump, const std::optional<std::string> &replacing)
{
    const catalogue::PumpFile::Changed changed = changeFile(
        [replacing, pump](catalogue::Catalogue &c) { return replacing ? c.replace(*replacing, pump) : c.add(pump); });
    if (changed.problem) {
        dialog.refuse({changed.problem->field, qs(changed.problem->reason)});
        return;
    }
    if (!changed.catalogue) {
        dialog.refuse({std::nullopt, changed.message});
        return;
    }
    catalogue_ = *changed.catalogue;
    showCatalogue(pump.code);
}

catalogue::PumpFile::Changed PumpList::changeFile(catalogue::PumpFile::Edit edit)
{
    // The change may wait for the disk and for another copy of the program:
    // on a thread of its own, while the window repaints and takes no input,
    // at most kChangeDeadline. The edit holds copies, not references: when
    // the program ends or the change is given up meanwhile, that thread ends
    // it by itself (a change given up before the file takes its new text
    // never takes it).
    work::Answer<catalogue::PumpFile::Changed> changed = fileThread_.await<catalogue::PumpFile::Changed>(
        [file = file_, edit = std::move(edit)] { return file.change(edit); }, catalogue::PumpFile::kChangeDeadline);
    if (!changed.hasValue())
        return {std::nullopt, std::nullopt,
                changed.whyNot([this](const RunTimeError &error) { return file_.failureMessage(error); },
                               [this](bool committed) { return file_.lateMessage(committed); },
                               [] { return QStringLiteral("Il programma si chiude."); })};
    return *std::move(changed).value();
}

void PumpList::deletePump(const std::string &code)
{
    // Lines that repeat the code go with it.
    const QString question = qs(pumptexts::deleteQuestion(code, catalogue_.linesWith(code)));
    if (!services_.questionBox(question, title(titles::kDeletePump)))
        return;
    const catalogue::PumpFile::Changed changed = changeFile([code](catalogue::Catalogue &c) {
        c.remove(code);
        return std::optional<catalogue::Problem>();
    });
    if (!changed.catalogue) {
        services_.messageBox(changed.message, title(titles::kCatalogue), BoxIcon::Warning);
        return;
    }
    catalogue_ = *changed.catalogue;
    // The pump shown is gone: the list goes back to its first code.
    showCatalogue(std::string(shown_));
}

void PumpList::exportPumps()
{
    if (catalogue_.userCount() == 0)
        return;
    const std::optional<QString> file
        = services_.chooseExportFile(settings_.startFolder(), QString::fromUtf8(pumptexts::kExportFileName));
    if (!file || file->isEmpty())
        return;  // cancelled: nothing written, nothing said
    const std::size_t pumps = catalogue_.userCount();
    QString why;
    const std::optional<QString> failure = onFileThread<QString>(
        [path = *file, text = catalogue::exportText(catalogue_)] { return catalogue::writeExchangeFile(path, text); },
        why);
    if (!failure && why.isEmpty())
        return;  // the program ends meanwhile
    const QString shown = QDir::toNativeSeparators(*file);
    if (!failure || !failure->isEmpty()) {
        services_.messageBox(
            qs(pumptexts::notExported(ss(shown), ss(failure ? *failure : why))),
            title(titles::kExportPumps), BoxIcon::Warning);
        return;
    }
    settings_.rememberFolder(QFileInfo(*file).absolutePath());
    services_.messageBox(
        qs(pumptexts::exported(pumps, ss(shown))),
        title(titles::kExportPumps), BoxIcon::Information);
}

void PumpList::importPumps()
{
    const std::optional<QString> file = services_.chooseImportFile(settings_.startFolder());
    if (!file || file->isEmpty())
        return;
    const QString shown = QDir::toNativeSeparators(*file);
    QString why;
    const std::optional<catalogue::ExchangeRead> read
        = onFileThread<catalogue::ExchangeRead>([path = *file] { return catalogue::readExchangeFile(path); }, why);
    if (!read && why.isEmpty())
        return;
    if (!read || !read->failure.isEmpty()) {
        services_.messageBox(
            qs(pumptexts::notImported(ss(shown), ss(read ? read->failure : why))),
            title(titles::kImportPumps), BoxIcon::Warning);
        return;
    }
    settings_.rememberFolder(QFileInfo(*file).absolutePath());
    catalogue::ImportPlan plan = catalogue::planImport(catalogue_, read->text);
    if (plan.fileRefused) {
        services_.messageBox(
            qs(pumptexts::refusedFile(ss(shown), plan.fileRefused->cause, plan.fileRefused->remedy)),
            title(titles::kImportPumps), BoxIcon::Warning);
        return;
    }
    if (plan.empty()) {
        services_.messageBox(
            qs(pumptexts::noPumps(ss(shown))),
            title(titles::kImportPumps), BoxIcon::Information);
        return;
    }
    auto *dialog = new DlgImporta(services_, shown, std::move(plan), &window_);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &DlgImporta::importChosen, this,
            [this, dialog, shown](const std::vector<bool> &takeTheirs) { applyImport(*dialog, takeTheirs, shown); });
    dialog->open();
}

void PumpList::applyImport(DlgImporta &dialog, const std::vector<bool> &takeTheirs, const QString &shownFile)
{
    // Made on the file as it is now, under its lock, as every change.
    const catalogue::PumpFile::Changed changed
        = changeFile([plan = dialog.plan(), takeTheirs](catalogue::Catalogue &c) {
              catalogue::applyImport(c, plan, takeTheirs);
              return std::optional<catalogue::Problem>();
          });
    if (!changed.catalogue) {
        dialog.refuse(changed.message);
        return;
    }
    catalogue_ = *changed.catalogue;
    showCatalogue(std::string(shown_));
    // What it did, as an export tells, once the dialog has closed (queued:
    // not from within the dialog's own closing).
    const QString summary = qs(pumptexts::imported(ss(shownFile), catalogue::importSummary(catalogue_, dialog.plan())));
    connect(
        &dialog, &QDialog::accepted, this,
        [this, summary] { services_.messageBox(summary, title(titles::kImportPumps), BoxIcon::Information); },
        Qt::QueuedConnection);
}

}  // namespace rotamet
