// The user's pumps in the window: start-up with and without their file, the
// pump list's context menu, Enter on a code not in the catalogue (or on one
// in small letters), the pump dialog driven by the keyboard, a pump deleted
// or changed whose code the file holds more than once, a file that cannot be
// written or that another copy of the program is changing, and a user pump
// chosen, calculated and printed exactly as a built-in one, and found again
// at the next start. Export and import of the user's pumps: the entries of
// the menu, the file written, the import dialog driven by the keyboard and
// the box that ends it, files saved by LibreOffice Calc, files that are no
// text (a pipe, a device, an .ods) or have decimal points, and what a failed
// or cancelled one leaves.
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLockFile>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <QTreeWidget>

#include "app/application.h"
#include "catalogue/catalogue.h"
#include "numtext/numtext.h"
#include "support/controls.h"
#include "support/openmenu.h"
#include "support/readonly.h"
#include "support/recordingservices.h"
#include "support/testmain.h"
#include "support/windowtexts.h"
#include "window/frmmain.h"
#include "window/textbox.h"

#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif

using namespace rotamet;

namespace {

// The codes the window lists when there is no user file, in list order; the tests compare the
// whole list with this and expect user codes to come after it.
const QStringList kBuiltInCodes{"0445010760", "0445010790", "0445010799", "A2C1637670080"};
// The header line every pump file and export starts with: four fields separated by semicolons. The
// tests put it in front of each file they write and check written files against it.
const QByteArray kHeader = "codice;minimo_mm;massimo_mm;fine_alzata_gradi\n";

QByteArray contents(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return "<none>";
    return f.readAll();
}

// Creates the parent folders first, because path() sits in subfolders of a fresh temporary folder.
// Returns false if the file cannot be opened or fewer bytes than given were written.
bool write(const QString &path, const QByteArray &bytes)
{
    // Also used to put a plain file where a folder is expected: mkpath only builds the folders
    // above the given path.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The services get the pumps' file before the window reads it.
struct PumpFileAt {
    // Only sets the path in the services. As a member of Window placed between services and form,
    // it runs after the services exist and before the form is built.
    PumpFileAt(RecordingServices &services, const QString &path) { services.pumpFile = path; }
};

// Members are built in declaration order (services, file, form, ui) and destroyed in reverse, so
// the form is built after the path is set and destroyed before the services it was given.
struct Window {
    RecordingServices services;
    PumpFileAt file;
    FrmMain form{services};
    // Built from the form, so it must come after it.
    Controls ui{form};
    // Loads the window and waits until it is active, so that the key and mouse clicks of the tests
    // reach it. If it never gets active, the constructor ends with the test marked as failed.
    explicit Window(const QString &pumpFile) : file(services, pumpFile)
    {
        form.load();
        QVERIFY2(QTest::qWaitForWindowActive(&form), "window not active");
    }

    // The item texts of the code list in the order shown: the built-in codes first, then the user
    // codes.
    QStringList list() const
    {
        QStringList out;
        for (int i = 0; i < ui.cboCodice->count(); ++i)
            out << ui.cboCodice->itemText(i);
        return out;
    }
    // In these tests the four values are the minimum, the maximum, a third figure and the angle
    // with a degree sign. Each expected third figure is half of max minus min: (46,95 − 37,35) / 2
    // = 4,80.
    QStringList pumpLabels() const  // lblValori(3) to (6)
    {
        return {ui.lblValori[3]->text(), ui.lblValori[4]->text(), ui.lblValori[5]->text(), ui.lblValori[6]->text()};
    }
    // Chooses a code from the list with the arrow keys, as a user does.
    void choose(const QString &code)
    {
        // The list gets the focus first, so the arrow keys move its current item.
        ui.cboCodice->setFocus();
        // The loop steps one item per key press, choosing Down or Up again each time. If the code
        // is not in the list, the test fails with the code as its message.
        const int to = ui.cboCodice->findText(code);
        QVERIFY2(to >= 0, qPrintable(code));
        while (ui.cboCodice->currentIndex() != to)
            QTest::keyClick(ui.cboCodice, ui.cboCodice->currentIndex() < to ? Qt::Key_Down : Qt::Key_Up);
    }
    // Clears the recorded operations and message boxes before clicking Stampa. What comes back,
    // and the box count afterwards, then belong to this print alone.
    std::vector<std::string> printed()
    {
        services.recordingPrinter.ops.clear();
        services.boxes.clear();
        QTest::mouseClick(ui.cmdStampa, Qt::LeftButton);
        std::vector<std::string> out;
        // Keeps only the text of operations named "Print", in order. The tests read index 1 as the
        // pump code.
        for (const auto &op : services.recordingPrinter.ops)
            if (op.name == "Print")
                out.push_back(op.text);
        return out;
    }

    // The pump list's context menu, opened as the user opens it: a right
    // click on the list, or the menu key in it. The texts of its own actions.
    QMenu *contextMenu(bool byKey)
    {
        // The menu is opened at the centre of the list's line edit, as a user would.
        QLineEdit *edit = ui.cboCodice->lineEdit();
        const QPoint at = edit->rect().center();
        // openMenu is given the form and the step that opens the menu. The keyboard path sends a
        // Keyboard context menu event with local and global positions. The mouse path right-clicks
        // the window handle at that point mapped into form coordinates.
        QMenu *menu = openMenu(form, [&] {
            if (byKey) {
                edit->setFocus();
                QContextMenuEvent key(QContextMenuEvent::Keyboard, at, edit->mapToGlobal(at));
                QApplication::sendEvent(edit, &key);
            } else {
                QTest::mouseClick(form.windowHandle(), Qt::RightButton, {}, edit->mapTo(&form, at));
            }
        });
        // QVERIFY returns from the function it is in, so it sits in a lambda that returns void.
        // contextMenu itself can still return the menu, or null.
        [&] { QVERIFY2(menu, "the list's menu did not open"); }();
        return menu;
    }
    // Only actions whose object name starts with "mnu" count. The line edit's own entries, such as
    // paste, are left out.
    static QStringList pumpActions(QMenu *menu)
    {
        QStringList out;
        for (QAction *a : menu->actions())
            if (a->objectName().startsWith("mnu"))
                out << a->text();
        return out;
    }
    // Chooses an action of the open menu with a click; its text as it reads,
    // without the mark of its letter.
    static void click(QMenu *menu, const QString &text)
    {
        // Both texts have their '&' removed before comparing. So "Aggiungi pompa…" matches
        // "&Aggiungi pompa…", and "I&mporta pompe…" matches itself. The click lands at the centre
        // of the action's rectangle. A missing action fails the test with its text.
        if (!menu)
            QFAIL("no menu");
        for (QAction *a : menu->actions()) {
            if (QString(a->text()).remove('&') == QString(text).remove('&')) {
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
                return;
            }
        }
        QFAIL(qPrintable("no action " + text));
    }

    // A lookup among the form's children by object name. Null once the dialog is gone, which is
    // how the tests wait for it to close with QTRY_VERIFY(!w.dialog()).
    QDialog *dialog(const char *name = "dlgPompa") const { return form.findChild<QDialog *>(name); }
    // The dialog once the keyboard reaches it: a real window system makes a
    // new window active a moment after it shows.
    QDialog *openDialog(const char *name = "dlgPompa") const
    {
        // Each QTRY_VERIFY polls until its timeout: first that the dialog exists, then that it is
        // the active window, then that the focus widget is inside it. The checks sit in a lambda
        // so the function can return a pointer.
        QDialog *open = nullptr;
        [&] {
            QTRY_VERIFY((open = dialog(name)));
            QVERIFY(QTest::qWaitForWindowActive(open));
            QTRY_VERIFY(open->isAncestorOf(QApplication::focusWidget()));
        }();
        // Returns null if any check of the current test has failed so far, so callers can QVERIFY
        // the result.
        return QTest::currentTestFailed() ? nullptr : open;
    }
};

// Types into whatever has the focus, as a keyboard does: plain text, or one
// of <Tab>, <Enter>, <Esc>, <Down>, <Space>, <Alt+LETTER> (<Alt+C>), <Space on
// NAME> (Tab until NAME has the focus, then Space).
void keys(const QStringList &steps)
{
    for (const QString &step : steps) {
        // The focus is read again at each step. A step before may have moved it, and a step with
        // no focus fails the test.
        QWidget *focus = QApplication::focusWidget();
        QVERIFY2(focus, qPrintable("no focus for " + step));
        if (step == "<Tab>") {
            QTest::keyClick(focus, Qt::Key_Tab);
        } else if (step == "<Enter>") {
            QTest::keyClick(focus, Qt::Key_Return);
        } else if (step == "<Esc>") {
            QTest::keyClick(focus, Qt::Key_Escape);
        } else if (step == "<Down>") {
            QTest::keyClick(focus, Qt::Key_Down);
        } else if (step == "<Space>") {
            QTest::keyClick(focus, Qt::Key_Space);
        } else if (step.startsWith("<Alt+") && step.size() == 7) {
            QTest::keyClick(focus, Qt::Key(Qt::Key_A + (step[5].unicode() - 'A')), Qt::AltModifier);
        } else if (step.startsWith("<Space on ")) {
            // mid(10) skips the ten characters of "<Space on " and chopped(1) drops the closing
            // '>'. "<Space on cmdOK>" gives "cmdOK".
            const QString name = step.mid(10).chopped(1);
            // At most ten Tabs are tried. The QCOMPARE after it fails the test if the named widget
            // never got the focus, and Space is pressed on whatever has it.
            for (int i = 0; i < 10 && QApplication::focusWidget()->objectName() != name; ++i)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget()->objectName(), name);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        } else {
            // Any other step is typed one character at a time into the widget that had the focus
            // when the step began.
            QTest::keyClicks(focus, step);
        }
    }
}

}  // namespace

