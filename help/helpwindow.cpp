/*
 * Shows the manual's HTML pages from the resources. A tree of pages and their h2 sections sits
 * beside a text browser, with back, forward, home, search and about buttons. fillContents builds
 * the tree once from pages() and manualUrl. Every navigation ends in browser_->setSource, whose
 * sourceChanged signal makes followSource select the matching tree entry. showAt is the entry
 * point from outside: it sets the modality, shows the window and then loads the section. search
 * looks in the current page first and then in the others in turn.
 */
#include "help/helpwindow.h"

#include <QApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QShortcut>
#include <QSplitter>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextFrame>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "form/titles.h"
#include "help/topics.h"

namespace rotamet::help {

namespace {

// A resource that is missing gives an empty string, so that page has no sections and never matches
// a search.
QString pageHtml(const QString &file)
{
    QFile f(QStringLiteral(":/manuale/") + file);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

QPushButton *button(const char *name, const QString &text, const QString &spoken, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAccessibleName(spoken);
    b->setAutoDefault(false);  // Enter in the search field searches
    return b;
}

// The page's file and anchor of a manual address.
QString pageOf(const QUrl &url) { return url.fileName(); }

// A browser whose every section can be scrolled to the top of the view, the
// last ones of a page too: below its end a page has as much blank room as
// the view is high.
class Browser : public QTextBrowser {
public:
    using QTextBrowser::QTextBrowser;

protected:
    // The base class loads the new document first; only then can its root frame get the margin and
    // the anchor be scrolled to.
    void doSetSource(const QUrl &name, QTextDocument::ResourceType type) override
    {
        QTextBrowser::doSetSource(name, type);
        // Each new source replaces the document and its frame format, so the margin has to be set
        // again.
        roomBelow();
        if (!name.fragment().isEmpty())
            scrollToAnchor(name.fragment());
    }
    void resizeEvent(QResizeEvent *event) override
    {
        QTextBrowser::resizeEvent(event);
        // The view's height changes with the window, and the blank room below the page follows it.
        roomBelow();
    }

private:
    void roomBelow()
    {
        QTextFrameFormat format = document()->rootFrame()->frameFormat();
        // Nothing is done when the margin already equals the height, so an unchanged format is
        // never set again.
        if (format.bottomMargin() == viewport()->height())
            return;
        // For example, a viewport 500 pixels high gets 500 pixels of blank below the page's end,
        // so even the last heading can scroll to the top.
        format.setBottomMargin(viewport()->height());
        document()->rootFrame()->setFrameFormat(format);
    }
};

}  // namespace

// Qt::Window makes this a separate top-level window with its own title bar, while the main window
// still owns it.
HelpWindow::HelpWindow(QWidget *mainWindow) : QDialog(mainWindow, Qt::Window)
{
    setObjectName(QStringLiteral("frmGuida"));
    setWindowTitle(QString::fromUtf8(titles::kHelp));
    setAccessibleName(QString::fromUtf8(titles::kHelp));

    back_ = button("cmdIndietro", QStringLiteral("◀ &Indietro"), QStringLiteral("Indietro"), this);
    forward_ = button("cmdAvanti", QStringLiteral("&Avanti ▶"), QStringLiteral("Avanti"), this);
    auto *home = button("cmdSommario", QStringLiteral("&Sommario"), QStringLiteral("Sommario"), this);
    searchText_ = new QLineEdit(this);
    searchText_->setObjectName(QStringLiteral("txtCerca"));
    searchText_->setAccessibleName(QStringLiteral("Cerca nella guida"));
    searchText_->setPlaceholderText(QStringLiteral("Cerca nella guida (Ctrl+F)"));
    searchText_->setClearButtonEnabled(true);
    auto *find = button("cmdCerca", QStringLiteral("&Cerca"), QStringLiteral("Cerca"), this);
    auto *about = button("cmdInformazioni", QStringLiteral("Informazioni su &Rotamet…"),
                         QStringLiteral("Informazioni su Rotamet"), this);
    searchResult_ = new QLabel(this);
    searchResult_->setObjectName(QStringLiteral("lblCerca"));

    contents_ = new QTreeWidget(this);
    contents_->setObjectName(QStringLiteral("lstSommario"));
    contents_->setAccessibleName(QStringLiteral("Sommario"));
    contents_->setHeaderHidden(true);
    browser_ = new Browser(this);
    browser_->setObjectName(QStringLiteral("txtGuida"));
    browser_->setAccessibleName(QStringLiteral("Testo della guida"));
    browser_->setOpenLinks(true);
    // Links inside the manual open in the browser; external links are not passed to the system.
    browser_->setOpenExternalLinks(false);

    auto *bar = new QHBoxLayout;
    bar->addWidget(back_);
    bar->addWidget(forward_);
    bar->addWidget(home);
    bar->addSpacing(12);
    bar->addWidget(searchText_, 1);
    bar->addWidget(find);
    bar->addSpacing(12);
    bar->addWidget(about);
    auto *split = new QSplitter(this);
    split->addWidget(contents_);
    split->addWidget(browser_);
    split->setStretchFactor(1, 1);
    // The contents start 230 pixels wide and the text 620; the stretch factor gives any extra
    // width to the text.
    split->setSizes({230, 620});
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(searchResult_);
    layout->addWidget(split, 1);
    // The message stays hidden until a search finds nothing.
    searchResult_->hide();

    fillContents();

    connect(back_, &QPushButton::clicked, browser_, &QTextBrowser::backward);
    connect(forward_, &QPushButton::clicked, browser_, &QTextBrowser::forward);
    // The home button loads the first entry of pages(), so pages() must not be empty.
    connect(home, &QPushButton::clicked, this, [this] { browser_->setSource(manualUrl(QString::fromUtf8(pages()[0].file))); });
    // The back and forward buttons follow the browser's history; they stay disabled until it
    // reports some history (830).
    connect(browser_, &QTextBrowser::backwardAvailable, back_, &QWidget::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QWidget::setEnabled);
    // sourceChanged fires for links, buttons and the tree alike, so the tree stays in step with
    // whatever page is shown.
    connect(browser_, &QTextBrowser::sourceChanged, this, &HelpWindow::followSource);
    // Enter or a double click (activated) and a single click both navigate.
    connect(contents_, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *item) {
        browser_->setSource(item->data(0, Qt::UserRole).toUrl());
    });
    connect(contents_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) {
        browser_->setSource(item->data(0, Qt::UserRole).toUrl());
    });
    const auto searchNow = [this] { search(searchText_->text()); };
    connect(searchText_, &QLineEdit::returnPressed, this, searchNow);
    connect(find, &QPushButton::clicked, this, searchNow);
    connect(about, &QPushButton::clicked, this, &HelpWindow::aboutAsked);
    // Alt+Left and Alt+Right, as in a web browser, besides the buttons.
    connect(new QShortcut(QKeySequence::Back, this), &QShortcut::activated, browser_, &QTextBrowser::backward);
    connect(new QShortcut(QKeySequence::Forward, this), &QShortcut::activated, browser_, &QTextBrowser::forward);
    // Ctrl+F itself: the system's "Find" keys differ (F3 too on Windows).
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F), this), &QShortcut::activated, this, [this] {
        searchText_->setFocus(Qt::ShortcutFocusReason);
        searchText_->selectAll();
    });
    back_->setEnabled(false);
    forward_->setEnabled(false);
    resize(900, 640);
}

