// The print support on Linux (print/system/printsupport.h): the module
// rotamet-printsupport.so, loaded on first use from the first of its places
// that holds it: beside the program as installed (../lib/rotamet/), then
// where the build made it.
#pragma once

#include <QStringList>

#include "print/printsupport/functions.h"

namespace rotamet::print {

// The module's places for this program, the installed one first.
QStringList printSupportPlaces();

// Loads the module in `file` and gives its functions. Raises 482, naming the
// file and the cause, when it is missing or does not load.
const printsupport::Functions &loadPrintSupport(const QString &file);

// The module of the first of printSupportPlaces() that exists, loaded once
// for the whole program; after a failure the next call tries again.
const printsupport::Functions &printSupport();

}  // namespace rotamet::print