class TestPumps : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls init before each test function and each data row. Resetting the pointer deletes
    // the previous temporary folder and makes a new empty one, so no file left by one test reaches
    // the next.
    void init() { dir_.reset(new QTemporaryDir); }

    void startUpWithNoFileIsAsToday();
    void startUpListsTheUserPumpsAfterTheBuiltInOnes();
    void startUpTellsOnceOfTheLinesSkipped();
    void startUpOverADamagedFileOpensTheWindowAndNamesTheLines();
    void aFileThatCannotBeReadLeavesTheBuiltInPumps();
    void userPumpIsChosenCalculatedAndPrintedAsABuiltInOne();
    void contextMenuOffersEditAndDeleteForAUserPump_data();
    void contextMenuOffersEditAndDeleteForAUserPump();
    void eachPumpActionHasALetterOfItsOwn_data();
    void eachPumpActionHasALetterOfItsOwn();
    void dialogByKeyboard_data();
    void dialogByKeyboard();
    void dialogFieldsHaveSpokenNames();
    void enterOnACodeNotInTheCatalogueAsks_data();
    void enterOnACodeNotInTheCatalogueAsks();
    void editChangesTheShownPump_data();
    void editChangesTheShownPump();
    void deleteAsksFirst_data();
    void deleteAsksFirst();
    void aFileThatCannotBeWrittenKeepsTheDialogAndWhatWasTyped_data();
    void aFileThatCannotBeWrittenKeepsTheDialogAndWhatWasTyped();
    void pumpAddedIsFoundAtTheNextStart();
    void exportIsOfferedForPumpsOfTheUserOnly();
    void exportWritesTheUserPumpsToTheFileChosen_data();
    void exportWritesTheUserPumpsToTheFileChosen();
    void exportThatFailsNamesTheFileAndWhy_data();
    void exportThatFailsNamesTheFileAndWhy();
    void importShowsWhatItWouldDoThenMergesAsChosen_data();
    void importShowsWhatItWouldDoThenMergesAsChosen();
    void importDialogHasSpokenNamesAndAltKeys();
    void importOfAFileCalcSaved_data();
    void importOfAFileCalcSaved();
    void importThatCannotBeMadeChangesNothing_data();
    void importThatCannotBeMadeChangesNothing();
    void pumpsTravelFromOnePcToAnother();

private:
    // Lies two folders deep inside the temporary folder, and these folders do not exist until
    // something writes there. This lets tests check that the program created no folder at all.
    QString path() const { return dir_->filePath("config/Tachocalc/pompe.csv"); }
    std::unique_ptr<QTemporaryDir> dir_;
};

void TestPumps::startUpWithNoFileIsAsToday()
{
    QStringList withoutFile;
    {
        // The first window is built with an empty path and destroyed at the end of the block,
        // before the window with an absent file is built. Its texts are the reference the second
        // window must match.
        Window w{QString()};
        withoutFile = windowTexts(w.form);
    }
    Window w(path());
    QCOMPARE(w.list(), kBuiltInCodes);
    QCOMPARE(w.ui.cboCodice->currentText(), QString("0445010760"));
    QCOMPARE(textDifferences(windowTexts(w.form), withoutFile), QString());
    QVERIFY(w.services.boxes.empty());
    // Choosing every built-in code and printing must not create the file or its folder.
    for (const QString &code : kBuiltInCodes)
        w.choose(code);
    w.printed();
    // printed() clears the boxes first, so the one box left is the one the print produced.
    QCOMPARE(w.services.boxes.size(), std::size_t(1));
    QVERIFY(w.services.questions.empty());
    // Nothing written: neither the file nor its folder.
    QVERIFY(!QFileInfo::exists(QFileInfo(path()).absolutePath()));
}

void TestPumps::startUpListsTheUserPumpsAfterTheBuiltInOnes()
{
    // The user lines are not in order. The list shows them sorted after the built-in codes, and
    // the shown pump stays the first built-in one.
    QVERIFY(write(path(), kHeader + "B000000000;30;40;90\n0445010800;37,35;46,95;110\nA2C1637670081;38,51;50,5;80\n"));
    Window w(path());
    QCOMPARE(w.list(), (kBuiltInCodes + QStringList{"0445010800", "A2C1637670081", "B000000000"}));
    QCOMPARE(w.ui.cboCodice->currentText(), QString("0445010760"));
    QCOMPARE(w.pumpLabels(), (QStringList{"37,35", "46,95", "4,80", "110°"}));
    QVERIFY(w.services.boxes.empty());
}

void TestPumps::startUpTellsOnceOfTheLinesSkipped()
{
    const QByteArray file = kHeader + "0445010800;37,35;46,95;110\n0445010801;37.35;46,95;110\nnonsense\n";
    QVERIFY(write(path(), file));
    Window w(path());
    QCOMPARE(w.list(), kBuiltInCodes + QStringList{"0445010800"});
    QCOMPARE(w.services.boxes.size(), std::size_t(1));
    const RecordingServices::Box &box = w.services.boxes[0];
    QCOMPARE(box.title, QString("Catalogo pompe"));
    QCOMPARE(box.icon, BoxIcon::Warning);
    for (const QString &part : {QDir::toNativeSeparators(path()), QString("riga 3: Minimo: non è un numero"),
                                QString("riga 4: servono 4 campi")})
        QVERIFY2(box.text.contains(part), qPrintable(part + "\n" + box.text));
    // Reading never rewrites the file: the skipped lines are still there, byte for byte.
    QCOMPARE(contents(path()), file);
}

// Lines no program wrote (a number of 400 digits, a NUL, half a megabyte of
// separators) stop neither the start nor the other pumps.
void TestPumps::startUpOverADamagedFileOpensTheWindowAndNamesTheLines()
{
    const QByteArray file = kHeader + "0445010800;37,35;46,95;110\n" + "0445010999;" + QByteArray(400, '9')
        + ";46,95;110\n" + "A2C16376700XY;37,35" + QByteArray(1, '\0') + ";46,95;110\n" + QByteArray(500000, ';')
        + "x\n";
    QVERIFY(write(path(), file));
    Window w(path());
    QCOMPARE(w.list(), kBuiltInCodes + QStringList{"0445010800"});
    QCOMPARE(w.services.boxes.size(), std::size_t(1));
    const RecordingServices::Box &box = w.services.boxes[0];
    QCOMPARE(box.title, QString("Catalogo pompe"));
    for (const QString &part :
         {QDir::toNativeSeparators(path()), QString("riga 3: Minimo: deve essere maggiore di 0 e non oltre 100 mm."),
          QString("riga 4: Minimo: non è un numero"), QString("riga 5: servono 4 campi")})
        QVERIFY2(box.text.contains(part), qPrintable(part + "\n" + box.text));
    // The one good line still gives a usable pump after the damaged ones.
    w.choose("0445010800");
    QCOMPARE(w.pumpLabels()[0], QString("37,35"));
    QCOMPARE(contents(path()), file);
}

void TestPumps::aFileThatCannotBeReadLeavesTheBuiltInPumps()
{
    // A folder at the file's own path makes opening the file for reading fail. This is not the
    // same as a missing file, so a box is expected.
    QVERIFY(QDir().mkpath(path()));  // a folder where the file should be
    Window w(path());
    QCOMPARE(w.list(), kBuiltInCodes);
    QCOMPARE(w.pumpLabels(), (QStringList{"37,35", "46,95", "4,80", "110°"}));
    QCOMPARE(w.services.boxes.size(), std::size_t(1));
    QVERIFY2(w.services.boxes[0].text.startsWith("Il file delle pompe non può essere letto:"),
             qPrintable(w.services.boxes[0].text));
    // The second list item still has its built-in figures after the failed read.
    w.choose("0445010799");
    QCOMPARE(w.pumpLabels(), (QStringList{"34,75", "46,89", "6,07", "100°"}));
}

