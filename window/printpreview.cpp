/*
 * The print preview dialog. The constructor builds a row of zoom tools, a scroll area holding the
 * Sheet that paints the page, and a row of action buttons. open() sizes the dialog, centres it,
 * opens it window-modal and fits the page once the dialog is shown. Every zoom change goes through
 * setZoom(), which records the fit, resizes the Sheet and updates the percentage label.
 * resizeEvent() fits again unless the user chose a zoom of their own. The action buttons go
 * through run(), which disables the dialog while an action runs and copes with the dialog being
 * deleted meanwhile.
 */
#include "window/printpreview.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "form/titles.h"
#include "window/screenfit.h"

namespace rotamet {

namespace {

// Each zoom in multiplies by this step and each zoom out divides by it. From 100 %, two steps in
// give 1.5625, shown as 156 %.
constexpr double kZoomStep = 1.25;
// Zooms are clamped to this range, 10 % to 500 %, in every Fit mode.
constexpr double kMinZoom = 0.1;
constexpr double kMaxZoom = 5;
constexpr int kBorder = 12;  // grey around the sheet when it fits, in pixels
constexpr double kPointsPerInch = 72;
constexpr int kMinHeight = 400;  // the preview's, on a screen of any size
constexpr int kMaxHeight = 1000;
constexpr int kFrameRoom = 40;  // for the window system's frame, on each side

// The sheet of paper with the page on it, as large as the zoom makes it.
class Sheet : public QWidget {
public:
    Sheet(const print::Page &page, QWidget *parent) : QWidget(parent), page_(page)
    {
        setObjectName(QStringLiteral("sheetAnteprima"));
        setAccessibleName(QStringLiteral("Pagina da stampare"));
        // paintEvent fills the whole rect white first, so Qt need not erase the background.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    // The paper at its real size, in pixels of this screen.
    QSizeF paperPixels() const { return layout().fullRectPoints().size() * (logicalDpiX() / kPointsPerInch); }
    // The fixed size makes the scroll area's widget exactly the zoomed paper, so scroll bars
    // appear only when the paper is larger than the view. For example, a paper 600 points wide at
    // 96 dpi is 800 pixels, and at zoom 0.5 it is 400 pixels.
    void setZoom(double zoom)
    {
        zoom_ = zoom;
        setFixedSize((paperPixels() * zoom).toSize());
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        // The page's own drawing, at this screen's resolution and scaled by
        // the zoom, from the corner of the printable area.
        const double dpi = logicalDpiX();
        // Scaling comes before translating, so the margin offset is zoomed along with the drawing.
        painter.scale(zoom_, zoom_);
        const QMarginsF margins = layout().margins(QPageLayout::Point);
        // The margins are in points and are turned into pixels by dpi / 72. A 36-point margin at
        // 96 dpi moves the origin by 48 pixels.
        painter.translate(margins.left() * dpi / kPointsPerInch, margins.top() * dpi / kPointsPerInch);
        page_.draw(painter, dpi);
    }

private:
    QPageLayout layout() const { return print::pdfPageLayout(page_.orientation); }
    // This refers to the preview's own page_, which the constructor passes in.
    const print::Page &page_;
    double zoom_ = 1;
};

QPushButton *button(QWidget *parent, const char *name, const QString &text)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    // Without auto-default, a focused button does not become the dialog's default, so Enter does
    // not press it.
    b->setAutoDefault(false);
    return b;
}

}  // namespace

PrintPreview::PrintPreview(print::Page page, QWidget &window, Choices choices)
    : QDialog(&window), page_(std::move(page)), print_(choices.print), printOn_(choices.printOn),
      saveAsPdf_(choices.saveAsPdf)
{
    setObjectName(QStringLiteral("frmAnteprima"));
    setWindowTitle(QString::fromUtf8(titles::kPreview));
    setAccessibleName(QString::fromUtf8(titles::kPreview));
    // The dialog deletes itself on close, which is why run() watches it through a QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::WindowModal);
    setSizeGripEnabled(true);

    auto *fitPageButton = button(this, "cmdAdattaPagina", QStringLiteral("Adatta pa&gina"));
    auto *fitWidthButton = button(this, "cmdAdattaLarghezza", QStringLiteral("Adatta &larghezza"));
    auto *zoomOutButton = button(this, "cmdRiduci", QStringLiteral("&Riduci"));
    auto *zoomInButton = button(this, "cmdIngrandisci", QStringLiteral("&Ingrandisci"));
    zoomText_ = new QLabel(this);
    zoomText_->setObjectName(QStringLiteral("lblIngrandimento"));
    zoomText_->setAccessibleName(QStringLiteral("Ingrandimento"));
    // Reserving room for the widest percentage keeps the tool row from shifting as the number
    // changes.
    zoomText_->setMinimumWidth(zoomText_->fontMetrics().horizontalAdvance(QStringLiteral("000 %")));
    auto *tools = new QHBoxLayout;
    for (QWidget *w : {static_cast<QWidget *>(fitPageButton), static_cast<QWidget *>(fitWidthButton),
                       static_cast<QWidget *>(zoomOutButton), static_cast<QWidget *>(zoomInButton),
                       static_cast<QWidget *>(zoomText_)})
        tools->addWidget(w);
    tools->addStretch();

    sheet_ = new Sheet(page_, this);
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("scrAnteprima"));
    scroll_->setAccessibleName(QStringLiteral("Pagina"));
    scroll_->setBackgroundRole(QPalette::Dark);
    scroll_->setAlignment(Qt::AlignCenter);
    scroll_->setWidget(sheet_);
    // Wheel events reach the viewport, not the scroll area. Filtering them there lets Ctrl and the
    // wheel zoom before the scroll area scrolls.
    scroll_->viewport()->installEventFilter(this);

