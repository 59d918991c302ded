// The window as it opens: design, start-up, pump catalogue, lifts selector,
// and the places where Qt's events differ from the window's own.
#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include "form/design.h"
#include "support/calculationruns.h"
#include "support/controls.h"
#include "support/recordingservices.h"
#include "support/testmain.h"
#include "window/frmmain.h"
#include "window/mainform.h"
#include "window/textbox.h"
#include "window/screenfit.h"
#include "window/windowplacement.h"

using namespace rotamet;

namespace {

// Members are built in declaration order, so the form gets its services before it exists, and the
// run counter and control lookup attach to a finished form. load() is called in the body, after
// all four exist, so any calculation runs during loading are already counted.
struct Window {
    RecordingServices services;
    FrmMain form{services};
    CalculationRuns calculationRuns{form};
    Controls ui{form};
    Window() { form.load(); }
};

// Builds a fresh Controls view on each call and reads lblValori[i]; callers use i from 0 to 14,
// the range startUp checks.
QString caption(const FrmMain &f, int i) { return Controls(f).lblValori[i]->text(); }

// WindowText is the role a label or radio button draws its text with, so this is the text colour
// the user sees.
QColor fore(QWidget *w) { return w->palette().color(QPalette::WindowText); }

// The family that a face of the design resolves to: on Windows the face
// itself; on Linux its metric twin, which fontconfig chooses in its place.
QString chosenFamily(const QString &face)
{
#ifdef Q_OS_WIN
    return face;
#else
    // Any face other than these two is expected to resolve to itself on Linux too.
    return face == "Calibri" ? QString("Carlito") : face == "Arial" ? QString("Liberation Sans") : face;
#endif
}

}  // namespace

// Each private slot is one test; a slot ending in _data supplies the rows for the test of the same
// name, which reads them with QFETCH.
class TestWindow : public QObject {
    Q_OBJECT
private slots:
    void everyDesignControlIsBuiltWhereTheDesignPutsIt();
    void designTwipsBecomePixels_data();
    void designTwipsBecomePixels();
    void designSpotChecks();
    void tabOrderFollowsTheDesign();
    void startUp();
    void startUpRunsTheCalculationTwiceFirstWithoutOption();
    void startUpPlacesTheWindow_data();
    void startUpPlacesTheWindow();
    void placementCentresTheOuterFrame_data();
    void placementCentresTheOuterFrame();
    void anotherWindowIsKeptWithinTheAvailableArea_data();
    void anotherWindowIsKeptWithinTheAvailableArea();
    void shownWindowIsPlacedByItsFrame();
    void aFixedSizeWindowOffersNoMaximise();
    void tabEntersTheLiftsGroupOnTheChosenOption();
    void screenReaderNames_data();
    void screenReaderNames();
    void everyControlHasASpokenName();
    void screenReaderDoesNotFindTheHiddenStrip();
    void stepButtonsShowTheirDirection();
    void pumpCatalogue_data();
    void pumpCatalogue();
    void choosingFromTheListAsAUserRunsTheHandlerOnce();
    void choosingTheSameCodeAgainRunsItAgain();
    void typingInTheComboSelectsNothing();
    void unknownCodeKeepsTheGeometry();
    void liftsSelector_data();
    void liftsSelector();
    void optionSetByCodeRaisesOneClick();
    void speedWrittenWithTheSameTextRunsNothing();
    void closingEndsTheProgram();
};

// Every control the design lists must exist as a child of the form, found by object name, and sit
// where the design puts it.
void TestWindow::everyDesignControlIsBuiltWhereTheDesignPutsIt()
{
    Window w;
    for (const design::Control &c : design::controls()) {
        // An element of a control array is named with its index, e.g. lblValori at index 5 becomes
        // "lblValori_5"; a negative index marks a single control, found by its bare name.
        const QString name = c.index >= 0 ? QString("%1_%2").arg(c.name).arg(c.index) : QString(c.name);
        auto *widget = w.form.findChild<QWidget *>(name);
        QVERIFY2(widget, qPrintable(name));
        // Lines and Shape2 only have to exist; their geometry is left out of the edge check.
        if (c.kind == design::Kind::Line || qstrcmp(c.name, "Shape2") == 0)
            continue;
        // Each edge within half a pixel (7.5 twips) of the design's.
        const QRect g = widget->geometry();
        for (const auto &[pixels, twips] :
             {std::pair{g.x(), c.left}, {g.y(), c.top}, {g.width(), c.width}, {g.height(), c.height}})
            QVERIFY2(std::abs(2 * (15 * pixels - twips)) <= 15, qPrintable(name));
        // Buttons are left out because screenReaderNames expects their tooltip to be empty.
        // lblValori from 7 on are left out because the calculation rewrites their tooltips, as
        // startUp and liftsSelector show.
        if (c.toolTip && c.kind != design::Kind::Button && !(qstrcmp(c.name, "lblValori") == 0 && c.index >= 7))
            QCOMPARE(widget->toolTip(), QString::fromUtf8(c.toolTip));
    }
}