// A user pump with the geometry of 0445010790: every figure on the window and
// on the page is that pump's, but for the code.
void TestPumps::userPumpIsChosenCalculatedAndPrintedAsABuiltInOne()
{
    // The user pump has the minimum, maximum and angle of 0445010790. The same file is used for
    // both windows, so the only difference is which code is chosen.
    QVERIFY(write(path(), kHeader + "0445010800;37,6;47,1;90\n"));
    Window builtIn(path());
    builtIn.choose("0445010790");
    const QStringList builtInTexts = windowTexts(builtIn.form);
    const std::vector<std::string> builtInPage = builtIn.printed();

    Window user(path());
    user.choose("0445010800");
    QCOMPARE(user.ui.cboCodice->currentText(), QString("0445010800"));
    QCOMPARE(user.pumpLabels(), (QStringList{"37,6", "47,1", "4,75", "90°"}));
    // A figure further down the window, checked directly for the user pump.
    QCOMPARE(user.ui.lblValori[13]->text(), QString("7,58°"));
    QStringList userTexts = windowTexts(user.form);
    // Swaps the one string that names the code with a number in parentheses, so every other text
    // of the two windows must match.
    userTexts.replaceInStrings("0445010800 (4)", "0445010790 (1)");
    QCOMPARE(textDifferences(userTexts, builtInTexts), QString());

    const std::vector<std::string> page = user.printed();
    QCOMPARE(page.size(), builtInPage.size());
    // Index 1 of the printed texts is the code, the only place where the two pages differ.
    QCOMPARE(page.at(1), std::string("0445010800"));  // "Codice pompa: " then the code
    QCOMPARE(builtInPage.at(1), std::string("0445010790"));
    for (std::size_t i = 0; i < page.size(); ++i)
        if (i != 1)
            QCOMPARE(page[i], builtInPage[i]);
    // The header's pump data and a row of the speed table.
    QCOMPARE(page.at(3), std::string("4,75 mm"));
    QCOMPARE(page.at(5), std::string("37,6"));
    QCOMPARE(page.at(7), std::string("47,1"));
    QCOMPARE(page.at(10), std::string("90°"));
    // The row whose first cell is 2500. The check makes sure three more cells follow before
    // reading the second one.
    const auto row = std::find(page.begin(), page.end(), std::string("2500"));
    QVERIFY(row != page.end() && row + 3 < page.end());
    QCOMPARE(QString::fromStdString(row[1]), QString("7,0°"));
    // The single box is the print confirmation, naming the recording printer.
    QCOMPARE(user.services.boxes.size(), std::size_t(1));
    QCOMPARE(user.services.boxes[0].text, QString("Stampa effettuata su 'Stampante di prova'"));
    QCOMPARE(user.ui.cboCodice->currentText(), QString("0445010800"));

    // Text typed over it gives way to it, not to the built-in pump with the
    // same data.
    QLineEdit *edit = user.ui.cboCodice->lineEdit();
    // Typing over the code and leaving with Tab must bring back the user pump, not the built-in
    // pump with the same figures.
    user.ui.cboCodice->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, "xyz");
    QTest::keyClick(edit, Qt::Key_Tab);
    QCOMPARE(user.ui.cboCodice->currentText(), QString("0445010800"));
}

void TestPumps::contextMenuOffersEditAndDeleteForAUserPump_data()
{
    QTest::addColumn<bool>("byKey");
    // The same checks run once with a right click and once with the menu key.
    QTest::newRow("right click") << false;
    QTest::newRow("menu key") << true;
}

void TestPumps::contextMenuOffersEditAndDeleteForAUserPump()
{
    QFETCH(bool, byKey);
    QVERIFY(write(path(), kHeader + "0445010800;37,35;46,95;110\n"));
    Window w(path());
    QMenu *menu = w.contextMenu(byKey);
    QVERIFY(menu);
    // With a built-in pump shown, only add, export and import are offered; edit and delete need a
    // user pump.
    QCOMPARE(Window::pumpActions(menu), (QStringList{"&Aggiungi pompa…", "&Esporta pompe…", "I&mporta pompe…"}));
    // The line edit's own actions stay (paste a code).
    QVERIFY(menu->actions().size() > 3);
    // Each menu is closed before the next one is opened.
    menu->close();

    // Once the user pump is chosen, edit and delete appear between add and export.
    w.choose("0445010800");
    menu = w.contextMenu(byKey);
    QVERIFY(menu);
    QCOMPARE(
        Window::pumpActions(menu),
        (QStringList{"&Aggiungi pompa…", "Mo&difica pompa…", "E&limina pompa", "&Esporta pompe…", "I&mporta pompe…"}));
    menu->close();

    // A text typed over the user pump's code: the pump shown is still it.
    w.ui.cboCodice->lineEdit()->selectAll();
    // Text typed over the code without leaving the list leaves the user pump current, so the five
    // entries stay.
    QTest::keyClicks(w.ui.cboCodice->lineEdit(), "xyz");
    menu = w.contextMenu(byKey);
    QVERIFY(menu);
    QCOMPARE(Window::pumpActions(menu).size(), 5);
    menu->close();
}

// The list's menu as the program shows it, with Qt's entries in Italian:
// every entry of the pumps has a letter, no two entries share one, and the
// letter alone chooses it.
void TestPumps::eachPumpActionHasALetterOfItsOwn_data()
{
    // The letter pressed in the open menu and what it must open; L deletes, so it leads to a
    // question instead of a dialog.
    QTest::addColumn<Qt::Key>("letter");
    QTest::addColumn<QString>("opens");  // the dialog's title, or the question's start
    QTest::newRow("A") << Qt::Key_A << "Aggiungi pompa";
    QTest::newRow("D") << Qt::Key_D << "Modifica pompa";
    QTest::newRow("L") << Qt::Key_L << "Eliminare la pompa 0445010800";
}

void TestPumps::eachPumpActionHasALetterOfItsOwn()
{
    QFETCH(Qt::Key, letter);
    QFETCH(QString, opens);
    // Qt's own Italian texts are loaded from the first folder that has them, so the line edit's
    // entries get Italian mnemonics that could clash with the pump entries. The translator is
    // removed from the application when it is destroyed at the end of the test.
    QTranslator italian;
    for (const QString &folder : qtTranslationFolders())
        if (italian.load("qtbase_it", folder))
            break;
    QVERIFY(!italian.isEmpty());
    QCoreApplication::installTranslator(&italian);
    QVERIFY(write(path(), kHeader + "0445010800;37,35;46,95;110\n"));
    Window w(path());
    w.choose("0445010800");
    QMenu *menu = w.contextMenu(true);
    QVERIFY(menu);
    QStringList letters;
    for (QAction *a : menu->actions()) {
        // An empty mnemonic means the text has no '&' letter. Program entries must have one, and
        // entries without one are skipped.
        const QKeySequence mnemonic = QKeySequence::mnemonic(a->text());
        if (a->objectName().startsWith("mnu"))
            QVERIFY2(!mnemonic.isEmpty(), qPrintable(a->text()));
        if (mnemonic.isEmpty())
            continue;
        // Each letter may appear only once in the whole menu, Qt's entries included.
        QVERIFY2(!letters.contains(mnemonic.toString()), qPrintable(a->text()));
        letters << mnemonic.toString();
    }
    // Five pump entries plus the line edit's five.
    QVERIFY2(letters.size() >= 10, qPrintable(letters.join(' ')));  // the line edit's own five too

    // The letter pressed alone in the open menu triggers the entry with that mnemonic.
    QTest::keyClick(menu, letter);
    // Delete asks through the services' question instead of opening a dialog, so the test ends
    // after checking the question's text.
    if (letter == Qt::Key_L) {
        QCOMPARE(w.services.questions.size(), std::size_t(1));
        QVERIFY2(w.services.questions[0].text.startsWith(opens), qPrintable(w.services.questions[0].text));
        return;
    }
    QDialog *dialog = w.openDialog();
    QVERIFY(dialog);
    QCOMPARE(dialog->windowTitle(), opens);
    // Esc closes the dialog; the wait checks that it is really gone.
    keys({"<Esc>"});
    QTRY_VERIFY(!w.dialog());
}

void TestPumps::dialogByKeyboard_data()
{
    // Each row types its steps, then checks for a message box. If there is one, it checks which
    // field got the focus; otherwise it checks which code was added with its four labels.
    QTest::addColumn<QStringList>("steps");  // after the dialog opened, focus in txtCodice
    QTest::addColumn<QString>("box");        // the start of the message, if one comes
    QTest::addColumn<QString>("focus");      // while the dialog stays open
    QTest::addColumn<QString>("kept");       // the code added and chosen; empty: nothing changed
    QTest::addColumn<QStringList>("labels");

    const QStringList none;
    // A decimal point typed in the dialog is accepted and shown with a comma, unlike a point in
    // the file.
    QTest::newRow("0445010800 37.35 46,95 110 Enter")
        << QStringList{"0445010800", "<Tab>", "37.35", "<Tab>", "46,95", "<Tab>", "110", "<Enter>"} << QString()
        << QString() << "0445010800" << QStringList{"37,35", "46,95", "4,80", "110°"};
    // Small letters typed in the code become capitals. Alt+C moves the focus back to the code
    // field before Enter.
    QTest::newRow("small letters, Alt+C back to the code, Enter")
        << QStringList{"a2c163767008x", "<Tab>", "30", "<Tab>", "40", "<Tab>", "90", "<Alt+C>", "<Enter>"} << QString()
        << QString() << "A2C163767008X" << QStringList{"30", "40", "5,00", "90°"};
    // Characters that are not allowed are dropped as they are typed: "0445-0108.00" gives
    // 0445010800, "3a0" gives 30, "4e0,5" gives 40,5 and "9°0x" gives 90.
    QTest::newRow("letters and signs not taken")
        << QStringList{"0445-0108.00", "<Tab>", "3a0", "<Tab>", "4e0,5", "<Tab>", "9°0x", "<Enter>"} << QString()
        << QString() << "0445010800" << QStringList{"30", "40,5", "5,25", "90°"};
    QTest::newRow("OK by Tab and Space") << QStringList{"0445010800", "<Tab>", "30", "<Tab>",
                                                        "40",         "<Tab>", "90", "<Space on cmdOK>"}
                                         << QString() << QString() << "0445010800"
                                         << QStringList{"30", "40", "5,00", "90°"};
    // Error rows: the message must start with the text given, and the named field must hold the
    // focus afterwards.
    QTest::newRow("minimum 0") << QStringList{"0445010800", "<Tab>", "0", "<Tab>", "40", "<Tab>", "90", "<Enter>"}
                               << "Minimo: deve essere maggiore di 0"
                               << "txtMinimo" << QString() << none;
    QTest::newRow("maximum below minimum")
        << QStringList{"0445010800", "<Tab>", "40", "<Tab>", "30", "<Tab>", "90", "<Enter>"}
        << "Massimo: deve essere maggiore del minimo"
        << "txtMassimo" << QString() << none;
    QTest::newRow("angle 400") << QStringList{"0445010800", "<Tab>", "30", "<Tab>", "40", "<Tab>", "4000", "<Enter>"}
                               << "Fine alzata: un numero intero di gradi da 1 a 360"
                               << "txtFineAlzata" << QString() << none;
    QTest::newRow("no angle") << QStringList{"0445010800", "<Tab>", "30", "<Tab>", "40", "<Enter>"}
                              << "Fine alzata: un numero intero"
                              << "txtFineAlzata" << QString() << none;
    // Nine characters, one fewer than the shortest code allowed.
    QTest::newRow("short code") << QStringList{"044501080", "<Tab>", "30", "<Tab>", "40", "<Tab>", "90", "<Enter>"}
                                << "Codice: da 10 a 13 caratteri"
                                << "txtCodice" << QString() << none;
    // A built-in code cannot be added as a user pump.
    QTest::newRow("built-in code") << QStringList{"0445010790", "<Tab>", "30", "<Tab>", "40", "<Tab>", "90", "<Enter>"}
                                   << "Codice: 0445010790 è una pompa incorporata"
                                   << "txtCodice" << QString() << none;
    // Esc and Annulla both leave the window and the disk as they were.
    QTest::newRow("Esc") << QStringList{"0445010800", "<Tab>", "30", "<Tab>", "40", "<Tab>", "90", "<Esc>"} << QString()
                         << QString() << QString() << none;
    QTest::newRow("Annulla by Tab and Space")
        << QStringList{"0445010800", "<Tab>", "30", "<Tab>", "40", "<Tab>", "90", "<Space on cmdAnnulla>"} << QString()
        << QString() << QString() << none;
}

