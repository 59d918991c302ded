// The print support: the two things that need Qt's print support library
// (QPrinter, QPrintDialog) on every system, the print dialog of "Stampa su…"
// and a print queue's paper. Done in print/printsupport/: on Linux the module
// rotamet-printsupport.so, loaded on first use (print/linux/printsupport.h)
// so that starting the program never loads Qt's print support library; on
// Windows linked in (print/windows/printsupport.cpp).
#pragma once

#include <QPageLayout>
#include <QString>
#include <optional>

class QWidget;

namespace rotamet::print {

struct ChosenPrinter {
    QString name;
    int copies = 1;
};

// Qt's print dialog, modal over parent, on the default printer: the printer
// and the number of copies chosen; nothing when the user cancels. Raises 482
// when the print support cannot be loaded.
std::optional<ChosenPrinter> choosePrinter(QWidget *parent);

// The paper and printable area of the print queue `name`, as Qt's print
// support library reads them from the print system. Raises 482 when the
// print support cannot be loaded.
QPageLayout queueLayout(const QString &name);

}  // namespace rotamet::print