// Each row's name carries the design's left, top, width and height in twips; the expected
// rectangle divides each by 15.
void TestWindow::designTwipsBecomePixels_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QRect>("pixels");
    // 15 twips to the pixel; a part of a pixel goes to the nearest.
    QTest::newRow("fraMain: 240, 120, 9375 x 6255") << "fraMain" << QRect(16, 8, 625, 417);
    // 270/15 = 18 gives the button's 18 px height.
    QTest::newRow("cmdAngUp: 7200, 3300, 375 x 270") << "cmdAngUp" << QRect(480, 220, 25, 18);
    // 320/15 = 21.33, which rounds to 21.
    QTest::newRow("optAlzataGiro(0): 360, 3720, 1695 x 320") << "optAlzataGiro_0" << QRect(24, 248, 113, 21);
    // 590/15 = 39.33 rounds to 39; 1935/15 = 129 exactly.
    QTest::newRow("lblEtichetta(9): 4320, 3270, 1935 x 590") << "lblEtichetta_9" << QRect(288, 218, 129, 39);
    // Twips are counted from Frame1's corner, not the form's, and geometry() is relative to the
    // parent too, so 2880/15 = 192 and 1440/15 = 96 apply within Frame1.
    QTest::newRow("lblComando(2) in Frame1: 2880, 1440, 930 x 255") << "lblComando_2" << QRect(192, 96, 62, 17);
}

// geometry() is in the parent's coordinates, so a control nested in a frame is compared to its
// position inside that frame.
void TestWindow::designTwipsBecomePixels()
{
    QFETCH(QString, control);
    QFETCH(QRect, pixels);
    Window w;
    auto *widget = w.form.findChild<QWidget *>(control);
    QVERIFY(widget);
    QCOMPARE(widget->geometry(), pixels);
}

