/*
 * Keeps the window where placement() puts it: place() moves it by whatever frame size is known
 * now, and the event filter installed on the window retries on every show, move, resize or
 * activation until the outer size first differs from the client size, then moves it once more and
 * never again.
 */
#include "window/windowplacement.h"

#include <QEvent>
#include <QWidget>

namespace rotamet {

WindowPlacement::WindowPlacement(QWidget &window, std::function<QSize()> screenSize)
    : QObject(&window), window_(window), screenSize_(std::move(screenSize))
{
    window.setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    window.installEventFilter(this);
}

QPoint WindowPlacement::placement(QSize screen, QSize outer)
{
    const float left = float(screen.width() - outer.width()) / 2.0f;
    // With a 1920×1080 screen and an 800×600 frame, left is 560 and top is 160; a frame larger
    // than the screen gives negative coordinates.
    const float top = float(screen.height() - outer.height()) / 3.0f;
    return QPoint(qRound(left), qRound(top));
}

void WindowPlacement::place() { window_.move(placement(screenSize_(), window_.frameGeometry().size())); }

void WindowPlacement::placeByFrame()
{
    if (placedByFrame_ || !window_.isVisible())
        return;
    const QSize outer = window_.frameGeometry().size();
    // Equal sizes mean no frame has been added yet, so the next event tries again.
    if (outer == window_.size())
        return;
    placedByFrame_ = true;
    window_.move(placement(screenSize_(), outer));
}

bool WindowPlacement::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == &window_) {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::WindowActivate: placeByFrame(); break;
        default: break;
        }
    }
    // False lets the window handle every event as usual.
    return false;
}

}  // namespace rotamet