void TestPumps::dialogByKeyboard()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, box);
    QFETCH(QString, focus);
    QFETCH(QString, kept);
    QFETCH(QStringList, labels);
    Window w(path());
    const QStringList before = windowTexts(w.form);
    // The menu is opened by right click, and the entry is clicked by its text without the '&'.
    Window::click(w.contextMenu(false), "Aggiungi pompa…");
    QDialog *dialog = w.openDialog();
    QVERIFY(dialog);
    QCOMPARE(dialog->windowTitle(), QString("Aggiungi pompa"));
    // The dialog opens with the focus in the code field, which is what the steps of every row
    // assume.
    QCOMPARE(QApplication::focusWidget()->objectName(), QString("txtCodice"));
    keys(steps);

    if (!box.isEmpty()) {
        QCOMPARE(w.services.boxes.size(), std::size_t(1));
        QVERIFY2(w.services.boxes[0].text.startsWith(box), qPrintable(w.services.boxes[0].text));
        QCOMPARE(w.services.boxes[0].title, QString("Aggiungi pompa"));
        // The box belongs to the dialog, not to the main window.
        QCOMPARE(w.services.boxes[0].owner.data(), dialog);
        // The dialog stays open, with what was typed, and the field at fault
        // has the focus with its text selected.
        QVERIFY(dialog->isVisible());
        QCOMPARE(QApplication::focusWidget()->objectName(), focus);
        auto *field = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        // The whole text of the field at fault is selected, so typing replaces it.
        QCOMPARE(field->selectedText(), field->text());
        QVERIFY(!dialog->findChild<QLineEdit *>("txtCodice")->text().isEmpty());
        // Closes the dialog that stayed open, so the wait below covers both branches.
        keys({"<Esc>"});
    } else {
        QVERIFY(w.services.boxes.empty());
    }
    QTRY_VERIFY(!w.dialog());
    // Nothing kept: the window texts match those from before, and neither the file nor its folder
    // was created.
    if (kept.isEmpty()) {
        QCOMPARE(textDifferences(windowTexts(w.form), before), QString());
        // No file, and no folder either.
        QVERIFY(!QFileInfo::exists(QFileInfo(path()).absolutePath()));
        return;
    }
    QCOMPARE(w.list(), kBuiltInCodes + QStringList{kept});
    QCOMPARE(w.ui.cboCodice->currentText(), kept);
    QCOMPARE(w.pumpLabels(), labels);
    // The file written starts with the header and then the new code, followed by its fields.
    QVERIFY2(contents(path()).startsWith(kHeader + kept.toUtf8() + ";"), contents(path()).constData());
}

void TestPumps::dialogFieldsHaveSpokenNames()
{
    Window w(path());
    Window::click(w.contextMenu(false), "Aggiungi pompa…");
    QDialog *dialog = w.openDialog();
    QVERIFY(dialog);
    const QStringList fields{"txtCodice", "txtMinimo", "txtMassimo", "txtFineAlzata"};
    const QStringList names{"Codice pompa", "Dimensione minima dell'albero in millimetri",
                            "Dimensione massima dell'albero in millimetri", "Gradi di fine alzata della camma"};
    for (int i = 0; i < fields.size(); ++i) {
        auto *field = dialog->findChild<QLineEdit *>(fields[i]);
        QVERIFY2(field, qPrintable(fields[i]));
        // Screen readers must get a name and a description for each field. Its label must be its
        // buddy and carry an '&', so Alt plus that letter moves to the field.
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(field);
        QCOMPARE(iface->text(QAccessible::Name), names[i]);
        QVERIFY(!iface->text(QAccessible::Description).isEmpty());
        // Its label, with an Alt key, leads to it.
        bool labelled = false;
        for (QLabel *label : dialog->findChildren<QLabel *>())
            labelled = labelled || (label->buddy() == field && label->text().contains('&'));
        QVERIFY2(labelled, qPrintable(fields[i]));
    }
    keys({"<Esc>"});
}

void TestPumps::enterOnACodeNotInTheCatalogueAsks_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("answer");
    // An empty question means none may be asked; an empty dialog code means no dialog may open.
    QTest::addColumn<QString>("question");    // empty: none
    QTest::addColumn<QString>("dialogCode");  // the code in the dialog; empty: no dialog
    QTest::addColumn<QString>("shown");       // the list's text afterwards

    QTest::newRow("0445010800, Sì") << "0445010800" << true << "Il codice 0445010800 non è in catalogo. Aggiungerlo?"
                                    << "0445010800"
                                    << "0445010760";
    // The typed small x appears as a capital both in the question and in the dialog.
    QTest::newRow("0445010800x, Sì") << "0445010800x" << true << "Il codice 0445010800X non è in catalogo. Aggiungerlo?"
                                     << "0445010800X"
                                     << "0445010760";
    // Answering no opens no dialog, and the list goes back to the first built-in code.
    QTest::newRow("0445010800, No") << "0445010800" << false << "Il codice 0445010800 non è in catalogo. Aggiungerlo?"
                                    << QString() << "0445010760";
    QTest::newRow("0445010799, in the catalogue") << "0445010799" << true << QString() << QString() << "0445010799";
    // A built-in code typed in small letters is found as is, with no question, and shown in
    // capitals.
    QTest::newRow("a2c1637670080, a built-in code in small letters")
        << "a2c1637670080" << true << QString() << QString() << "A2C1637670080";
    // Blanks around the code are ignored, but a blank inside it is not: that row still asks.
    QTest::newRow("0445010799 with blanks around") << " 0445010799  " << true << QString() << QString() << "0445010799";
    QTest::newRow("a2C16376700 80, a blank inside")
        << "a2C16376700 80" << false << "Il codice A2C16376700 80 non è in catalogo. Aggiungerlo?" << QString()
        << "0445010760";
    // Leaving the list with Tab never asks; the unknown text is replaced by the pump shown before.
    QTest::newRow("0445010800, Tab") << "0445010800\t" << true << QString() << QString() << "0445010760";
    QTest::newRow("blanks") << "   " << true << QString() << QString() << "0445010760";
}

void TestPumps::enterOnACodeNotInTheCatalogueAsks()
{
    QFETCH(QString, typed);
    QFETCH(bool, answer);
    QFETCH(QString, question);
    QFETCH(QString, dialogCode);
    QFETCH(QString, shown);
    Window w(path());
    // The answer the services give to a question must be set before the keys are sent.
    w.services.answer = answer;
    // The keys go where the keyboard sends them, to the list that has the
    // focus, which hands them to its text field.
    w.ui.cboCodice->setFocus();
    w.ui.cboCodice->lineEdit()->selectAll();
    // A row whose text ends with a tab leaves the list with Tab; every other row ends with Enter.
    if (typed.endsWith('\t'))  // leaving the list asks nothing
        keys({typed.chopped(1), "<Tab>"});
    else
        keys({typed, "<Enter>"});

    QCOMPARE(w.services.questions.size(), std::size_t(question.isEmpty() ? 0 : 1));
    if (!question.isEmpty()) {
        QCOMPARE(w.services.questions[0].text, question);
        QCOMPARE(w.services.questions[0].title, QString("Catalogo pompe"));
    }
    QCOMPARE(bool(w.dialog()), !dialogCode.isEmpty());
    if (w.dialog()) {
        QCOMPARE(w.dialog()->findChild<QLineEdit *>("txtCodice")->text(), dialogCode);
        QVERIFY(w.openDialog());
        // The focus starts on the code already filled in, so Tab moves to the minimum. Once saved,
        // the new pump is the one the list must show.
        keys({"<Tab>", "30", "<Tab>", "40", "<Tab>", "90", "<Enter>"});
        QTRY_VERIFY(!w.dialog());
        shown = dialogCode;
    }
    QCOMPARE(w.ui.cboCodice->currentText(), shown);
    QCOMPARE(w.ui.cboCodice->currentIndex(), w.ui.cboCodice->findText(shown));
    // The labels show that pump's data.
    QString minimum = "30";
    // The expected minimum is the built-in pump's own figure when the shown code is built in.
    // Otherwise it is the 30 typed into the dialog above.
    for (const catalogue::Pump &pump : catalogue::builtInPumps())
        if (QString::fromStdString(pump.code) == shown)
            minimum = QString::fromStdString(NumberText(pump.minAlbero));
    QCOMPARE(w.ui.lblValori[3]->text(), minimum);
    QVERIFY(w.services.boxes.empty());
}