void TestWindow::designSpotChecks()
{
    Window w;
    FrmMain &f = w.form;
    const Controls &ui = w.ui;
    QCOMPARE(f.objectName(), QString("frmMain"));
    // 658 x 441 is the client area only; the placement tests add the window frame to this size.
    QCOMPARE(f.size(), QSize(658, 441));
    QCOMPARE(ui.txtGiriMinuto->geometry(), QRect(160, 92, 72, 30));
    // mapTo adds the offset (16, 8) of the parent frame, the fraMain position: 160 + 16 = 176 and
    // 92 + 8 = 100.
    QCOMPARE(ui.txtGiriMinuto->mapTo(&f, QPoint(0, 0)), QPoint(176, 100));
    QCOMPARE(ui.txtGiriMinuto->palette().color(QPalette::Text), QColor(255, 0, 0));
    QVERIFY(ui.txtGiriMinuto->font().bold());
    QCOMPARE(ui.txtGiriMinuto->font().pixelSize(), 19);
    // Masking drops the vertical alignment bits, so only the horizontal centring is compared.
    QCOMPARE(ui.txtGiriMinuto->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    QCOMPARE(ui.lblValori[5]->objectName(), QString("lblValori_5"));
    QCOMPARE(fore(ui.lblValori[5]), QColor(0, 0, 128));
    QCOMPARE(fore(ui.lblValori[6]), QColor(192, 0, 0));
    QCOMPARE(fore(ui.lblValori[2]), QColor(192, 0, 192));
    QCOMPARE(fore(ui.lblEtichetta[4]), QColor(0, 128, 0));
    QCOMPARE(ui.lblValori[5]->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    // font() keeps the family the design asks for, while QFontInfo reports the family actually
    // matched, which chosenFamily predicts for each platform.
    QCOMPARE(ui.txtAngolo->font().family(), QString("Calibri"));
    QCOMPARE(QFontInfo(ui.txtAngolo->font()).family(), chosenFamily("Calibri"));
    QCOMPARE(QFontInfo(ui.lblValori[0]->font()).family(), chosenFamily("Arial"));
    // The array has no element 10, and Controls gives a null pointer for that slot.
    QCOMPARE(ui.lblEtichetta[10], nullptr);
    QVERIFY(ui.lblEtichetta[9]->wordWrap());
    QCOMPARE(ui.txtAngolo->typedLengthLimit(), 6);
    QCOMPARE(ui.txtMillimetri->typedLengthLimit(), 5);
    QCOMPARE(ui.cmdCalcola->text(), QString("calcola"));
    QCOMPARE(ui.cmdStampa->text(), QString("stampa"));
    // The step buttons show an icon instead of text; stepButtonsShowTheirDirection checks which
    // way each icon points.
    QVERIFY(ui.cmdAngUp->text().isEmpty());
    // The strip lies below the visible client area.
    QCOMPARE(ui.Frame1->geometry(), QRect(16, 440, 577, 137));
    QCOMPARE(ui.lblComando[0]->text(), QString("700 µs"));
    QCOMPARE(ui.lblComando[0]->palette().color(QPalette::Window), QColor(255, 255, 255));
    // A shape's fill colour is read from whatever background role the widget uses, not from a
    // fixed role.
    QCOMPARE(ui.Shape[1]->palette().color(ui.Shape[1]->backgroundRole()), QColor(255, 0, 0));
    // Lines skip the geometry check but must still be built as widgets.
    QVERIFY(f.findChild<QWidget *>("Line5"));
}

void TestWindow::tabOrderFollowsTheDesign()
{
    Window w;
    FrmMain &f = w.form;
    const Controls &ui = w.ui;
    // These 16 controls are also the count that everyControlHasASpokenName expects to be named.
    const QList<QWidget *> expected{ui.cboCodice,        ui.txtGiriMinuto, ui.optAlzataGiro[0], ui.optAlzataGiro[1],
                                    ui.optAlzataGiro[2], ui.txtAngolo,     ui.cmdAngUp,         ui.cmdAngDown,
                                    ui.txtMillisecondi,  ui.cmdMSUp,       ui.cmdMSDown,        ui.txtMillimetri,
                                    ui.cmdMMUp,          ui.cmdMMDown,     ui.cmdCalcola,       ui.cmdStampa};
    for (int i = 1; i < expected.size(); ++i) {
        // nextInFocusChain also passes through widgets that never take focus, such as labels, so
        // the next step skips those.
        QWidget *next = expected[i - 1]->nextInFocusChain();
        // The combo box's own line edit sits between it and the next control.
        while (next && next->focusPolicy() == Qt::NoFocus)
            next = next->nextInFocusChain();
        // The line edit takes focus itself, so the NoFocus skip leaves it in place; it is
        // recognised by its parent instead.
        if (next && next->parentWidget() == ui.cboCodice)
            next = next->nextInFocusChain();
        QCOMPARE(next, expected[i]);
    }
    // The window opens with the focus in the pump list.
    QVERIFY(QTest::qWaitForWindowActive(&f));
    QVERIFY(ui.cboCodice->hasFocus());
}

void TestWindow::startUp()
{
    Window w;
    FrmMain &f = w.form;
    const Controls &ui = w.ui;
    QCOMPARE(f.windowTitle(), QString("Rotamet - 09/12/2023"));
    // Exactly four codes, in this order, with the first one chosen.
    QCOMPARE(ui.cboCodice->count(), 4);
    const QStringList codes{"0445010760", "0445010790", "0445010799", "A2C1637670080"};
    for (int i = 0; i < 4; ++i)
        QCOMPARE(ui.cboCodice->itemText(i), codes[i]);
    QCOMPARE(ui.cboCodice->currentText(), QString("0445010760"));
    // Option 1 is chosen at start-up and drawn in green (0, 128, 0); the other two stay black.
    QVERIFY(ui.optAlzataGiro[1]->isChecked());
    QCOMPARE(fore(ui.optAlzataGiro[0]), QColor(Qt::black));
    QCOMPARE(fore(ui.optAlzataGiro[1]), QColor(0, 128, 0));
    QCOMPARE(fore(ui.optAlzataGiro[2]), QColor(Qt::black));
    QCOMPARE(ui.lblEtichetta[4]->text(), QString("Salita e discesa [180°]"));
    QCOMPARE(ui.cmdStampa->toolTip(), QString("Stampa su: Stampante di prova LPT1:"));

    // Figures use a comma as the decimal mark. They agree with a speed of 1000: 1000/60 = 16,67 at
    // index 0, 60000/1000 = 60,00 at index 2, half of 60 gives "ms 30,00" for the two lifts per
    // turn, and a quarter gives "ms 15,00" for 90°.
    const QStringList figures{"16,67",    "0,060",    "60,00",   "37,35", "46,95",    "4,80",  "110°",   "ms 30,00",
                              "ms 15,00", "mm 0,305", "ms 1,17", "6,0°",  "mm 0,262", "9,17°", "ms 1,53"};
    // Covers lblValori 0 to 14; the array must hold at least 15 labels.
    for (int i = 0; i < 15; ++i)
        QCOMPARE(caption(f, i), figures[i]);
    QCOMPARE(ui.txtAngolo->text(), QString("7,0°"));
    // The tooltip carries the angle as the field shows it, "7,0°", so it changes whenever the
    // angle does.
    QCOMPARE(ui.lblValori[9]->toolTip(),
             QString("Millimetri di escursione del pompante con 7,0° di comando elettrico"));
    QCOMPARE(ui.lblValori[13]->toolTip(), QString("Angolo di rotazione corrispondente a 0,40 di corsa del pompante"));
    // The caption shows the value at full precision, 827,777777777778.
    QCOMPARE(ui.lblComando[1]->text(), QString("827,777777777778 µs"));
    // QCOMPARE on floats compares fuzzily, so 827.7778f matches the stored width in twips; 827.78
    // / 15 = 55.19 gives the 55 px width checked next.
    QCOMPARE(ui.Shape[2]->property("widthTwips").toFloat(), 827.7778f);
    QCOMPARE(ui.Shape[2]->width(), 55);
    QCOMPARE(ui.Shape[3]->backgroundRole(), QPalette::Button);
    // Start-up must finish without recording a single message box.
    QVERIFY(w.services.boxes.empty());
}

// Form_Load is called directly, unlike Window, which calls load(): it runs the calculation twice,
// raises no message and leaves the window hidden.
void TestWindow::startUpRunsTheCalculationTwiceFirstWithoutOption()
{
    RecordingServices services;
    FrmMain form(services);
    const CalculationRuns runs(form);
    form.Form_Load();
    QCOMPARE(runs(), 2);
    QVERIFY(services.boxes.empty());
    QVERIFY(!form.isVisible());

    // The first run alone: no option yet, so the rise-and-fall time is unset.
    RecordingServices s2;
    FrmMain fresh(s2);
    const CalculationRuns freshRuns(fresh);
    Controls(fresh).cboCodice->addItem("0445010760");
    QCOMPARE(freshRuns(), 0);  // adding the first item raises no click
    // Setting the list index raises the click that adding the item did not, and so runs the
    // calculation once.
    fresh.form().setListIndex(0);
    QCOMPARE(freshRuns(), 1);
    QCOMPARE(caption(fresh, 7), QString("ms "));
    // The milliseconds per turn are already filled in on the first run; only the rise-and-fall
    // figure waits for an option.
    QCOMPARE(caption(fresh, 2), QString("60,00"));
    QVERIFY(s2.boxes.empty());
}

void TestWindow::startUpPlacesTheWindow_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QPoint>("topLeft");
    // Horizontal: (1024 − 658)/2 = 183. Vertical: the free height is split one third above, (768 −
    // 441)/3 = 109.
    QTest::newRow("1024x768") << QSize(1024, 768) << QPoint(183, 109);
    // (800 − 658)/2 = 71 and (600 − 441)/3 = 53.
    QTest::newRow("800x600") << QSize(800, 600) << QPoint(71, 53);
    // The same rule gives negative spots: (600 − 658)/2 = −29 and (400 − 441)/3 = −13.67, rounded
    // to −14.
    QTest::newRow("smaller than the window") << QSize(600, 400) << QPoint(-29, -14);
}

void TestWindow::startUpPlacesTheWindow()
{
    QFETCH(QSize, screen);
    QFETCH(QPoint, topLeft);
    RecordingServices services;
    // The screen size is taken from the services, so a test can pose any screen without a real
    // display.
    services.screen = screen;
    FrmMain form(services);
    form.Form_Load();
    QCOMPARE(form.pos(), topLeft);
}

void TestWindow::placementCentresTheOuterFrame_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QMargins>("frame");
    QTest::addColumn<QPoint>("frameTopLeft");
    QTest::newRow("no frame") << QSize(1024, 768) << QMargins() << QPoint(183, 109);
    // 4 px borders and a 24 px title bar: 666 x 469 outside.
    QTest::newRow("title bar and borders") << QSize(1024, 768) << QMargins(4, 24, 4, 4) << QPoint(179, 100);
    // Outside 678 x 481: (1920 − 678)/2 = 621, and (1080 − 481)/3 = 199.67 rounds to 200.
    QTest::newRow("1920x1080, thick frame") << QSize(1920, 1080) << QMargins(10, 30, 10, 10) << QPoint(621, 200);
    // (600 − 666)/2 = −33 and (400 − 469)/3 = −23: the frame is centred even when part of it is
    // off the screen.
    QTest::newRow("frame larger than the screen") << QSize(600, 400) << QMargins(4, 24, 4, 4) << QPoint(-33, -23);
}

