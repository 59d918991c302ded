// What the Windows printer target (print/targets/windowsprintertarget.h)
// asks the spooler beyond print/system/printqueue.h: a printer's port.
// Implemented in printqueue.cpp.
#pragma once

#include <string>

namespace rotamet::print::queue {

// The printer's port, as the spooler has it (GetPrinter, level 2); empty
// when it cannot be read. May block.
std::string portOf(const std::string &printer);

}  // namespace rotamet::print::queue
