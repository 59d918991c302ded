// The print support module, rotamet-printsupport.so (Linux): the print
// support's functions behind one entry point.
#include <QtGlobal>

#include "print/printsupport/functions.h"

extern "C" Q_DECL_EXPORT const rotamet::print::printsupport::Functions *rotamet_print_support()
{
    using namespace rotamet::print::printsupport;
    static const Functions functions{kVersion, &qtChoosePrinter, &qtQueueLayout};
    return &functions;
}