void TestWindow::placementCentresTheOuterFrame()
{
    QFETCH(QSize, screen);
    QFETCH(QMargins, frame);
    QFETCH(QPoint, frameTopLeft);
    // grownBy adds the margins on both sides: 658 + 4 + 4 = 666 wide and 441 + 24 + 4 = 469 high.
    const QSize outer = QSize(658, 441).grownBy(frame);
    QCOMPARE(WindowPlacement::placement(screen, outer), frameTopLeft);
}

// The rule for every other window: on a 1093x574 area below a 40 px panel
// (1366x768 at 125 %), with a 24 px title bar and 4 px borders.
void TestWindow::anotherWindowIsKeptWithinTheAvailableArea_data()
{
    QTest::addColumn<QRect>("client");
    QTest::addColumn<QSize>("minimum");
    QTest::addColumn<QRect>("fitted");
    // Outside, 96..504 across and 176..404 down, already lies within the area, so nothing moves.
    QTest::newRow("within: as it is") << QRect(100, 100, 400, 300) << QSize() << QRect(100, 100, 400, 300);
    // With the frame on, the top is at 20 − 24 = −4, above the area's top of 40, so the client
    // moves to 40 + 24 = 64. The outer height of 640 + 28 = 668 exceeds 574, so the client shrinks
    // to 574 − 28 = 546.
    QTest::newRow("help 900x640: lower, title bar below the panel")
        << QRect(96, 20, 900, 640) << QSize() << QRect(96, 64, 900, 546);
    // The frame's right edge would be at 900 + 400 + 4 = 1304; it is pulled back to 1093, which
    // puts the client at 1093 − 4 − 400 = 689.
    QTest::newRow("beyond the right edge: moved in") << QRect(900, 100, 400, 300) << QSize()
                                                     << QRect(689, 100, 400, 300);
    QTest::newRow("above the area: moved down") << QRect(100, -50, 400, 300) << QSize() << QRect(100, 64, 400, 300);
    // Even at the minimum of 650 the outer height, 678, exceeds 574, so the top is pinned at 64 to
    // keep the title bar reachable and the bottom is left to overflow; x stays at 300 because the
    // right edge, 704, fits.
    QTest::newRow("a minimum larger than the area: title bar and left edge shown")
        << QRect(300, 200, 400, 700) << QSize(400, 650) << QRect(300, 64, 400, 650);
}

void TestWindow::anotherWindowIsKeptWithinTheAvailableArea()
{
    QFETCH(QRect, client);
    QFETCH(QSize, minimum);
    QFETCH(QRect, fitted);
    // The area starts at y 40 and ends at x 1093 and y 614; frames are measured against these
    // edges.
    const QRect available(0, 40, 1093, 574);
    QCOMPARE(fittedGeometry(client, QMargins(4, 24, 4, 4), available, minimum), fitted);
}

// Qt's offscreen platform gives a shown window a frame of 2 px on each side.
void TestWindow::shownWindowIsPlacedByItsFrame()
{
    Window w;
    // Until the window is exposed, the platform has not yet reported a frame.
    QVERIFY(QTest::qWaitForWindowExposed(&w.form));
    // The frame arrives after showing; until then frameGeometry equals the client size and the
    // placement check would use the wrong size.
    QTRY_VERIFY(w.form.frameGeometry().size() != w.form.size());
    const QRect frame = w.form.frameGeometry();
    // Placement is worked out for a 1024x768 screen and the frame's real size: with 2 px sides
    // that is 662 x 445, giving (1024 − 662)/2 = 181 and (768 − 445)/3 = 107.67, rounded to 108.
    QTRY_COMPARE(w.form.frameGeometry().topLeft(), WindowPlacement::placement(QSize(1024, 768), frame.size()));
    // Adding the frame must not shrink the client area.
    QCOMPARE(w.form.size(), QSize(658, 441));

    // Once placed, the window stays where the user moves it, also once the
    // window system has reported the move.
    QSignalSpy reported(w.form.windowHandle(), &QWindow::xChanged);
    // QWidget::move places the frame's top-left corner, so the client ends up 2 px further in.
    w.form.move(10, 20);
    const int x = w.form.geometry().x();
    // The report carries the client x, so the spy waits for that value rather than for 10.
    QTRY_VERIFY(reported.contains(QVariantList{x}));
    QCOMPARE(w.form.frameGeometry().topLeft(), QPoint(10, 20));
}