// Each page, with its sections (its h2 headings that have an id) below it.
void HelpWindow::fillContents()
{
    // The lazy (.*?) stops at the first </h2>. Only headings written exactly as <h2 id="…"> match,
    // and the captured title may hold markup.
    static const QRegularExpression heading(QStringLiteral("<h2 id=\"([^\"]+)\">(.*?)</h2>"));
    for (const Page &page : pages()) {
        const QString file = QString::fromUtf8(page.file);
        auto *item = new QTreeWidgetItem(contents_, {QString::fromUtf8(page.title)});
        // A page's entry has no fragment, while each of its sections carries "#id".
        item->setData(0, Qt::UserRole, manualUrl(file));
        auto it = heading.globalMatch(pageHtml(file));
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            QTextDocument plain;
            // Parsing the title as HTML and reading back its plain text strips tags and decodes
            // entities.
            plain.setHtml(m.captured(2));
            auto *section = new QTreeWidgetItem(item, {plain.toPlainText()});
            section->setData(0, Qt::UserRole, manualUrl(file + QLatin1Char('#') + m.captured(1)));
        }
    }
    contents_->expandAll();
}

void HelpWindow::followSource(const QUrl &url)
{
    // The entry of the section shown, else of its page, is the current one.
    QTreeWidgetItem *best = nullptr;
    for (int i = 0; i < contents_->topLevelItemCount(); ++i) {
        QTreeWidgetItem *page = contents_->topLevelItem(i);
        // Pages are compared by file name alone, so all anchors of one page match that page.
        if (pageOf(page->data(0, Qt::UserRole).toUrl()) != pageOf(url))
            continue;
        best = page;
        for (int j = 0; j < page->childCount(); ++j) {
            // Section ids are never empty, so an address with no fragment leaves its page
            // selected; "p.html#s" selects the section whose id is "s".
            if (page->child(j)->data(0, Qt::UserRole).toUrl().fragment() == url.fragment())
                best = page->child(j);
        }
    }
    if (best) {
        // Blocking the tree's signals stops this selection from being reported as a new choice by
        // the user.
        const QSignalBlocker block(contents_);
        contents_->setCurrentItem(best);
    }
}

