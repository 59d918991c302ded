// The print support on Windows (print/system/printsupport.h): its functions
// (print/printsupport/) linked in.
#include "print/printsupport/functions.h"

namespace rotamet::print {

std::optional<ChosenPrinter> choosePrinter(QWidget *parent) { return printsupport::qtChoosePrinter(parent); }

QPageLayout queueLayout(const QString &name) { return printsupport::qtQueueLayout(name); }

}  // namespace rotamet::print