    auto *printButton = button(this, "cmdAnteprimaStampa", QStringLiteral("&Stampa"));
    auto *printOnButton = button(this, "cmdAnteprimaStampaSu", QStringLiteral("Stampa s&u…"));
    auto *pdfButton = button(this, "cmdAnteprimaPdf", QStringLiteral("Salva come &PDF…"));
    auto *closeButton = button(this, "cmdAnteprimaChiudi", QStringLiteral("&Chiudi"));
    auto *actions = new QHBoxLayout;
    for (QWidget *w : {printButton, printOnButton, pdfButton})
        actions->addWidget(w);
    actions->addStretch();
    actions->addWidget(closeButton);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addWidget(scroll_, 1);
    layout->addLayout(actions);

    connect(fitPageButton, &QPushButton::clicked, this, &PrintPreview::fitPage);
    connect(fitWidthButton, &QPushButton::clicked, this, &PrintPreview::fitWidth);
    connect(zoomOutButton, &QPushButton::clicked, this, &PrintPreview::zoomOut);
    connect(zoomInButton, &QPushButton::clicked, this, &PrintPreview::zoomIn);
    // The actions are held in QPointers, so an action that has been deleted reaches run() as null
    // and does nothing.
    connect(printButton, &QPushButton::clicked, this, [this] { run(print_); });
    connect(printOnButton, &QPushButton::clicked, this, [this] { run(printOn_); });
    connect(pdfButton, &QPushButton::clicked, this, [this] { run(saveAsPdf_); });
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    // Ctrl+P prints here as it does in the main window.
    auto *ctrlP = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_P), this);
    // Clicking the button sends Ctrl+P through the same run() path, and a disabled button does not
    // respond to the click.
    connect(ctrlP, &QShortcut::activated, printButton, &QPushButton::click);

    // With the focus on the scroll area from the start, the arrow and page keys scroll the sheet.
    scroll_->setFocus();
}

PrintPreview *PrintPreview::open(print::Page page, QWidget &window, QSize screen, Choices choices)
{
    auto *preview = new PrintPreview(std::move(page), window, std::move(choices));
    // As tall as it can be, frame and all, centred on the window and on the
    // screen; as wide as a page of that height wants.
    const QPoint centre = window.frameGeometry().center();
    // Example: on a screen 1080 pixels tall with the window's centre at y 500, the height is 2 ×
    // (500 − 40) = 920. That lies within the bounds of 400 and 1000.
    const int height = std::clamp(2 * (std::min(centre.y(), screen.height() - centre.y()) - kFrameRoom),
                                  std::min(kMinHeight, screen.height()), kMaxHeight);
    // Continuing the example: the width is 920 × 5 / 6 = 766, unless the room beside the window's
    // centre is narrower.
    const int width = std::min(height * 5 / 6, 2 * (std::min(centre.x(), screen.width() - centre.x()) - kFrameRoom));
    // Even when the window sits against the side of the screen, the dialog is at least 200 pixels
    // wide.
    preview->resize(std::max(width, kMinHeight / 2), height);
    preview->centreOn(window);
    // The call is qualified because the static open() hides QDialog::open(). It returns at once,
    // with the dialog window-modal.
    preview->QDialog::open();
    // Where the window system knows the frame only now (Windows), once more.
    preview->centreOn(window);
    // Fitting now uses the viewport's size as shown. fit_ starts as Page, so the whole page fits.
    preview->applyFit();
    return preview;
}

