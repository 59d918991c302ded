// How many calculation runs a window has started since this was made: a spy
// on the form's calculating signal.
#pragma once

#include <QSignalSpy>

#include "window/frmmain.h"
#include "window/mainform.h"

namespace rotamet {

class CalculationRuns {
public:
    explicit CalculationRuns(const FrmMain &window) : spy_(&window.form(), &MainForm::calculating) {}
    int operator()() const { return int(spy_.count()); }

private:
    QSignalSpy spy_;
};

}  // namespace rotamet