void TestPumps::editChangesTheShownPump_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::newRow("once") << kHeader + "0445010800;37,35;46,95;110\n";
    // The same code on two lines. After the edit, a single line with the new figures must replace
    // both.
    QTest::newRow("twice, joined from two catalogues") << kHeader + "0445010800;37,35;46,95;110\n0445010800;30;40;90\n";
}

void TestPumps::editChangesTheShownPump()
{
    QFETCH(QByteArray, file);
    QVERIFY(write(path(), file));
    Window w(path());
    w.choose("0445010800");
    Window::click(w.contextMenu(false), "Modifica pompa…");
    QDialog *dialog = w.openDialog();
    QVERIFY(dialog);
    QCOMPARE(dialog->windowTitle(), QString("Modifica pompa"));
    QStringList filled;
    for (const char *name : {"txtCodice", "txtMinimo", "txtMassimo", "txtFineAlzata"})
        filled << dialog->findChild<QLineEdit *>(name)->text();
    QCOMPARE(filled, (QStringList{"0445010800", "37,35", "46,95", "110"}));
    // Two Tabs reach the maximum field. QLineEdit selects all of its text when Tab gives it the
    // focus, so 47,95 replaces 46,95. The third label becomes (47,95 − 37,35) / 2 = 5,30.
    keys({"<Tab>", "<Tab>", "47,95", "<Enter>"});
    QTRY_VERIFY(!w.dialog());
    QCOMPARE(w.ui.cboCodice->currentText(), QString("0445010800"));
    QCOMPARE(w.pumpLabels(), (QStringList{"37,35", "47,95", "5,30", "110°"}));
    // The file keeps only one line for the code, even in the row that had two.
    QCOMPARE(contents(path()), kHeader + "0445010800;37,35;47,95;110\n");
    // The next start finds it as changed.
    Window again(path());
    again.choose("0445010800");
    QCOMPARE(again.pumpLabels(), (QStringList{"37,35", "47,95", "5,30", "110°"}));
    QVERIFY(again.services.boxes.empty());
}

void TestPumps::deleteAsksFirst_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("question");
    const QByteArray first = kHeader + "0445010800;37,35;46,95;110\n";
    QTest::newRow("once") << first + "0445010801;30;40;90\n"
                          << "Eliminare la pompa 0445010801 dal catalogo?";
    QTest::newRow("three lines, one that cannot be read")
        << first + "0445010801;30;40;90\n0445010801;31;41;91\n\"0445010801\";3.5;41;91\n"
        << "Eliminare la pompa 0445010801 dal catalogo?\n"
           "Il codice è su 3 righe del file: saranno eliminate tutte.";
}

void TestPumps::deleteAsksFirst()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, question);
    QVERIFY(write(path(), file));
    Window w(path());
    // The second row's skipped line gives a box at start-up; it is cleared so the later check for
    // no box covers only the delete.
    w.services.boxes.clear();  // the lines skipped, told at start-up
    w.choose("0445010801");
    // With the code on two readable lines, the expected labels are those of the first one
    // (30;40;90).
    QCOMPARE(w.pumpLabels(), (QStringList{"30", "40", "5,00", "90°"}));
    const QByteArray before = contents(path());

    // A no answer leaves six list entries (four built-in and two user codes) and the file
    // untouched.
    w.services.answer = false;
    Window::click(w.contextMenu(false), "Elimina pompa");
    QCOMPARE(w.services.questions.size(), std::size_t(1));
    QCOMPARE(w.services.questions[0].text, question);
    QCOMPARE(w.list().size(), 6);
    QCOMPARE(contents(path()), before);

    // The second attempt opens the menu with the key, so both ways of opening are exercised.
    w.services.answer = true;
    Window::click(w.contextMenu(true), "Elimina pompa");
    QCOMPARE(w.list(), kBuiltInCodes + QStringList{"0445010800"});
    QCOMPARE(w.ui.cboCodice->currentText(), QString("0445010760"));
    QCOMPARE(w.pumpLabels(), (QStringList{"37,35", "46,95", "4,80", "110°"}));
    // Every line with the code goes, the unreadable one included, and the window falls back to the
    // first built-in pump.
    QCOMPARE(contents(path()), kHeader + "0445010800;37,35;46,95;110\n");
    QVERIFY(w.services.boxes.empty());
    // The next start has it no more, nor a line of it.
    Window again(path());
    QCOMPARE(again.list(), kBuiltInCodes + QStringList{"0445010800"});
    QVERIFY(again.services.boxes.empty());
}

void TestPumps::aFileThatCannotBeWrittenKeepsTheDialogAndWhatWasTyped_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("box");  // how the message starts
    QTest::newRow("a file where the folder should be") << "file for folder"
                                                       << "Il file delle pompe non può essere scritto:";
    QTest::newRow("read-only file") << "read-only file"
                                    << "Il file delle pompe non può essere scritto:\nPATH\n(il file è di sola lettura)";
    QTest::newRow("another copy changes it") << "locked"
                                             << "Il file delle pompe è in uso da un'altra copia di Rotamet:";
}

void TestPumps::aFileThatCannotBeWrittenKeepsTheDialogAndWhatWasTyped()
{
    QFETCH(QString, kind);
    QFETCH(QString, box);
    // The read-only row expects the native path of the pump file on the line after the first.
    box.replace("PATH", QDir::toNativeSeparators(path()));
    std::optional<ReadOnly> readOnly;
    // The test itself holds the lock another copy of the program would hold, at the file's path
    // plus ".lock".
    QLockFile otherCopy(path() + ".lock");
    if (kind == "file for folder") {
        // A plain file named like the folder that should hold the pump file.
        QVERIFY(write(QFileInfo(path()).absolutePath(), "not a folder"));
    } else {
        QVERIFY(write(path(), kHeader));
        if (kind == "read-only file") {
            // When the file system cannot make the file read-only even for root, the row is
            // skipped instead of passing by chance.
            readOnly.emplace(path());
            if (!readOnly->done())
                QSKIP("this file system has no attribute that keeps root out");
        } else {
            // A timeout of 0 takes the lock at once or fails, so the test never waits.
            QVERIFY(otherCopy.tryLock(0));
        }
    }
    Window w(path());
    const QStringList before = windowTexts(w.form);
    Window::click(w.contextMenu(false), "Aggiungi pompa…");
    QVERIFY(w.openDialog());
    // The window's timers run while the change waits for the file.
    int ticks = 0;
    QTimer timer;
    timer.callOnTimeout([&] { ++ticks; });
    timer.start(50);
    keys({"0445010800", "<Tab>", "30", "<Tab>", "40", "<Tab>", "90", "<Enter>"});
    if (kind == "locked")
        QVERIFY2(ticks >= 10, qPrintable(QString::number(ticks)));
    QCOMPARE(w.services.boxes.size(), std::size_t(1));
    QVERIFY2(w.services.boxes[0].text.startsWith(box), qPrintable(w.services.boxes[0].text));
    // The dialog stays open, with its message box owned by it and the typed maximum still in
    // place.
    QVERIFY(w.dialog() && w.dialog()->isVisible());
    QCOMPARE(w.services.boxes[0].owner.data(), w.dialog());
    QCOMPARE(w.dialog()->findChild<QLineEdit *>("txtMassimo")->text(), QString("40"));
    keys({"<Esc>"});
    QTRY_VERIFY(!w.dialog());
    // After Esc the window shows what it showed before the dialog.
    QCOMPARE(textDifferences(windowTexts(w.form), before), QString());
}

void TestPumps::pumpAddedIsFoundAtTheNextStart()
{
    {
        // The first window adds the pump and prints it, then is destroyed at the end of the block,
        // so the second window reads only what was saved to disk.
        Window w(path());
        Window::click(w.contextMenu(false), "Aggiungi pompa…");
        QVERIFY(w.openDialog());
        keys({"0445010800", "<Tab>", "37,35", "<Tab>", "46,95", "<Tab>", "110", "<Enter>"});
        QTRY_VERIFY(!w.dialog());
        QCOMPARE(w.printed().at(1), std::string("0445010800"));
    }
    Window again(path());
    QCOMPARE(again.list(), kBuiltInCodes + QStringList{"0445010800"});
    QCOMPARE(again.ui.cboCodice->currentText(), QString("0445010760"));
    again.choose("0445010800");
    QCOMPARE(again.pumpLabels(), (QStringList{"37,35", "46,95", "4,80", "110°"}));
    QVERIFY(again.services.boxes.empty());
}