void HelpWindow::showAt(const QUrl &section)
{
    // Over a modal window the help is modal itself, else it could not be
    // used until that window closes; beside the main window it is not.
    QWidget *modal = QApplication::activeModalWidget();
    // When a modal dialog such as the pump dialog is open, the help becomes application-modal; if
    // the help itself is the active modal widget, it keeps its modality.
    const Qt::WindowModality wanted = modal && modal != this ? Qt::ApplicationModal : Qt::NonModal;
    if (windowModality() != wanted) {
        // Modality takes effect only when a window is shown, so the window is hidden before the
        // modality is changed.
        hide();
        setWindowModality(wanted);
    }
    // Clears a "not found" message left from an earlier search.
    searchResult_->hide();
    // Shown first, at its size on this screen, so that the section is
    // scrolled to the top of the view it has.
    show();
    raise();
    activateWindow();
    // Loading after show gives the browser its real viewport height, both for the margin and for
    // the scroll.
    browser_->setSource(section);
    browser_->setFocus(Qt::OtherFocusReason);
}

bool HelpWindow::search(const QString &text)
{
    const QString wanted = text.trimmed();
    // Empty or blank text does nothing and leaves any earlier message in place.
    if (wanted.isEmpty())
        return false;
    searchResult_->hide();
    // find goes forward from the cursor within the current page, so repeating a search steps
    // through its matches.
    if (browser_->find(wanted))
        return true;
    // The next pages, then the pages before, then this one from its top.
    const std::span<const Page> all = pages();
    // If the page shown is not in pages(), the cycle starts after the first page.
    int here = 0;
    for (int i = 0; i < int(all.size()); ++i) {
        if (QString::fromUtf8(all[i].file) == pageOf(browser_->source()))
            here = i;
    }
    for (int step = 1; step <= int(all.size()); ++step) {
        // The step runs from 1 to the number of pages. With three pages and here 1 it visits 2, 0
        // and finally 1 itself.
        const QString file = QString::fromUtf8(all[(here + step) % all.size()].file);
        QTextDocument page;
        page.setHtml(pageHtml(file));
        if (!page.toPlainText().contains(wanted, Qt::CaseInsensitive))
            continue;
        browser_->setSource(manualUrl(file));
        // The cursor goes to the start so that find begins at the top of the loaded page.
        browser_->moveCursor(QTextCursor::Start);
        if (browser_->find(wanted))
            return true;
    }
    // The message is shown only when no page contains the text; the next search or showAt hides it
    // again.
    searchResult_->setText(QStringLiteral("Nessuna pagina della guida contiene «%1».").arg(wanted));
    searchResult_->show();
    return false;
}

}  // namespace rotamet::help
