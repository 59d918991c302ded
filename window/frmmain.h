// frmMain: the program's one window. Holds the design (its controls, built
// from the design table), its rooms, start-up and close. Each of the
// window's jobs is a room of its own, a child of the window told by signals:
// the form's event procedures and what the calculation and the printed table
// read and write (MainForm), the pump catalogue and its file (PumpList), the
// print choices and the print under way (PrintChoices), where the window
// goes (WindowPlacement) and where the others go (ScreenFit), F1 and the
// manual (help::Help); the settings that the pump list and the print choices
// share (UserSettings). Everything outside the window goes through
// PlatformServices.
#pragma once

#include <QString>
#include <QWidget>

#include "window/formcontrols.h"

namespace rotamet {

class MainForm;
class PlatformServices;
namespace help {
class Help;
}
class PumpList;
class WindowPlacement;

class FrmMain : public QWidget {
    Q_OBJECT
public:
    explicit FrmMain(PlatformServices &services, QWidget *parent = nullptr);

    // Runs Form_Load, then shows the window and tells what there is to tell
    // about the pumps' file (lines skipped, a file that cannot be read); once
    // the window is painted, the printer is looked up
    // (PlatformServices::lookUpPrinter).
    void load();
    // Form_Load: the window placed and titled, the pumps read, the first
    // pump and two lifts per revolution chosen, the printer named.
    void Form_Load();

    // The form's event procedures and its view for the calculation.
    MainForm &form() const { return *form_; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void Form_Unload(std::int16_t &cancel);

    PlatformServices &services_;
    const FormControls ui;
    WindowPlacement *placement_ = nullptr;
    PumpList *pumps_ = nullptr;
    MainForm *form_ = nullptr;
    help::Help *help_ = nullptr;
    QString startUpMessage_;              // about the pumps' file, shown by load()
    bool lookUpAfterFirstPaint_ = false;  // set by load()
};

}  // namespace rotamet
