#include "window/screenfit.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <optional>

namespace rotamet {

namespace {

// Set on a window once it has been checked by its real frame after a show.
constexpr const char *kChecked = "rotametCheckedByFrame";
// Room kept beyond a frame that is only expected: a dialog's may be a little
// wider than the main window's (the border of a window that can be resized,
// where the main window has none).
constexpr int kSlack = 4;

// The windows the rule is for: not popups, tooltips or the desktop.
bool keptOnScreen(const QWidget &window)
{
    const Qt::WindowType type = window.windowType();
    return window.isWindow() && (type == Qt::Window || type == Qt::Dialog);
}

}  // namespace

QMargins windowFrame(const QWidget &window)
{
    const QRect outer = window.frameGeometry();
    const QRect inner = window.geometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

QRect fittedGeometry(const QRect &client, const QMargins &frame, const QRect &available, const QSize &minimum)
{
    const QRect room = available.marginsRemoved(frame);
    const int width = std::max(std::min(client.width(), room.width()), minimum.width());
    const int height = std::max(std::min(client.height(), room.height()), minimum.height());
    // The right and bottom edges first, then the left and top ones: a window
    // larger than the area still shows its left edge and its title bar.
    const int left = std::max(std::min(client.left(), room.left() + room.width() - width), room.left());
    const int top = std::max(std::min(client.top(), room.top() + room.height() - height), room.top());
    return {left, top, width, height};
}

QMargins expectedFrame(const QWidget &mainWindow) { return windowFrame(mainWindow); }

void fitToScreen(QWidget &window, const QMargins &frameGuess, std::optional<QPoint> centre)
{
    const QMargins own = windowFrame(window);
    const QMargins frame = own.isNull() ? frameGuess : own;
    QRect client = window.geometry();
    if (centre) {
        const QRect outer = client.marginsAdded(frame);
        client.moveTopLeft(*centre - QPoint(outer.width() / 2, outer.height() / 2) + QPoint(frame.left(), frame.top()));
    }
    QScreen *screen = QGuiApplication::screenAt(centre ? *centre : client.center());
    if (!screen)
        screen = window.screen();
    if (!screen)
        return;
    const QMargins room = own.isNull() ? frame + QMargins(kSlack, kSlack, kSlack, kSlack) : frame;
    const QRect fitted = fittedGeometry(client, room, screen->availableGeometry(), window.minimumSize());
    if (fitted.size() != window.size())
        window.resize(fitted.size());
    // move() places the frame: the frame the window will have while it has
    // no native window yet, else the frame it has, which a window not framed
    // yet does not have (its client area is then placed).
    const QMargins placed = window.testAttribute(Qt::WA_WState_Created) ? own : frame;
    if (fitted.topLeft() != window.geometry().topLeft())
        window.move(fitted.topLeft() - QPoint(placed.left(), placed.top()));
}

ScreenFit::ScreenFit(QWidget &mainWindow) : QObject(&mainWindow), main_(mainWindow)
{
    QCoreApplication::instance()->installEventFilter(this);
}

bool ScreenFit::eventFilter(QObject *watched, QEvent *event)
{
    if ((event->type() != QEvent::Show && event->type() != QEvent::WindowActivate) || !watched->isWidgetType())
        return false;
    auto *window = static_cast<QWidget *>(watched);
    if (window == &main_ || !keptOnScreen(*window))
        return false;
    if (event->type() == QEvent::WindowActivate) {
        // Once after each show, when the window manager has framed the window
        // and handed it the activation: if it went beyond the screen after
        // all (a frame wider than expected, a window manager's own rules),
        // it is moved in by its real frame.
        if (window->property(kChecked).toBool() || windowFrame(*window).isNull())
            return false;
        window->setProperty(kChecked, true);
        if (!window->screen() || !window->screen()->availableGeometry().contains(window->frameGeometry()))
            fitToScreen(*window, windowFrame(*window));
        return false;
    }
    window->setProperty(kChecked, false);
    // A dialog that no one has placed opens centred on its parent's window,
    // as Qt would place it (Qt's own placement, which follows, takes a window
    // not yet framed on X for its frame and puts its title bar above the
    // screen); then it has been placed, and opens again where it was.
    std::optional<QPoint> centre;
    if (qobject_cast<QDialog *>(window) && !window->testAttribute(Qt::WA_Moved)) {
        const QWidget *over = window->parentWidget() ? window->parentWidget()->window() : nullptr;
        if (over && over->isVisible())
            centre = over->frameGeometry().center();
        else if (QScreen *screen = window->screen())
            centre = screen->availableGeometry().center();
    }
    fitToScreen(*window, expectedFrame(main_), centre);
    return false;
}

}  // namespace rotamet
