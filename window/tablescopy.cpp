/*
 * Puts the cells' page tables on the clipboard in two forms at once, tab-separated text and an
 * HTML table, so a target takes whichever it reads.
 */
#include "window/tablescopy.h"

#include <QToolTip>
#include <QWidget>

#include "platform/services.h"
#include "print/tablecopy.h"

namespace rotamet {

namespace {
constexpr int kNoteMilliseconds = 4000;
}

void copyTables(PlatformServices &services, const std::vector<print::TableCell> &cells, QWidget &noteBeside)
{
    const print::PageTables tables = print::pageTables(cells);
    services.copyToClipboard(print::tabSeparatedText(tables), print::htmlTable(tables));
    // The note appears under the widget's bottom-left corner and lasts four seconds.
    QToolTip::showText(noteBeside.mapToGlobal(QPoint(0, noteBeside.height())), QString::fromUtf8(kTablesCopiedNote),
                       &noteBeside, {}, kNoteMilliseconds);
}

}  // namespace rotamet
