/*
 * Finds and loads the print support module, the library that holds the print dialog and the
 * queues' page layouts, and keeps it for the rest of the program. printSupport tries the installed
 * place before the build's place and loads the first one that exists. A mutex makes concurrent
 * first calls load it only once. A load that fails throws a PrinterError naming the file, and
 * g_loaded stays unset, so the next call tries again. choosePrinter and queueLayout go through
 * that module.
 */
#include "print/linux/printsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <mutex>

#include "numtext/runtimeerror.h"

namespace rotamet::print {

namespace {
std::mutex g_mutex;
// Set only after a load that succeeded, so after a failure it is still null.
const printsupport::Functions *g_loaded = nullptr;

[[noreturn]] void fail(const QString &file, const QString &cause)
{
    throw RunTimeError(errcode::PrinterError,
                       QStringLiteral("Errore della stampante: il supporto di stampa '%1' non si carica (%2). "
                                      "Rotamet va installato di nuovo.")
                           .arg(QDir::toNativeSeparators(file), cause)
                           .toStdString());
}
}  // namespace

QStringList printSupportPlaces()
{
    return {QDir::cleanPath(
                QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral(ROTAMET_PRINT_SUPPORT_INSTALLED))),
            QStringLiteral(ROTAMET_PRINT_SUPPORT_BUILT)};
}

const printsupport::Functions &loadPrintSupport(const QString &file)
{
    // Checked before loading, so a missing file gets its own cause, not the loader's message.
    if (!QFileInfo::exists(file))
        fail(file, QStringLiteral("il file non c'è"));
    QLibrary module(file);
    if (!module.load())
        fail(file, module.errorString());
    using Entry = const printsupport::Functions *(*)();
    const auto entry = reinterpret_cast<Entry>(module.resolve(ROTAMET_PRINT_SUPPORT_ENTRY));
    if (!entry)
        fail(file, QStringLiteral("non è il supporto di stampa di Rotamet"));
    const printsupport::Functions *functions = entry();
    // A module from another build of the program is refused here and never used.
    if (!functions || functions->version != printsupport::kVersion)
        fail(file, QStringLiteral("è di un'altra versione"));
    // The module stays loaded until the program ends.
    return *functions;
}

const printsupport::Functions &printSupport()
{
    const std::lock_guard lock(g_mutex);
    if (!g_loaded) {
        const QStringList places = printSupportPlaces();
        // When no place holds the module, the installed place is tried, and the error names that
        // file.
        QString file = places.constFirst();
        for (const QString &place : places) {
            if (QFileInfo::exists(place)) {
                file = place;
                break;
            }
        }
        // A throw here leaves g_loaded null, and the lock is released as the exception unwinds.
        g_loaded = &loadPrintSupport(file);
    }
    return *g_loaded;
}

std::optional<ChosenPrinter> choosePrinter(QWidget *parent) { return printSupport().choosePrinter(parent); }

QPageLayout queueLayout(const QString &name) { return printSupport().queueLayout(name); }

}  // namespace rotamet::print