namespace {

// The rows of a list of the import dialog, their columns joined by " | ".
QStringList rows(QDialog *dialog, const char *name)
{
    QStringList out;
    // A null dialog or a missing list gives an empty list of rows, so a comparison fails rather
    // than crashing.
    auto *list = dialog ? dialog->findChild<QTreeWidget *>(name) : nullptr;
    for (int i = 0; list && i < list->topLevelItemCount(); ++i) {
        QStringList columns;
        for (int c = 0; c < list->columnCount(); ++c)
            columns << list->topLevelItem(i)->text(c);
        out << columns.join(" | ");
    }
    return out;
}

// Finds a menu action by object name among the menu's children; null when the menu is null.
QAction *action(QMenu *menu, const char *name) { return menu ? menu->findChild<QAction *>(name) : nullptr; }

// The catalogue an import meets, and a file with a pump of each kind: as
// the catalogue has it (0445010800), with other figures (0445010801,
// 0445010802), new (0445010803), a code that lost its leading zero in a
// spreadsheet (line 6), a built-in pump as it is (0445010790) and one with
// another angle (0445010760, line 8).
const QByteArray kOwnPumps = kHeader + "0445010800;37,35;46,95;110\n0445010801;30;40;90\n0445010802;31;41;91\n";
const QByteArray kOffered = kHeader
    + "0445010800;37,35;46,95;110\n0445010801;30;40;95\n0445010802;32;42;92\n0445010803;33;43;93\n"
      "445010804;34;44;94\n0445010790;37,6;47,1;90\n0445010760;37,35;46,95;111\n";

// The lines of the box that ends an import which start with "Pompe ".
QStringList pumpLines(const QString &box)
{
    QStringList out;
    // The box is split at each newline, and only lines that start with "Pompe " are kept.
    for (const QString &line : box.split('\n'))
        if (line.startsWith("Pompe "))
            out << line;
    return out;
}

}  // namespace

void TestPumps::exportIsOfferedForPumpsOfTheUserOnly()
{
    Window w(path());
    QMenu *menu = w.contextMenu(true);
    // Export exists but is disabled, with a tooltip, while there is no user pump; import stays
    // enabled.
    QVERIFY(action(menu, "mnuEsportaPompe") && action(menu, "mnuImportaPompe"));
    QVERIFY(!action(menu, "mnuEsportaPompe")->isEnabled());
    QVERIFY(!action(menu, "mnuEsportaPompe")->toolTip().isEmpty());
    QVERIFY(action(menu, "mnuImportaPompe")->isEnabled());
    // Its letter does nothing.
    QTest::keyClick(menu, Qt::Key_E);
    QVERIFY(w.services.exportDialogs.empty());
    menu->close();
}

void TestPumps::exportWritesTheUserPumpsToTheFileChosen_data()
{
    QTest::addColumn<bool>("byKey");
    QTest::newRow("menu key, E") << true;
    QTest::newRow("right click, click") << false;
}

void TestPumps::exportWritesTheUserPumpsToTheFileChosen()
{
    QFETCH(bool, byKey);
    // Unordered, and with a line that cannot be read: neither goes out so.
    const QByteArray file = kHeader + "0445010801;30;40;90\n0445010800;37,35;46,95;110\nnonsense\n";
    QVERIFY(write(path(), file));
    Window w(path());
    w.services.boxes.clear();
    const QString target = dir_->filePath("chiavetta/pompe di Mario.csv");
    // The target already holds other text, which the export must replace entirely.
    QVERIFY(write(target, "an older export, replaced whole"));
    // The file the services hand back when the export asks where to write.
    w.services.exportFile = target;
    QMenu *menu = w.contextMenu(byKey);
    if (byKey)
        QTest::keyClick(menu, Qt::Key_E);
    else
        Window::click(menu, "&Esporta pompe…");
    // The box may come only after the event loop runs, so the count is polled.
    QTRY_COMPARE(w.services.boxes.size(), std::size_t(1));
    QCOMPARE(w.services.exportDialogs.size(), std::size_t(1));
    // The name suggested in the file dialog.
    QCOMPARE(w.services.exportDialogs[0], QString("pompe-rotamet.csv"));
    QCOMPARE(contents(target), kHeader + "0445010800;37,35;46,95;110\n0445010801;30;40;90\n");
    // The export must match, byte for byte, the reference file in the resources.
    QCOMPARE(contents(target), contents(":/data/desktop-export.csv"));
    QCOMPARE(w.services.boxes[0].text, "Esportate 2 pompe in:\n" + QDir::toNativeSeparators(target));
    QCOMPARE(w.services.boxes[0].title, QString("Esporta pompe"));
    QCOMPARE(w.services.boxes[0].icon, BoxIcon::Information);
    QCOMPARE(contents(path()), file);
    // Only the target remains in its folder, so no temporary or backup file was left beside it.
    QVERIFY(QDir(QFileInfo(target).absolutePath()).entryList(QDir::Files) == QStringList{"pompe di Mario.csv"});
}

void TestPumps::exportThatFailsNamesTheFileAndWhy_data()
{
    QTest::addColumn<QString>("kind");
    // The cause is the text expected in parentheses in the box; the cancelled row expects no box
    // and no file.
    QTest::addColumn<QString>("cause");  // empty: no message
    QTest::newRow("a folder that is not there") << "no folder"
                                                << "la cartella non esiste";
    QTest::newRow("a folder of that name") << "folder"
                                           << "al suo posto c'è una cartella";
    QTest::newRow("a read-only file") << "read-only"
                                      << "il file è di sola lettura";
    QTest::newRow("cancelled") << "cancelled" << QString();
}

void TestPumps::exportThatFailsNamesTheFileAndWhy()
{
    QFETCH(QString, kind);
    QFETCH(QString, cause);
    QVERIFY(write(path(), kHeader + "0445010800;37,35;46,95;110\n"));
    Window w(path());
    QString target = dir_->filePath("esportate.csv");
    std::optional<ReadOnly> readOnly;
    // The target is placed in a folder that does not exist.
    if (kind == "no folder") {
        target = dir_->filePath("chiavetta tolta/esportate.csv");
    } else if (kind == "folder") {
        // mkpath on the target itself leaves a folder with the file's name.
        QVERIFY(QDir().mkpath(target));
    } else if (kind == "read-only") {
        QVERIFY(write(target, "kept"));
        readOnly.emplace(target);
        if (!readOnly->done())
            QSKIP("this file system has no attribute that keeps root out");
    }
    // The cancelled row sets no export file, and the test treats that as the file dialog having
    // been cancelled.
    if (kind != "cancelled")
        w.services.exportFile = target;
    QTest::keyClick(w.contextMenu(true), Qt::Key_E);
    QCOMPARE(w.services.exportDialogs.size(), std::size_t(1));
    if (cause.isEmpty()) {
        QVERIFY(w.services.boxes.empty());
        QVERIFY(!QFileInfo::exists(target));
        return;
    }
    QTRY_COMPARE(w.services.boxes.size(), std::size_t(1));
    QCOMPARE(
        w.services.boxes[0].text,
        QStringLiteral("Le pompe non sono state esportate:\n%1\n(%2)").arg(QDir::toNativeSeparators(target), cause));
    QCOMPARE(w.services.boxes[0].icon, BoxIcon::Warning);
    // A read-only target keeps its old text.
    if (kind == "read-only")
        QCOMPARE(contents(target), QByteArray("kept"));
}

void TestPumps::importShowsWhatItWouldDoThenMergesAsChosen_data()
{
    QTest::addColumn<QStringList>("steps");    // once the dialog has the keyboard
    QTest::addColumn<QByteArray>("file");      // the pump file afterwards
    QTest::addColumn<QStringList>("summary");  // the lines of the box that ends it on pumps; none: no box
    // Every import that goes through adds 0445010803; the rows differ only in how the two
    // conflicts end.
    const QByteArray added = "0445010803;33;43;93\n";
    const QByteArray mine = kOwnPumps + added;
    const QByteArray theirs
        = kHeader + "0445010800;37,35;46,95;110\n0445010801;30;40;95\n0445010802;32;42;92\n" + added;
    const QByteArray oneByOne
        = kHeader + "0445010800;37,35;46,95;110\n0445010801;30;40;90\n0445010802;32;42;92\n" + added;
    const QString new1 = "Pompe aggiunte: 1 (0445010803)";
    // 0445010790 as offered equals the built-in pump, so it counts as already present, like
    // 0445010800.
    const QString same2 = "Pompe già uguali nel catalogo: 2 (0445010790, 0445010800)";
    const QStringList keptMine{new1, "Pompe lasciate con i propri valori: 2 (0445010801, 0445010802)", same2};
    const QStringList tookTheirs{new1, "Pompe cambiate con i valori del file: 2 (0445010801, 0445010802)", same2};
    // Enter alone keeps the catalogue's own figures for both conflicts.
    QTest::newRow("Enter keeps mine") << QStringList{"<Enter>"} << mine << keptMine;
    QTest::newRow("Alt+P takes the file's for all, Enter") << QStringList{"<Alt+P>", "<Enter>"} << theirs << tookTheirs;
    QTest::newRow("Alt+P, Alt+T keeps mine again, Enter")
        << QStringList{"<Alt+P>", "<Alt+T>", "<Enter>"} << mine << keptMine;
    // Alt+A moves to the conflicts list. Down moves to its second row, and Space switches that row
    // to the file's figures, so 0445010802 changes and 0445010801 does not.
    QTest::newRow("Alt+A, Down, Space takes the second one, Enter")
        << QStringList{"<Alt+A>", "<Down>", "<Space>", "<Enter>"} << oneByOne
        << QStringList{new1, "Pompe cambiate con i valori del file: 1 (0445010802)",
                       "Pompe lasciate con i propri valori: 1 (0445010801)", same2};
    QTest::newRow("Alt+I") << QStringList{"<Alt+P>", "<Alt+I>"} << theirs << tookTheirs;
    // Esc and Annulla leave the file as it was and show no box.
    QTest::newRow("Esc") << QStringList{"<Alt+P>", "<Esc>"} << kOwnPumps << QStringList();
    QTest::newRow("Annulla by Tab and Space")
        << QStringList{"<Alt+P>", "<Space on cmdAnnulla>"} << kOwnPumps << QStringList();
}

