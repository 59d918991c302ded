// The print support's functions (functions.cpp), on Qt's print support
// library, and the table through which the program reaches them in the module
// rotamet-printsupport.so (Linux): the module's one entry point gives it. The
// module and the program are built together, with the same compiler and Qt;
// kVersion tells a module left over from another build. On Windows the
// functions are linked in and called directly.
#pragma once

#include "print/system/printsupport.h"

namespace rotamet::print::printsupport {

constexpr int kVersion = 1;

struct Functions {
    int version;
    std::optional<ChosenPrinter> (*choosePrinter)(QWidget *parent);
    QPageLayout (*queueLayout)(const QString &name);
};

std::optional<ChosenPrinter> qtChoosePrinter(QWidget *parent);
QPageLayout qtQueueLayout(const QString &name);

}  // namespace rotamet::print::printsupport

// The module's entry point, looked up by this name.
#define ROTAMET_PRINT_SUPPORT_ENTRY "rotamet_print_support"
