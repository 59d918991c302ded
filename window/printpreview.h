// The print preview, "Anteprima di stampa": the composed page (print/page.h)
// on a sheet of A4 paper, drawn by the code that draws it on every target,
// so it is the page the printer or the PDF gets. The user fits the page or
// its width to the window, or zooms in and out (the buttons, Ctrl++ and
// Ctrl+-, + and -, Ctrl and the wheel); the wheel alone scrolls. "Stampa",
// "Stampa su…" and "Salva come PDF…" trigger the actions of the menu of
// "stampa";
// "Chiudi" and Esc close it.
//
// It is modal over the main window, which therefore keeps its inputs while it
// is open, and the page needs no redrawing. It opens centred on the main
// window, is deleted when it closes, and remembers nothing. While one of its
// prints runs, it takes no input either.
#pragma once

#include <QDialog>
#include <QPointer>

#include "print/page.h"

class QAction;
class QLabel;
class QPushButton;
class QScrollArea;

namespace rotamet {

class PrintPreview : public QDialog {
    Q_OBJECT
public:
    // What the buttons trigger: the actions of the menu of "stampa".
    struct Choices {
        QAction *print = nullptr, *printOn = nullptr, *saveAsPdf = nullptr;
    };

    // Opens a preview of page, modal over window and centred on it, as tall
    // as the screen allows (screen: its size), within the available area of
    // the screen; returns at once.
    static PrintPreview *open(print::Page page, QWidget &window, QSize screen, Choices choices);

    // How the page fits the view: the whole page, its width, or the zoom the
    // user chose.
    enum class Fit { Page, Width, Zoom };
    Fit fit() const { return fit_; }
    // Screen pixels per pixel of the page at its real size.
    double zoom() const { return zoom_; }
    const print::Page &page() const { return page_; }

    void fitPage();
    void fitWidth();
    void zoomIn();
    void zoomOut();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    PrintPreview(print::Page page, QWidget &window, Choices choices);
    // Triggers a choice with the preview taking no input meanwhile.
    void run(QAction *choice);
    // Its frame centred on the window's frame, within the available area of
    // the screen (window/screenfit.h).
    void centreOn(const QWidget &window);
    void setZoom(double zoom, Fit fit);
    void applyFit();

    const print::Page page_;
    const QPointer<QAction> print_, printOn_, saveAsPdf_;
    QScrollArea *scroll_ = nullptr;
    QWidget *sheet_ = nullptr;
    QLabel *zoomText_ = nullptr;
    Fit fit_ = Fit::Page;
    double zoom_ = 1;
};

}  // namespace rotamet