void TestPumps::importShowsWhatItWouldDoThenMergesAsChosen()
{
    QFETCH(QStringList, steps);
    QFETCH(QByteArray, file);
    QFETCH(QStringList, summary);
    QVERIFY(write(path(), kOwnPumps));
    const QString offered = dir_->filePath("da Mario.csv");
    QVERIFY(write(offered, kOffered));
    Window w(path());
    // The conflicting pump 0445010801 is chosen first, so the end of the test can check that its
    // shown figures follow the import.
    w.choose("0445010801");
    w.services.importFile = offered;
    // M is the letter of the import entry.
    QTest::keyClick(w.contextMenu(true), Qt::Key_M);
    QDialog *dialog = w.openDialog("dlgImporta");
    QVERIFY(dialog);
    QCOMPARE(w.services.importDialogs, 1);
    QCOMPARE(dialog->windowTitle(), QString("Importa pompe"));
    QVERIFY(dialog->findChild<QLabel *>("lblFile")->text().contains(QDir::toNativeSeparators(offered)));
    QCOMPARE(QApplication::focusWidget()->objectName(), QString("lstNuove"));
    // A new pump's row reads code | min – max mm, angle°. A conflict row adds the catalogue's
    // figures and then the file's.
    QCOMPARE(rows(dialog, "lstNuove"), QStringList{"0445010803 | 33 – 43 mm, 93°"});
    QCOMPARE(rows(dialog, "lstConflitti"),
             (QStringList{"0445010801 | 30 – 40 mm, 90° | 30 – 40 mm, 95°",
                          "0445010802 | 31 – 41 mm, 91° | 32 – 42 mm, 92°"}));
    // The pumps already present are listed in the order of the file.
    QCOMPARE(dialog->findChild<QLabel *>("lblPresenti")->text(),
             QString("Già in catalogo, senza cambiamenti (2): 0445010800, 0445010790"));
    const QStringList refused = rows(dialog, "lstRifiutate");
    QCOMPARE(refused.size(), 2);
    QVERIFY2(refused[0].startsWith("6 | Codice: 445010804 è un numero, non un codice: il foglio di calcolo ha tolto "
                                   "lo zero iniziale"),
             qPrintable(refused[0]));
    // A refused row is the line number, then the reason, then the line as the file has it.
    QVERIFY(refused[0].endsWith(" | 445010804;34;44;94"));
    // A built-in pump with other figures is no pump of the catalogue as it is.
    QCOMPARE(refused[1],
             QString("8 | Codice: 0445010760 è una pompa di serie: non si cambia. | 0445010760;37,35;46,95;111"));
    // The label shows the full reason of the first refused line, which ends with advice to rewrite
    // the code.
    const QString reason = dialog->findChild<QLabel *>("lblMotivo")->text();
    QVERIFY(reason.endsWith("riscrivere il codice.") && refused[0].contains(reason));
    // Nothing has changed yet.
    QCOMPARE(contents(path()), kOwnPumps);

    keys(steps);
    // The dialog must close before the file is compared.
    QTRY_VERIFY(!w.dialog("dlgImporta"));
    QCOMPARE(contents(path()), file);
    // The import ends with what it did, as an export does; a cancelled one
    // with nothing.
    if (summary.isEmpty()) {
        QVERIFY(w.services.boxes.empty());
    } else {
        QTRY_COMPARE(w.services.boxes.size(), std::size_t(1));
        const QString box = w.services.boxes[0].text;
        // The box opens with the file's path and a blank line, then the pump lines, then the
        // refused lines with their reasons.
        QVERIFY2(box.startsWith("Importazione dal file:\n" + QDir::toNativeSeparators(offered) + "\n\n"),
                 qPrintable(box));
        QCOMPARE(pumpLines(box), summary);
        QVERIFY2(box.contains("\nRighe rifiutate: 2\nriga 6: Codice: 445010804 è un numero, non un codice")
                     && box.endsWith("\nriga 8: Codice: 0445010760 è una pompa di serie: non si cambia."),
                 qPrintable(box));
        QCOMPARE(w.services.boxes[0].title, QString("Importa pompe"));
        QCOMPARE(w.services.boxes[0].icon, BoxIcon::Information);
        w.services.boxes.clear();
    }
    QStringList listed = kBuiltInCodes + QStringList{"0445010800", "0445010801", "0445010802"};
    // Every row that did not cancel added 0445010803 to the list.
    if (file != kOwnPumps)
        listed << "0445010803";
    QCOMPARE(w.list(), listed);
    // The pump shown stays, with the figures it has now.
    QCOMPARE(w.ui.cboCodice->currentText(), QString("0445010801"));
    // The angle of 0445010801 shows whether that pump took the file's 95 or kept its own 90.
    QCOMPARE(w.pumpLabels().at(3), file.contains("0445010801;30;40;95") ? QString("95°") : QString("90°"));
    // The next start finds the same.
    Window again(path());
    // The list a new start reads from the saved file equals the list shown now.
    QCOMPARE(again.list(), w.list());
    QVERIFY(again.services.boxes.empty());
}

void TestPumps::importDialogHasSpokenNamesAndAltKeys()
{
    QVERIFY(write(path(), kOwnPumps));
    const QString offered = dir_->filePath("da Mario.csv");
    QVERIFY(write(offered, kOffered));
    Window w(path());
    w.services.importFile = offered;
    Window::click(w.contextMenu(false), "I&mporta pompe…");
    QDialog *dialog = w.openDialog("dlgImporta");
    QVERIFY(dialog);
    const QStringList lists{"lstNuove", "lstConflitti", "lstRifiutate"};
    const QStringList names{"Pompe nuove", "Pompe già in catalogo con altri valori", "Righe rifiutate"};
    for (int i = 0; i < lists.size(); ++i) {
        auto *list = dialog->findChild<QTreeWidget *>(lists[i]);
        QVERIFY2(list, qPrintable(lists[i]));
        // Each list has a spoken name and a label with an '&' as its buddy; each of the four
        // buttons has a spoken name.
        QCOMPARE(QAccessible::queryAccessibleInterface(list)->text(QAccessible::Name), names[i]);
        bool labelled = false;
        for (QLabel *label : dialog->findChildren<QLabel *>())
            labelled = labelled || (label->buddy() == list && label->text().contains('&'));
        QVERIFY2(labelled, qPrintable(lists[i]));
    }
    for (const char *button : {"cmdTieniMie", "cmdPrendiFile", "cmdImporta", "cmdAnnulla"}) {
        auto *b = dialog->findChild<QPushButton *>(button);
        QVERIFY2(b, button);
        QVERIFY(!QAccessible::queryAccessibleInterface(b)->text(QAccessible::Name).isEmpty());
    }
    keys({"<Esc>"});
    QTRY_VERIFY(!w.dialog("dlgImporta"));
    QCOMPARE(contents(path()), kOwnPumps);
}

void TestPumps::importOfAFileCalcSaved_data()
{
    QTest::addColumn<QString>("saved");  // by LibreOffice Calc (tests/spreadsheet/calc-csv-import.sh)
    QTest::addColumn<QStringList>("added");
    QTest::addColumn<int>("refused");
    QTest::newRow("code column as Text, UTF-8")
        << ":/data/calc-testo-utf8.csv" << QStringList{"0445010800", "0445010801", "A2C1637670081"} << 0;
    // With the column type left to the spreadsheet, two codes lost their leading zero and are
    // refused. Only the code starting with letters gets through.
    QTest::newRow("code column as Calc guessed, Windows-1252")
        << ":/data/calc-standard-1252.csv" << QStringList{"A2C1637670081"} << 2;
    // As Excel saves "Testo Unicode" too: UTF-16 with its byte order mark,
    // the fields separated by tabs.
    QTest::newRow("Unicode text, UTF-16 and tabs")
        << ":/data/calc-unicode.txt" << QStringList{"0445010800", "0445010801", "A2C1637670081"} << 0;
}

void TestPumps::importOfAFileCalcSaved()
{
    QFETCH(QString, saved);
    QFETCH(QStringList, added);
    QFETCH(int, refused);
    const QString offered = dir_->filePath("pompe.csv");
    // The saved file is copied out of the resources into the temporary folder, since the import
    // reads a path on disk.
    QVERIFY(QFile::copy(saved, offered));
    Window w(path());
    w.services.importFile = offered;
    QTest::keyClick(w.contextMenu(true), Qt::Key_M);
    QDialog *dialog = w.openDialog("dlgImporta");
    QVERIFY(dialog);
    QCOMPARE(rows(dialog, "lstNuove").size(), added.size());
    const QStringList lines = rows(dialog, "lstRifiutate");
    QCOMPARE(lines.size(), refused);
    // Every line refused in these files must be refused for the lost leading zero, and for no
    // other reason.
    for (const QString &line : lines)
        QVERIFY2(line.contains("ha tolto lo zero iniziale"), qPrintable(line));
    keys({"<Enter>"});
    QTRY_VERIFY(!w.dialog("dlgImporta"));
    QCOMPARE(w.list(), kBuiltInCodes + added);
    QTRY_COMPARE(w.services.boxes.size(), std::size_t(1));
    QVERIFY2(w.services.boxes[0].text.contains(QString("\nPompe aggiunte: %1 (").arg(added.size())),
             qPrintable(w.services.boxes[0].text));
    w.choose("A2C1637670081");
    const QStringList labels = w.pumpLabels();
    // Only the minimum, maximum and angle are compared; the third figure is left out.
    QCOMPARE((QStringList{labels[0], labels[1], labels[3]}), (QStringList{"38,51", "50,5", "80°"}));
}