void PrintPreview::centreOn(const QWidget &window)
{
    const QSize frame = frameGeometry().size();
    move(window.frameGeometry().center() - QPoint(frame.width() / 2, frame.height() / 2));
    // Within the screen's available area, as every window of the program.
    fitToScreen(*this, expectedFrame(window));
}

void PrintPreview::fitPage() { setZoom(0, Fit::Page); }
void PrintPreview::fitWidth() { setZoom(0, Fit::Width); }
void PrintPreview::zoomIn() { setZoom(zoom_ * kZoomStep, Fit::Zoom); }
void PrintPreview::zoomOut() { setZoom(zoom_ / kZoomStep, Fit::Zoom); }

// For Page and Width the zoom argument is ignored and the zoom is computed from the viewport's
// room without scroll bars, less a 12-pixel border on each side. With 776 × 896 pixels of room and
// a paper of 794 × 1123, Page takes min(0.977, 0.798), shown as 80 %.
void PrintPreview::setZoom(double zoom, Fit fit)
{
    fit_ = fit;
    if (fit == Fit::Zoom) {
        zoom_ = std::clamp(zoom, kMinZoom, kMaxZoom);
    } else {
        // sheet_ is only ever the Sheet made in the constructor, hence the cast.
        const QSizeF paper = static_cast<Sheet *>(sheet_)->paperPixels();
        const QSize room = scroll_->maximumViewportSize() - QSize(2 * kBorder, 2 * kBorder);
        const double across = room.width() / paper.width();
        // The width fits beside the scroll bar that a taller page brings.
        zoom_ = fit == Fit::Page ? std::min(across, room.height() / paper.height())
                                 : (room.width() - scroll_->verticalScrollBar()->sizeHint().width()) / paper.width();
        zoom_ = std::clamp(zoom_, kMinZoom, kMaxZoom);
    }
    static_cast<Sheet *>(sheet_)->setZoom(zoom_);
    zoomText_->setText(QString::number(std::lround(zoom_ * 100)) + QStringLiteral(" %"));
}

// A zoom the user chose stays the same across resizes, while a fit is computed again.
void PrintPreview::applyFit()
{
    if (fit_ != Fit::Zoom)
        setZoom(zoom_, fit_);
}

void PrintPreview::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    applyFit();
}

void PrintPreview::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Plus:
    // = is taken as well, since on many keyboards + is Shift and that key.
    case Qt::Key_Equal: zoomIn(); return;
    case Qt::Key_Minus: zoomOut(); return;
    default: QDialog::keyPressEvent(event);
    }
}

// Ctrl and the wheel zoom; the wheel alone scrolls.
bool PrintPreview::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == scroll_->viewport() && event->type() == QEvent::Wheel) {
        const auto *wheel = static_cast<QWheelEvent *>(event);
        if (wheel->modifiers() & Qt::ControlModifier) {
            if (wheel->angleDelta().y() > 0)
                zoomIn();
            else if (wheel->angleDelta().y() < 0)
                zoomOut();
            // A Ctrl wheel event is consumed even when its vertical delta is zero, so it never
            // scrolls.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The action may run a print or a dialog with its own event loop. The isEnabled() check keeps a
// second choice, such as Ctrl+P, from starting meanwhile.
void PrintPreview::run(QAction *choice)
{
    if (!isEnabled() || !choice)
        return;
    const QPointer<QWidget> focus = focusWidget();
    const QPointer<PrintPreview> self(this);
    setEnabled(false);
    choice->trigger();
    // The action may have closed the preview, which deletes it. In that case no member may be
    // touched.
    if (!self)
        return;
    setEnabled(true);
    // Disabling the dialog moved the focus away, so it is given back to the widget that held it.
    if (focus)
        focus->setFocus();
}

}  // namespace rotamet
