// Every window of the program but the main one (the help, the preview, the
// dialogs and boxes, Qt's own dialogs too) opens within the available area
// of the screen it is on: the screen less its task bars and docks, in the
// screen's own pixels at whatever scaling. A window larger than that area
// is made smaller, frame and all; one that reaches beyond it is moved in,
// its title bar first. The main window is placed by WindowPlacement.
//
// The rule is fittedGeometry(); ScreenFit applies it to each window as it
// is shown, by a filter on the application; a dialog that no one has placed
// is centred on its parent's window first. Where the window system frames
// a window only once it is on the screen (X), the main window's frame, a
// little wider, stands for the window's own; when the window first gets the
// activation, framed by then, it is moved in by its real frame if it went
// beyond the area after all. (Not at every move: that would act on the
// passing geometry of the window manager's reparenting, and fight a user
// who moves the window.)
#pragma once

#include <QMargins>
#include <QObject>
#include <QRect>
#include <optional>

class QWidget;

namespace rotamet {

// The client geometry of a window that, with frame around it, fits
// available: as large as client and no larger than the area allows, moved
// in as little as needed; a window taller than the area keeps its title bar
// on the screen. minimum: what its layout cannot go below.
QRect fittedGeometry(const QRect &client, const QMargins &frame, const QRect &available, const QSize &minimum = {});

// The frame around a window's client area; none until the window system has
// framed it.
QMargins windowFrame(const QWidget &window);

// What a window's frame will be, for a window not framed yet: the main
// window's (fitToScreen keeps a little more room than that).
QMargins expectedFrame(const QWidget &mainWindow);

// Fits window to the available area of its screen now, by its frame, or by
// frameGuess while it has none yet; centred first on centre, if given.
void fitToScreen(QWidget &window, const QMargins &frameGuess, std::optional<QPoint> centre = std::nullopt);

class ScreenFit : public QObject {
public:
    // A child of the main window, whose frame stands for the others' until
    // they have their own.
    explicit ScreenFit(QWidget &mainWindow);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget &main_;
};

}  // namespace rotamet