void TestPumps::importThatCannotBeMadeChangesNothing_data()
{
    // A kind starting with '/' links a system file, one starting with ':' copies a resource,
    // "pipe" makes a FIFO, "missing" writes nothing, and the other kinds write the offered bytes.
    QTest::addColumn<QString>("kind");  // or "/path": the file offered is a link to that file of the system
    QTest::addColumn<QByteArray>("offered");
    QTest::addColumn<QString>("box");  // how the message starts; empty: none
    QTest::newRow("cancelled") << "cancelled" << kOffered << QString();
    QTest::newRow("no such file") << "missing" << QByteArray()
                                  << "Il file non può essere importato:\nFILE\n(il file non esiste)\n\n"
                                     "Il catalogo non è cambiato.";
#ifdef Q_OS_LINUX
    // Files the system itself refuses, even to root: the message gives its cause.
    QTest::newRow("a file the system will not open") << "/sys/bus/pci/rescan" << QByteArray()
                                                     << "Il file non può essere importato:\nFILE\n(accesso negato)\n\n"
                                                        "Il catalogo non è cambiato.";
    QTest::newRow("a file the system cannot read")
        << "/proc/self/mem" << QByteArray()
        << "Il file non può essere importato:\nFILE\n"
           "(la cartella non è raggiungibile)\n\nIl catalogo non è cambiato.";
#endif
    // Told at once, never waited for: a pipe that nothing writes to, a
    // device that never ends, a spreadsheet that was not saved as CSV.
#ifndef Q_OS_WIN
    const QString notText = "Il file non può essere importato:\nFILE\n(non è un file di testo: ";
    // On Unix these must be refused at once, without reading from a pipe nothing writes to or from
    // a device that never ends.
    QTest::newRow("a pipe") << "pipe" << QByteArray() << notText + "è una pipe o un dispositivo)\n\n";
    QTest::newRow("a device") << "/dev/zero" << QByteArray() << notText + "è una pipe o un dispositivo)\n\n";
#endif
    QTest::newRow("a spreadsheet saved as .ods")
        << ":/data/calc-foglio.ods" << QByteArray()
        << "Il file non può essere importato:\nFILE\n(non è un file di testo: è un file compresso, come un foglio "
           "di calcolo .ods o .xlsx)\n\nNel foglio di calcolo salvarlo con «Salva con nome» come testo CSV, "
           "con il punto e virgola come separatore.\n\nIl catalogo non è cambiato.";
    // Every figure of the file written by a spreadsheet set to English: one
    // message, with the fix, instead of every line refused.
    QTest::newRow("figures with a decimal point")
        << ":/data/calc-inglese.csv" << QByteArray()
        << "Il file non può essere importato:\nFILE\n(i numeri hanno il punto decimale, come 37.35: Rotamet li "
           "legge con la virgola, come 37,35)\n\n";
    // "file" with no bytes gives an empty file, which is reported as holding no pumps.
    QTest::newRow("an empty file") << "file" << QByteArray() << "Il file non contiene pompe:\nFILE";
    // A file whose only line is refused shows the dialog with nothing to import and ends with no
    // box.
    QTest::newRow("lines refused only, Enter") << "file" << kHeader + "445010804;34;44;94\n" << QString();
    QTest::newRow("another copy of the program changes the pumps")
        << "locked" << kOffered << "Il file delle pompe è in uso da un'altra copia di Rotamet:";
}

void TestPumps::importThatCannotBeMadeChangesNothing()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, offered);
    QFETCH(QString, box);
    QVERIFY(write(path(), kOwnPumps));
    const QString file = dir_->filePath("da Mario.csv");
    // FILE in the expected text becomes the native path of the offered file.
    box.replace("FILE", QDir::toNativeSeparators(file));
    if (kind.startsWith('/')) {
        // The row is skipped on a system that lacks that file.
        if (!QFileInfo::exists(kind))
            QSKIP("this system has no such file");
        // The offered file is a symbolic link, so the import meets the system file under an
        // ordinary name.
        QVERIFY(QFile::link(kind, file));
    } else if (kind.startsWith(':')) {
        QVERIFY(QFile::copy(kind, file));
    } else if (kind == "pipe") {
#ifndef Q_OS_WIN
        // A named pipe with owner-only access, which nothing ever opens for writing.
        QVERIFY(::mkfifo(QFile::encodeName(file).constData(), 0600) == 0);
#endif
    } else if (kind != "missing") {
        QVERIFY(write(file, offered));
    }
    // Held only in the locked row; the other rows leave the pump file free.
    QLockFile otherCopy(path() + ".lock");
    if (kind == "locked")
        QVERIFY(otherCopy.tryLock(0));
    Window w(path());
    const QStringList before = windowTexts(w.form);
    // The cancelled row sets no import file, and the test treats that as a cancelled file dialog.
    if (kind != "cancelled")
        w.services.importFile = file;
    QTest::keyClick(w.contextMenu(true), Qt::Key_M);
    QCOMPARE(w.services.importDialogs, 1);
    // The dialog opens only for a file with readable content or when the pump file is locked.
    // Every other row is stopped before the dialog.
    if ((kind == "file" && !offered.isEmpty()) || kind == "locked") {
        QDialog *dialog = w.openDialog("dlgImporta");
        QVERIFY(dialog);
        // Enter tries to import; in both cases the dialog must stay open.
        keys({"<Enter>"});
        // Nothing imported, and the dialog is still there, its choices too.
        QVERIFY(dialog->isVisible());
        if (kind == "locked")  // the refusal is the dialog's box, not the window's
            QCOMPARE(w.services.boxes.at(0).owner.data(), dialog);
        if (kind == "file") {
            // With only refused lines, the import button is disabled and a label says there is
            // nothing to import.
            QVERIFY(!dialog->findChild<QPushButton *>("cmdImporta")->isEnabled());
            QVERIFY(dialog->findChild<QLabel *>("lblNiente"));
        }
        keys({"<Esc>"});
        QTRY_VERIFY(!w.dialog("dlgImporta"));
    }
    // One box when the row expects a message, none otherwise.
    QCOMPARE(w.services.boxes.size(), std::size_t(box.isEmpty() ? 0 : 1));
    QTRY_VERIFY(!w.form.findChild<QMenu *>("qt_edit_menu"));  // the menu closed goes a moment later
    if (!box.isEmpty())
        QVERIFY2(w.services.boxes[0].text.startsWith(box), qPrintable(w.services.boxes[0].text));
    // The window's texts and the pump file are the same as before the import.
    QCOMPARE(textDifferences(windowTexts(w.form), before), QString());
    QCOMPARE(contents(path()), kOwnPumps);
}

// Exported on one PC, imported on another that has pumps of its own, one of
// them with the same code: it arrives with its figures, the conflict asked.
void TestPumps::pumpsTravelFromOnePcToAnother()
{
    // The folder of the export target must exist, since an export into a missing folder is
    // refused.
    const QString usb = dir_->filePath("chiavetta/pompe-rotamet.csv");
    QVERIFY(QDir().mkpath(QFileInfo(usb).absolutePath()));
    const QString first = dir_->filePath("banco 1/pompe.csv");
    QVERIFY(write(first, kHeader + "0445010800;37,35;46,95;110\nA2C1637670081;38,51;50,5;80\n"));
    {
        // The first bench exports its two pumps and is destroyed before the second bench starts,
        // so they share only the exported file.
        Window bench1(first);
        bench1.services.exportFile = usb;
        QTest::keyClick(bench1.contextMenu(true), Qt::Key_E);
        QTRY_COMPARE(bench1.services.boxes.size(), std::size_t(1));
    }
    // The second bench has its own 0445010800 with other figures, which must show up as a
    // conflict, and a pump the first bench lacks.
    QVERIFY(write(path(), kHeader + "0445010800;30;40;90\n0445010900;31;41;91\n"));
    Window bench2(path());
    bench2.services.importFile = usb;
    QTest::keyClick(bench2.contextMenu(true), Qt::Key_M);
    QDialog *dialog = bench2.openDialog("dlgImporta");
    QVERIFY(dialog);
    QCOMPARE(rows(dialog, "lstNuove"), QStringList{"A2C1637670081 | 38,51 – 50,5 mm, 80°"});
    QCOMPARE(rows(dialog, "lstConflitti"), QStringList{"0445010800 | 30 – 40 mm, 90° | 37,35 – 46,95 mm, 110°"});
    // Alt+A moves to the conflicts list and Space switches its only row to the file's figures
    // before Enter imports.
    keys({"<Alt+A>", "<Space>", "<Enter>"});
    QTRY_VERIFY(!bench2.dialog("dlgImporta"));
    // The conflicting code keeps its line with the file's figures, the second bench's own pump
    // stays, and the new pump comes last.
    QCOMPARE(contents(path()),
             kHeader + "0445010800;37,35;46,95;110\n0445010900;31;41;91\nA2C1637670081;38,51;50,5;80\n");
    bench2.choose("0445010800");
    // The shown figures are now those exported by the first bench.
    QCOMPARE(bench2.pumpLabels(), (QStringList{"37,35", "46,95", "4,80", "110°"}));
}

ROTAMET_TEST_MAIN(TestPumps)
#include "tst_pumps.moc"