void TestWindow::aFixedSizeWindowOffersNoMaximise()
{
    Window w;
    const Qt::WindowFlags flags = w.form.windowFlags();
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(!(flags & Qt::WindowFullscreenButtonHint));
    QVERIFY(flags & Qt::WindowMinimizeButtonHint);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(flags & Qt::WindowTitleHint);
    // Equal minimum and maximum sizes fix the size, which agrees with leaving out the maximise and
    // full-screen buttons.
    QCOMPARE(w.form.minimumSize(), w.form.maximumSize());
}

void TestWindow::tabEntersTheLiftsGroupOnTheChosenOption()
{
    Window w;
    FrmMain &f = w.form;
    const Controls &ui = w.ui;
    QVERIFY(QTest::qWaitForWindowActive(&f));
    ui.txtGiriMinuto->setFocus();
    // Option 0 comes before option 1 in the tab order, yet Tab lands on option 1 because it is the
    // checked one.
    QTest::keyClick(ui.txtGiriMinuto, Qt::Key_Tab);
    QVERIFY(ui.optAlzataGiro[1]->hasFocus());

    // Space on the chosen option changes nothing.
    QTest::keyClick(ui.optAlzataGiro[1], Qt::Key_Space);
    QVERIFY(ui.optAlzataGiro[1]->isChecked());
    QCOMPARE(caption(f, 7), QString("ms 30,00"));

    // An arrow chooses the next option; Tab leaves the group.
    QTest::keyClick(ui.optAlzataGiro[1], Qt::Key_Down);
    QVERIFY(ui.optAlzataGiro[2]->isChecked());
    QVERIFY(ui.optAlzataGiro[2]->hasFocus());
    QCOMPARE(caption(f, 7), QString("ms 20,00"));
    // Tab leaves the group at once instead of visiting the rest of its options.
    QTest::keyClick(ui.optAlzataGiro[2], Qt::Key_Tab);
    QVERIFY(ui.txtAngolo->hasFocus());

    // Back into the group, on the option now chosen.
    QTest::keyClick(ui.txtAngolo, Qt::Key_Backtab, Qt::ShiftModifier);
    QVERIFY(ui.optAlzataGiro[2]->hasFocus());

    // An option chosen with the mouse is the one Tab reaches next time.
    QTest::mouseClick(ui.optAlzataGiro[0], Qt::LeftButton);
    ui.txtGiriMinuto->setFocus();
    QTest::keyClick(ui.txtGiriMinuto, Qt::Key_Tab);
    QVERIFY(ui.optAlzataGiro[0]->hasFocus());
    QTest::keyClick(ui.optAlzataGiro[0], Qt::Key_Tab);
    QVERIFY(ui.txtAngolo->hasFocus());
}

namespace {
// Every accessible object below `iface`, as a screen reader walks the tree.
void walk(QAccessibleInterface *iface, QList<QAccessibleInterface *> &out)
{
    // Depth-first, each child is listed before its own children; a null child and everything below
    // it are left out.
    for (int i = 0; i < iface->childCount(); ++i) {
        QAccessibleInterface *child = iface->child(i);
        if (!child)
            continue;
        out << child;
        walk(child, out);
    }
}

QList<QAccessibleInterface *> accessibleTree(QWidget *window)
{
    QList<QAccessibleInterface *> out;
    // Only the descendants are listed, not the window's own interface.
    walk(QAccessible::queryAccessibleInterface(window), out);
    return out;
}

// A plain search over the whole tree; nullptr means the object cannot be reached by walking it.
QAccessibleInterface *foundByScreenReader(QWidget *window, QObject *object)
{
    for (QAccessibleInterface *iface : accessibleTree(window)) {
        if (iface->object() == object)
            return iface;
    }
    return nullptr;
}
}  // namespace

void TestWindow::screenReaderNames_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    // Buttons and options have no tooltip, so their description is expected to be empty.
    QTest::addColumn<QString>("description");  // the tooltip, as designed
    QTest::newRow("cmdAngUp") << "cmdAngUp"
                              << "Aumenta angolo" << QString();
    QTest::newRow("cmdAngDown") << "cmdAngDown"
                                << "Diminuisci angolo" << QString();
    QTest::newRow("cmdMSUp") << "cmdMSUp"
                             << "Aumenta millisecondi" << QString();
    QTest::newRow("cmdMSDown") << "cmdMSDown"
                               << "Diminuisci millisecondi" << QString();
    QTest::newRow("cmdMMUp") << "cmdMMUp"
                             << "Aumenta millimetri" << QString();
    QTest::newRow("cmdMMDown") << "cmdMMDown"
                               << "Diminuisci millimetri" << QString();
    QTest::newRow("txtGiriMinuto") << "txtGiriMinuto"
                                   << "Giri al minuto"
                                   << "Giri al minuto";
    QTest::newRow("txtAngolo") << "txtAngolo"
                               << "Angolo di comando"
                               << "Comando elettrico in millisecondi";
    QTest::newRow("txtMillisecondi") << "txtMillisecondi"
                                     << "Millisecondi di comando elettr."
                                     << "Comando elettrico in millisecondi";
    QTest::newRow("txtMillimetri") << "txtMillimetri"
                                   << "Millimetri di corsa pompante"
                                   << "Millmetri di corsa del pompante";
    QTest::newRow("cboCodice") << "cboCodice"
                               << "Codice pompa"
                               << "Codice pompa CP4";
    QTest::newRow("cmdCalcola") << "cmdCalcola"
                                << "calcola" << QString();
    QTest::newRow("optAlzataGiro_1") << "optAlzataGiro_1"
                                     << "2 alzate/giro" << QString();
}

