/*
 * Gives each page the first free "Rotamet <date> NNN.pdf" name in the folder. nextFile() probes
 * names on the disk, workOutNextFile() stores its answer under mutex_ for deviceName(), and
 * deliver() writes a PdfPart, then claims a name, trying the next free one when another program
 * took it first. The existence check can be swapped process-wide through setFileCheck(), guarded
 * by checkMutex.
 */
#include "print/targets/pdffoldertarget.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "print/targets/pdfwriting.h"

namespace rotamet::print {

namespace {
std::mutex checkMutex;
std::function<bool(const QString &)> fileCheck;

bool fileExists(const QString &path)
{
    // The function is copied under the lock and called outside it, so a slow check holds no lock
    // and setFileCheck() can run meanwhile.
    std::function<bool(const QString &)> check;
    {
        const std::lock_guard lock(checkMutex);
        check = fileCheck;
    }
    return check ? check(path) : QFileInfo::exists(path);
}
}  // namespace

PdfFolderTarget::PdfFolderTarget(QString folder) : folder_(std::move(folder)) {}

QString PdfFolderTarget::documentsFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // writableLocation() gives an empty string when the system knows no documents folder.
    return folder.isEmpty() ? QDir::homePath() : folder;
}

QString PdfFolderTarget::suggestedFile(const QString &preferred)
{
    QString folder = preferred;
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = documentsFolder();
    if (!QFileInfo(folder).isDir())
        folder = QDir::homePath();
    // value_or(folder): with every number taken, the dialog opens on the folder alone.
    return PdfFolderTarget(folder).nextFile().value_or(folder);
}

void PdfFolderTarget::setFileCheck(std::function<bool(const QString &)> check)
{
    const std::lock_guard lock(checkMutex);
    fileCheck = std::move(check);
}

std::optional<QString> PdfFolderTarget::nextFile() const
{
    // The date is read on each call, so on a new day the numbers start again from 001 for that
    // day's names.
    const QString stem = QDir(folder_).filePath("Rotamet " + QDate::currentDate().toString(Qt::ISODate) + " ");
    for (int n = 1; n < 1000000; ++n) {
        // Padded to three digits: 7 gives "007"; from 1000 the number is written in full ("1000").
        const QString candidate = stem + QString::number(n).rightJustified(3, '0') + ".pdf";
        // Each probe may be a round trip to a file server, up to 999999 of them.
        if (!fileExists(candidate))
            return candidate;
    }
    return std::nullopt;
}

void PdfFolderTarget::workOutNextFile() const
{
    const std::optional<QString> next = nextFile();
    if (!next)
        return;  // no free number: the name found before stays
    const std::lock_guard lock(mutex_);
    // Kept in the system's form, ready for deviceName(), which must not touch the disk.
    next_ = QDir::toNativeSeparators(*next).toStdString();
}

std::string PdfFolderTarget::deviceName() const
{
    const std::lock_guard lock(mutex_);
    // Until a name is worked out, the user reads the folder.
    return next_.empty() ? QDir::toNativeSeparators(folder_).toStdString() : next_;
}

bool PdfFolderTarget::nextFileKnown() const
{
    const std::lock_guard lock(mutex_);
    return !next_.empty();
}

RunTimeError PdfFolderTarget::lateError(std::chrono::seconds deadline, bool mayStillCome) const
{
    return folderLateError(folder_, deadline, mayStillCome);
}

std::optional<PrintTarget::Handed> PdfFolderTarget::deliver(const Page &page)
{
    PdfPart part(folder_, page, PdfPart::Folder::Make);  // the documents folder may be made
    // Another program may take the free name first: the next one then.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::optional<QString> name = nextFile();
        if (!name)
            break;
        // false only when a file of that name appeared after nextFile() checked it; the next probe
        // then skips it.
        if (part.giveName(*name)) {
            // After the name is taken, the following free one is shown by deviceName().
            workOutNextFile();
            return Handed{QDir::toNativeSeparators(*name).toStdString(), {}};
        }
    }
    // Reached after 100 taken names or when no number is free: error 75 with no cause.
    throw pathError(folder_, work::FailureCause::Unknown);
}

}  // namespace rotamet::print
