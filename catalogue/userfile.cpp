#include "catalogue/userfile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>

#include "numtext/qtext.h"
#include "work/job.h"

namespace rotamet::catalogue {

namespace {

const QString kDiskFull = QStringLiteral("il disco è pieno");

UserFileRead failed(const QString &why) { return {UserFileRead::Failed, {}, why}; }

// Why QSaveFile could not begin the file at path; cause: what the failing
// call said.
QString openRefusal(const QString &path, work::FailureCause cause)
{
    const QFileInfo info(path);
    const QString folder = info.absolutePath();
    if (!QFileInfo(folder).isDir())
        return cause == work::FailureCause::Unreachable ? qs(work::causeText(cause))
                                                        : QString::fromUtf8(work::kNoSuchFolder);
    if (info.isDir())
        return QStringLiteral("al suo posto c'è una cartella");
    if (cause == work::FailureCause::Unreachable || cause == work::FailureCause::DiskFull)
        return qs(work::causeText(cause));
    if (info.exists() && !info.isWritable())
        return QStringLiteral("il file è di sola lettura");
    return folderRefusal(folder, cause);
}

}  // namespace

QString causeOr(work::FailureCause cause, const QString &otherwise)
{
    const std::string text = work::causeText(cause);
    return text.empty() ? otherwise : qs(text);
}

UserFileRead readUserFile(const QString &path, qint64 maxSize)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        // Missing only when the system says so: a file it could not look at
        // (a file server gone, a folder refused) is no missing file, to be
        // written afresh over the one that is there.
        if (const std::string cause = work::causeText(work::lastFailureCause()); !cause.empty())
            return failed(qs(cause));
        if (!info.isSymLink())
            return {};
    }
    if (info.isDir())
        return {UserFileRead::Folder, {}, {}};
    if (info.exists() && !info.isFile())
        return {UserFileRead::NotAFile, {}, {}};
    if (info.size() > maxSize)
        return {UserFileRead::TooLarge, {}, {}};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        const work::FailureCause cause = work::lastFailureCause();
        if (!info.exists())  // a link that leads nowhere
            return failed(causeOr(cause, QStringLiteral("il file non esiste")));
        return failed(causeOr(cause,
                              file.error() == QFileDevice::PermissionsError ? QStringLiteral("accesso negato")
                                                                            : QStringLiteral("il file non si apre")));
    }
    // One byte past the cap: a file that grew since it was measured is seen.
    const QByteArray bytes = file.read(maxSize + 1);
    if (file.error() != QFileDevice::NoError)
        return failed(causeOr(work::lastFailureCause(), QStringLiteral("errore di lettura")));
    if (bytes.size() > maxSize)
        return {UserFileRead::TooLarge, {}, {}};
    return {UserFileRead::Read, bytes.toStdString(), {}};
}

QString writeUserFile(const QString &path, const std::string &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        work::FailureCause cause = work::lastFailureCause();
        if (cause == work::FailureCause::Unknown && file.error() == QFileDevice::PermissionsError)
            cause = work::FailureCause::Denied;
        return openRefusal(path, cause);
    }
    // Flushed here and checked: a write that stops half-way (a full disk)
    // must never reach the name, and QSaveFile's commit can let one through.
    if (file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size()) || !file.flush()) {
        const work::FailureCause cause = work::lastFailureCause();
        file.cancelWriting();
        return causeOr(cause, kDiskFull);
    }
    if (!work::commit()) {
        file.cancelWriting();
        return {};
    }
    if (!file.commit()) {
        const work::FailureCause cause = work::lastFailureCause();
        if (cause == work::FailureCause::Unknown && file.error() == QFileDevice::RenameError)
            return QStringLiteral("il file non può essere sostituito: è aperto in un altro programma?");
        return causeOr(cause, kDiskFull);
    }
    return {};
}

QString folderRefusal(const QString &folder, work::FailureCause cause)
{
    if (cause == work::FailureCause::Unknown || cause == work::FailureCause::Denied) {
        if (!QFileInfo(folder).isWritable())
            return QStringLiteral("la cartella è di sola lettura");
        const QStorageInfo disk(folder);
        if (disk.isValid() && disk.isReadOnly())
            return QStringLiteral("il disco è di sola lettura");
        if (disk.isValid() && disk.bytesAvailable() == 0)
            return kDiskFull;
    }
    return causeOr(cause, QStringLiteral("la cartella non accetta file"));
}

}  // namespace rotamet::catalogue
