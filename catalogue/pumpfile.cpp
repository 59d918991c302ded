#include "catalogue/pumpfile.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>

#include "catalogue/userfile.h"
#include "numtext/numtext.h"
#include "numtext/qtext.h"
#include "work/failurecause.h"

namespace rotamet::catalogue {

namespace {

// Shown before the lines skipped; more are counted, not listed.
constexpr int kLinesListed = 10;

QString shownPath(const QString &path) { return QDir::toNativeSeparators(path); }

struct Contents {
    bool exists = false;
    std::string text;
    QString failure;  // why it could not be read; empty when it was
};

Contents readContents(const QString &path)
{
    UserFileRead read = readUserFile(path, PumpFile::kMaxSize);
    switch (read.status) {
    case UserFileRead::Read: return {true, std::move(read.bytes), {}};
    case UserFileRead::Missing: return {};
    case UserFileRead::Folder: return {true, {}, QStringLiteral("al suo posto c'è una cartella")};
    case UserFileRead::NotAFile: return {true, {}, QStringLiteral("non è un file ordinario")};
    case UserFileRead::TooLarge: return {true, {}, QStringLiteral("è più grande di 1 MB")};
    case UserFileRead::Failed: break;
    }
    return {true, {}, read.why};
}

QString skippedMessage(const QString &path, const std::vector<SkippedLine> &skipped)
{
    QString text = QStringLiteral("Alcune righe del file delle pompe non sono state lette:\n%1\n").arg(shownPath(path));
    int listed = 0;
    for (const SkippedLine &line : skipped) {
        if (listed++ == kLinesListed) {
            text += QStringLiteral("\n… e altre %1 righe.").arg(skipped.size() - std::size_t(kLinesListed));
            break;
        }
        text += QStringLiteral("\nriga %1: %2").arg(line.number).arg(qs(line.reason));
    }
    text += QStringLiteral("\n\nLe altre pompe sono in catalogo. Le righe non lette restano nel file come sono: "
                           "si possono correggere con un editor di testo.");
    return text;
}

QString unreadableMessage(const QString &path, const QString &why, const QString &consequence)
{
    return QStringLiteral("Il file delle pompe non può essere letto:\n%1\n(%2)\n\n%3")
        .arg(shownPath(path), why, consequence);
}

QString notWritten(const QString &path, const QString &why)
{
    return QStringLiteral("Il file delle pompe non può essere scritto:\n%1\n(%2)\n\nIl catalogo non è cambiato.")
        .arg(shownPath(path), why);
}

// Reads the file and makes the change on what it holds, into catalogue; why
// not, when it could not be read or the change is refused.
std::optional<PumpFile::Changed> readAndEdit(const QString &path, const PumpFile::Edit &edit, Catalogue &catalogue)
{
    const Contents contents = readContents(path);
    if (!contents.failure.isEmpty())
        return PumpFile::Changed{
            std::nullopt, std::nullopt,
            unreadableMessage(path, contents.failure,
                              QStringLiteral("Il catalogo non è cambiato, perché il file non vada perso."))};
    catalogue = contents.exists ? readFile(contents.text) : Catalogue();
    if (auto problem = edit(catalogue))
        return PumpFile::Changed{std::nullopt, problem, {}};
    return std::nullopt;
}

}  // namespace

QString PumpFile::standardPath()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    return folder.isEmpty() ? QString() : QDir(folder).filePath(QStringLiteral("pompe.csv"));
}

PumpFile::Loaded PumpFile::load() const
{
    if (path_.isEmpty())
        return {};
    const Contents contents = readContents(path_);
    if (!contents.failure.isEmpty())
        return {
            Catalogue(),
            unreadableMessage(path_, contents.failure,
                              QStringLiteral("Sono in catalogo solo le pompe incorporate, e il file resta com'è."))};
    if (!contents.exists)
        return {};
    Loaded loaded{readFile(contents.text), {}};
    if (!loaded.catalogue.skipped.empty())
        loaded.message = skippedMessage(path_, loaded.catalogue.skipped);
    return loaded;
}

PumpFile::Changed PumpFile::change(const Edit &edit) const
{
    if (path_.isEmpty())
        return {std::nullopt, std::nullopt,
                QStringLiteral("Il catalogo delle pompe non ha un file in cui essere salvato.")};
    // Tried first on the file as it is, without the lock: a change refused
    // makes nothing, not even the folder.
    Catalogue catalogue;
    if (std::optional<Changed> refused = readAndEdit(path_, edit, catalogue))
        return std::move(*refused);

    if (!QDir().mkpath(QFileInfo(path_).absolutePath())) {
        const work::FailureCause cause = work::lastFailureCause();
        return {std::nullopt, std::nullopt,
                notWritten(path_, causeOr(cause, QStringLiteral("la cartella non può essere creata")))};
    }
    // One change at a time, across every copy of the program: another copy
    // reads, changes and writes in a moment, so its lock is waited for that
    // long. The lock of a copy that ended without letting it go (a crash) is
    // stale, and taken over at once.
    QLockFile lock(path_ + QStringLiteral(".lock"));
    if (!lock.tryLock(int(kLockWait.count()))) {
        const work::FailureCause cause = work::lastFailureCause();
        if (lock.error() == QLockFile::LockFailedError)
            return {std::nullopt, std::nullopt,
                    QStringLiteral("Il file delle pompe è in uso da un'altra copia di Rotamet:\n%1\n\n"
                                   "Il catalogo non è cambiato. Riprovare tra un momento.")
                        .arg(shownPath(path_))};
        return {std::nullopt, std::nullopt, notWritten(path_, folderRefusal(QFileInfo(path_).absolutePath(), cause))};
    }
    // Made again on what the file holds now that no other copy changes it.
    if (std::optional<Changed> refused = readAndEdit(path_, edit, catalogue))
        return std::move(*refused);
    // A change given up meanwhile (work/job.h) is not written, and nobody
    // waits for its answer.
    if (const QString why = writeUserFile(path_, fileText(catalogue)); !why.isEmpty())
        return {std::nullopt, std::nullopt, notWritten(path_, why)};
    return {std::move(catalogue), std::nullopt, {}};
}

QString PumpFile::lateMessage(bool mayBeSaved) const
{
    const QString seconds
        = qs(NumberText(std::int32_t(std::chrono::duration_cast<std::chrono::seconds>(kChangeDeadline).count())));
    if (mayBeSaved)
        return QStringLiteral(
                   "Il file delle pompe non risponde:\n%1\n(la cartella non ha risposto entro %2 secondi)\n\n"
                   "La modifica stava per essere salvata e potrebbe esserlo ancora: "
                   "il catalogo la mostrerà al prossimo avvio.")
            .arg(shownPath(path_), seconds);
    return QStringLiteral("Il file delle pompe non risponde:\n%1\n(la cartella non ha risposto entro %2 secondi)\n\n"
                          "Il catalogo non è cambiato.")
        .arg(shownPath(path_), seconds);
}

QString PumpFile::failureMessage(const RunTimeError &error) const { return notWritten(path_, qs(error.description())); }

}  // namespace rotamet::catalogue
