// F1 anywhere in the program (the main window, the pump dialog, the print
// preview, the message boxes): the "Guida di Rotamet" opens at the section
// of the control that has the focus (help/topics.h). The help window and the
// "Informazioni su Rotamet" box are built on first use; until then the
// program holds only this filter of the F1 key. A child of the main window,
// as the help window is.
#pragma once

#include <QObject>
#include <QPointer>
#include <QUrl>

class QAction;
class QWidget;

namespace rotamet {

class PlatformServices;

namespace help {

class HelpWindow;

class Help : public QObject {
    Q_OBJECT
public:
    // window: the program's main window: the parent, and the help window's.
    Help(PlatformServices &services, QWidget &window);

    // Shows the help window at a section of the manual.
    void show(const QUrl &section);
    // "Informazioni su Rotamet", over the active window.
    void showAbout();
    // The action that shows it (the system menu's entry on Windows).
    QAction &aboutAction() const { return *about_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    PlatformServices &services_;
    QWidget &main_;
    QPointer<HelpWindow> help_;
    QAction *about_ = nullptr;
};

}  // namespace help
}  // namespace rotamet