// Each named control must be reachable in the tree, not just have an interface of its own.
void TestWindow::screenReaderNames()
{
    QFETCH(QString, control);
    QFETCH(QString, name);
    QFETCH(QString, description);
    Window w;
    QWidget *widget = w.form.findChild<QWidget *>(control);
    QVERIFY(widget);
    QAccessibleInterface *iface = foundByScreenReader(&w.form, widget);
    QVERIFY(iface);
    // Qt names a combo box by its text on Linux, on other systems by its
    // name; its text field carries the name everywhere.
    if (widget == w.ui.cboCodice) {
        // On the combo box the name is checked on the widget itself, the Value is its current code
        // and the Description its tooltip; the spoken name is then read from its line edit.
        QCOMPARE(widget->accessibleName(), name);
        QCOMPARE(iface->text(QAccessible::Value), QString("0445010760"));
        QCOMPARE(iface->text(QAccessible::Description), description);
        iface = foundByScreenReader(&w.form, w.ui.cboCodice->lineEdit());
        QVERIFY(iface);
        QCOMPARE(iface->text(QAccessible::Name), name);
        return;
    }
    QCOMPARE(iface->text(QAccessible::Name), name);
    QCOMPARE(iface->text(QAccessible::Description), description);
    // The description equals the tooltip, so a control's tooltip is what a screen reader gives as
    // its description.
    QCOMPARE(widget->toolTip(), description);
}

// Whatever the user can reach with Tab is named, and a field bears the
// caption of the label beside it.
void TestWindow::everyControlHasASpokenName()
{
    Window w;
    FrmMain &f = w.form;
    const Controls &ui = w.ui;
    int named = 0;
    for (QAccessibleInterface *iface : accessibleTree(&f)) {
        auto *widget = qobject_cast<QWidget *>(iface->object());
        // Skipped: objects that are not widgets, widgets of other windows such as the combo's
        // popup list, widgets that never take focus, and the combo's line edit, whose name
        // screenReaderNames checks.
        if (!widget || widget->window() != &f || widget->focusPolicy() == Qt::NoFocus
            || widget->parentWidget() == ui.cboCodice)
            continue;
        QVERIFY2(!iface->text(QAccessible::Name).trimmed().isEmpty(),
                 qPrintable(widget->objectName() + widget->metaObject()->className()));
        ++named;
    }
    // 16 is the number of controls in the tab-order list of tabOrderFollowsTheDesign.
    QCOMPARE(named, 16);
    const std::pair<TextBox *, QLabel *> beside[]{{ui.txtGiriMinuto, ui.lblEtichetta[0]},
                                                  {ui.txtAngolo, ui.lblEtichetta[9]},
                                                  {ui.txtMillisecondi, ui.lblEtichetta[7]},
                                                  {ui.txtMillimetri, ui.lblEtichetta[8]}};
    // Labels may carry spaces around their text, so the label side is trimmed before comparing.
    for (auto [field, label] : beside)
        QCOMPARE(QAccessible::queryAccessibleInterface(field)->text(QAccessible::Name), label->text().trimmed());
}

void TestWindow::screenReaderDoesNotFindTheHiddenStrip()
{
    Window w;
    FrmMain &f = w.form;
    const Controls &ui = w.ui;
    const QList<QAccessibleInterface *> tree = accessibleTree(&f);
    for (QAccessibleInterface *iface : tree) {
        auto *widget = qobject_cast<QWidget *>(iface->object());
        // Neither Frame1 nor any widget inside it may appear anywhere in the tree.
        QVERIFY2(!widget || (widget != ui.Frame1 && !ui.Frame1->isAncestorOf(widget)),
                 qPrintable(iface->text(QAccessible::Name)));
    }
    // Everything in the visible frame is still found, results included.
    QVERIFY(foundByScreenReader(&f, ui.cmdMMDown));
    QAccessibleInterface *result = foundByScreenReader(&f, ui.lblValori[13]);
    QVERIFY(result);
    QCOMPARE(result->text(QAccessible::Name), QString("Millimetri di corsa pompante, angolo"));
    // The value is the caption the calculation wrote, the same 9,17° that startUp checks at index
    // 13.
    QCOMPARE(result->text(QAccessible::Value), QString("9,17°"));
    // The window's own interface answers as Qt's would for what it keeps.
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(&f);
    QAccessibleInterface *frame = QAccessible::queryAccessibleInterface(ui.fraMain);
    // child() and indexOfChild() must agree for a kept child; Frame1 gives −1, and the frame names
    // the window as its parent.
    QCOMPARE(window->child(window->indexOfChild(frame)), frame);
    QCOMPARE(window->indexOfChild(QAccessible::queryAccessibleInterface(ui.Frame1)), -1);
    QCOMPARE(frame->parent(), window);
}

namespace {
// Where the arrow's ink lies: the centre of the pixels that an icon adds to a
// blank button, minus the centre of their bounding box (negative: the weight
// is high, as the broad base of a downward arrow).
double inkBalance(QPushButton *button)
{
    // The blank button has the same parent, geometry and font, so the two grabs differ only in
    // what the real button adds.
    QPushButton blank(button->parentWidget());
    blank.setGeometry(button->geometry());
    blank.setFont(button->font());
    // No auto-default and no focus mean the blank draws as a plain, unfocused button. The test
    // moves the focus to the combo box beforehand, so the real button draws no focus mark either
    // and the icon is the only difference.
    blank.setAutoDefault(false);
    blank.setFocusPolicy(Qt::NoFocus);
    // grab() renders the widget into an image, which works on the offscreen platform too.
    const QImage with = button->grab().toImage();
    const QImage without = blank.grab().toImage();
    double sumY = 0;
    int count = 0, top = INT_MAX, bottom = -1;
    for (int y = 0; y < with.height(); ++y) {
        for (int x = 0; x < with.width(); ++x) {
            // Any pixel that differs in any way counts as ink.
            if (with.pixel(x, y) != without.pixel(x, y)) {
                sumY += y;
                ++count;
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    // Fewer than 4 differing pixels give 0, which fails both the > 0.3 and the < −0.3 checks.
    if (count < 4)
        return 0;
    // Rows grow downward. E.g. ink rows 2, 3 and 4 holding 1, 3 and 5 pixels: the mean is (2 + 9 +
    // 20)/9 = 3.44, the box centre is (2 + 4)/2 = 3, and the balance is +0.44, a broad base low as
    // in an upward arrow.
    return sumY / count - (top + bottom) / 2.0;
}
}  // namespace

void TestWindow::stepButtonsShowTheirDirection()
{
    Window w;
    FrmMain &f = w.form;
    const Controls &ui = w.ui;
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    ui.cboCodice->setFocus();
    for (QPushButton *up : {ui.cmdAngUp, ui.cmdMSUp, ui.cmdMMUp})
        QVERIFY2(inkBalance(up) > 0.3, qPrintable(up->objectName()));
    for (QPushButton *down : {ui.cmdAngDown, ui.cmdMSDown, ui.cmdMMDown})
        QVERIFY2(inkBalance(down) < -0.3, qPrintable(down->objectName()));
    for (QPushButton *button : {ui.cmdAngUp, ui.cmdAngDown, ui.cmdMSUp, ui.cmdMSDown, ui.cmdMMUp, ui.cmdMMDown}) {
        QVERIFY(button->text().isEmpty());
        // The icon must leave room inside the button's height.
        QVERIFY(button->iconSize().height() < button->height());
    }
}

void TestWindow::pumpCatalogue_data()
{
    QTest::addColumn<int>("index");
    // The four columns are catalogue figures for the chosen code, written as shown without padding
    // to a fixed number of decimals.
    QTest::addColumn<QStringList>("geometry");  // lblValori(3), (4), (5), (6)
    QTest::newRow("0445010760") << 0 << QStringList{"37,35", "46,95", "4,80", "110°"};
    QTest::newRow("0445010790") << 1 << QStringList{"37,6", "47,1", "4,75", "90°"};
    QTest::newRow("0445010799") << 2 << QStringList{"34,75", "46,89", "6,07", "100°"};
    QTest::newRow("A2C1637670080") << 3 << QStringList{"38,51", "50,51", "6,00", "90°"};
}

void TestWindow::pumpCatalogue()
{
    QFETCH(int, index);
    QFETCH(QStringList, geometry);
    Window w;
    // Choosing by index runs the list handler, which refills the four captions.
    w.form.form().setListIndex(index);
    for (int i = 0; i < 4; ++i)
        QCOMPARE(caption(w.form, 3 + i), geometry[i]);
}

void TestWindow::choosingFromTheListAsAUserRunsTheHandlerOnce()
{
    Window w;
    FrmMain &f = w.form;
    const Controls &ui = w.ui;
    // Activation and focus are set before waiting, so the key events go to the combo box.
    f.activateWindow();
    ui.cboCodice->setFocus();
    QVERIFY(QTest::qWaitForWindowActive(&f));

    const int before = w.calculationRuns();
    // Down on a closed combo box moves to the next code and runs the calculation exactly once.
    QTest::keyClick(ui.cboCodice, Qt::Key_Down);
    QCOMPARE(ui.cboCodice->currentText(), QString("0445010790"));
    QCOMPARE(w.calculationRuns(), before + 1);
    QCOMPARE(caption(f, 6), QString("90°"));
    // Caption 13 depends on the pump: 9,17° for the first code, 7,58° for the second.
    QCOMPARE(caption(f, 13), QString("7,58°"));

    // Choosing an item in the popup.
    ui.cboCodice->showPopup();
    auto *view = ui.cboCodice->view();
    QTRY_VERIFY(view->isVisible());
    const QModelIndex item = view->model()->index(3, 0);
    view->setCurrentIndex(item);
    // Return in the popup accepts the current item, the fourth code, and adds exactly one more
    // run.
    QTest::keyClick(view, Qt::Key_Return);
    QCOMPARE(ui.cboCodice->currentText(), QString("A2C1637670080"));
    QCOMPARE(w.calculationRuns(), before + 2);
    QCOMPARE(caption(f, 5), QString("6,00"));
}

void TestWindow::choosingTheSameCodeAgainRunsItAgain()
{
    Window w;
    const int before = w.calculationRuns();
    // The caption is spoiled first, so its return to 37,35 proves that the handler ran again.
    w.ui.lblValori[3]->setText("1");
    // activated fires even though index 0 is already current, so choosing the same code reruns the
    // calculation.
    emit w.ui.cboCodice->activated(0);
    QCOMPARE(w.calculationRuns(), before + 1);
    QCOMPARE(caption(w.form, 3), QString("37,35"));
}

void TestWindow::typingInTheComboSelectsNothing()
{
    Window w;
    FrmMain &f = w.form;
    const Controls &ui = w.ui;
    QVERIFY(QTest::qWaitForWindowActive(&f));
    ui.cboCodice->setFocus();
    // Selecting everything first makes the typed text replace the current code instead of adding
    // to it.
    ui.cboCodice->lineEdit()->selectAll();
    const int before = w.calculationRuns();
    // Typing a listed code in full still chooses nothing: no run, and the first pump's 37,35
    // stays.
    QTest::keyClicks(ui.cboCodice->lineEdit(), "0445010790");
    QCOMPARE(w.calculationRuns(), before);
    QCOMPARE(caption(f, 3), QString("37,35"));
    QTest::keyClicks(ui.cboCodice->lineEdit(), "X");
    QTest::keyClick(ui.cboCodice->lineEdit(), Qt::Key_Return);
    // The count staying at 4 shows that Return added no item for the unknown code.
    QCOMPARE(ui.cboCodice->count(), 4);
    QCOMPARE(w.calculationRuns(), before);
}

void TestWindow::unknownCodeKeepsTheGeometry()
{
    Window w;
    FrmMain &f = w.form;
    const Controls &ui = w.ui;
    // The second code is chosen first, so its figures (37,6, 4,75, 90°) are the ones that must
    // survive.
    f.form().setListIndex(1);
    // A code differing only in letter case, and one with a leading space, both count as unknown:
    // matching is exact.
    for (const char *text : {"a2c1637670080", " 0445010760"}) {
        ui.cboCodice->setEditText(text);
        const int before = w.calculationRuns();
        f.form().cboCodice_Click();
        // The handler still runs the calculation once, yet leaves the geometry as it was and
        // raises no message box.
        QCOMPARE(w.calculationRuns(), before + 1);
        QCOMPARE(caption(f, 3), QString("37,6"));
        QCOMPARE(caption(f, 5), QString("4,75"));
        QCOMPARE(caption(f, 6), QString("90°"));
    }
    QVERIFY(w.services.boxes.empty());
}

void TestWindow::liftsSelector_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("tip");
    QTest::addColumn<QString>("riseFall");
    // Rise and fall take the time of 360°, 180° or 120° at 60 ms per turn: 60, 30 and 20 ms.
    QTest::newRow("1 alzata/giro") << 0 << "Salita e discesa [360°]"
                                   << "Millisecondi per 1 giro (360°)"
                                   << "ms 60,00";
    QTest::newRow("2 alzate/giro") << 1 << "Salita e discesa [180°]"
                                   << "Millisecondi per 1/2 giro (180°)"
                                   << "ms 30,00";
    QTest::newRow("3 alzate/giro") << 2 << "Salita e discesa [120°]"
                                   << "Millisecondi per 1/3 giro (120°)"
                                   << "ms 20,00";
}

void TestWindow::liftsSelector()
{
    QFETCH(int, index);
    QFETCH(QString, label);
    QFETCH(QString, tip);
    QFETCH(QString, riseFall);
    Window w;
    FrmMain &f = w.form;
    const Controls &ui = w.ui;
    // Clicking a different option first means the measured click always changes the choice; for
    // index 2 the first click goes to option 0.
    QTest::mouseClick(ui.optAlzataGiro[(index + 1) % 3], Qt::LeftButton);
    const int before = w.calculationRuns();
    QTest::mouseClick(ui.optAlzataGiro[index], Qt::LeftButton);
    // One click, one run.
    QCOMPARE(w.calculationRuns(), before + 1);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(fore(ui.optAlzataGiro[i]), i == index ? QColor(0, 128, 0) : QColor(Qt::black));
    QCOMPARE(ui.lblEtichetta[4]->text(), label);
    QCOMPARE(ui.lblEtichetta[4]->toolTip(), tip);
    QCOMPARE(ui.lblValori[7]->toolTip(), tip);
    QCOMPARE(caption(f, 7), riseFall);
    // The 90° rise time of 15 ms is the same whichever option is chosen.
    QCOMPARE(caption(f, 8), QString("ms 15,00"));
    QCOMPARE(ui.lblEtichetta[6]->text(), QString("Tempo di salita [90°]"));
}

void TestWindow::optionSetByCodeRaisesOneClick()
{
    Window w;
    const int before = w.calculationRuns();
    // Setting the option by value moves the check from option 1 to option 2 and runs the
    // calculation once, as a click would.
    w.form.form().setOptionValue(2);
    QCOMPARE(w.calculationRuns(), before + 1);
    QVERIFY(!w.ui.optAlzataGiro[1]->isChecked());
    QCOMPARE(caption(w.form, 7), QString("ms 20,00"));
}

void TestWindow::speedWrittenWithTheSameTextRunsNothing()
{
    Window w;
    const int before = w.calculationRuns();
    // "1000" matches the current speed, so writing it changes nothing and runs nothing.
    w.form.form().setFieldText(calc::Field::GiriMinuto, "1000");
    QCOMPARE(w.calculationRuns(), before);
    w.form.form().setFieldText(calc::Field::GiriMinuto, "2500");
    QCOMPARE(w.calculationRuns(), before + 1);
    // 2500/60 = 41,67, where 1000/60 gave 16,67 at start-up.
    QCOMPARE(caption(w.form, 0), QString("41,67"));
}

void TestWindow::closingEndsTheProgram()
{
    Window w;
    // The field is edited but not confirmed, which must neither block the close nor raise a
    // message.
    w.ui.txtMillimetri->setText("0,45");
    QVERIFY(w.form.close());
    // Closing asks the services to quit exactly once.
    QCOMPARE(w.services.quitCalls, 1);
    QVERIFY(w.services.boxes.empty());
}

ROTAMET_TEST_MAIN(TestWindow)
#include "tst_window.moc"
