/*
 * Shared by the PDF targets: error texts, the PDF write with its flush, a registry of hidden files
 * being written, and PdfPart. PdfPart's constructor checks or makes the folder, creates a new
 * hidden file under a random name, notes it in the registry, writes it, closes it, syncs it to
 * disk and makes it ordinary. giveName() or giveNameReplacing() then commits the job and renames
 * it, and the destructor removes it unless it was renamed. partsUnderWay is shared by every thread
 * under partsMutex, and removePartsUnderWay() empties it at the program's end.
 */
#include "print/targets/pdfwriting.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <mutex>
#include <set>

#include "numtext/numtext.h"
#include "print/page.h"
#include "print/system/filesystem.h"
#include "work/job.h"

namespace rotamet::print {

namespace {
std::mutex partsMutex;
std::set<QString> partsUnderWay;
}  // namespace

FileUnderWay::FileUnderWay(QString file) : file_(std::move(file))
{
    const std::lock_guard lock(partsMutex);
    partsUnderWay.insert(file_);
}

FileUnderWay::~FileUnderWay()
{
    const std::lock_guard lock(partsMutex);
    partsUnderWay.erase(file_);
}

void removePartsUnderWay()
{
    const std::lock_guard lock(partsMutex);
    // The lock is held for the whole loop, so no page can note or drop its file meanwhile; clear()
    // lets later destructors find nothing to erase.
    for (const QString &file : partsUnderWay)
        QFile::remove(file);
    partsUnderWay.clear();
}

RunTimeError pathError(const QString &folder, work::FailureCause cause)
{
    return pathError(folder, work::causeText(cause));
}

RunTimeError pathError(const QString &folder, const std::string &why)
{
    // With no cause in words, the text ends at the quoted folder, without ": ".
    return RunTimeError(errcode::PathFileAccess,
                        "Errore di accesso al percorso/file: impossibile scrivere in '"
                            + QDir::toNativeSeparators(folder).toStdString() + "'"
                            + (why.empty() ? std::string() : ": " + why));
}

RunTimeError folderLateError(const QString &folder, std::chrono::seconds deadline, bool mayStillCome)
{
    const std::string late = "La cartella '" + QDir::toNativeSeparators(folder).toStdString()
        + "' non risponde: la pagina non è stata scritta entro " + NumberText(std::int32_t(deadline.count()))
        + " secondi";
    if (mayStillCome)
        return RunTimeError(errcode::PathFileAccess,
                            late + ". Il file stava per prendere il suo nome, e potrebbe ancora comparire.");
    return RunTimeError(errcode::PathFileAccess, late + ", e non è stata salvata.");
}

bool writePdfFile(QFileDevice &file, const Page &page, const QPageLayout &layout, work::FailureCause &cause)
{
    // flush() comes before the error check so bytes still buffered are written and a failing write
    // shows on the file.
    if (writePdf(page, layout, file) && file.flush() && file.error() == QFile::NoError)
        return true;
    cause = work::lastFailureCause();
    // A resource error with no cause from the system is reported as a full disk.
    if (cause == work::FailureCause::Unknown && file.error() == QFile::ResourceError)
        cause = work::FailureCause::DiskFull;
    return false;
}

PdfPart::PdfPart(const QString &folder, const Page &page, Folder missing) : folder_(folder)
{
    work::FailureCause cause = work::FailureCause::Unknown;
    if (missing == Folder::Make) {
        if (!QDir().mkpath(folder))
            throw pathError(folder, work::lastFailureCause());
    } else if (!QFileInfo(folder).isDir()) {
        // A folder the system could not look at is no missing folder.
        cause = work::lastFailureCause();
        // Only an unknown cause is taken for a folder that is not there.
        throw cause == work::FailureCause::Unknown ? pathError(folder, work::kNoSuchFolder)
                                                   : pathError(folder, cause);
    }
    for (int attempt = 0; attempt < 100 && !created_; ++attempt) {
        // ".Rotamet-" and eight zero-padded hex digits of a random 32-bit number.
        const QString name = QString(".Rotamet-%1.pdf").arg(QRandomGenerator::global()->generate(), 8, 16, QChar('0'));
        file_.setFileName(QDir(folder).filePath(name));
        // NewOnly fails on an existing name, so no file is ever overwritten; a taken name just
        // means another try, up to 100.
        created_ = file_.open(QIODevice::WriteOnly | QIODevice::NewOnly);
        if (!created_) {
            cause = work::lastFailureCause();
            if (!file_.exists())
                break;  // not a name in use: the folder refuses
        }
    }
    if (!created_)
        throw pathError(folder, cause);
    // Noted before the write, so that removePartsUnderWay() can find it if the write gets stuck.
    noted_.emplace(file_.fileName());
    files::hide(file_.fileName());
    bool written = writePdfFile(file_, page, pdfPageLayout(page.orientation), cause);
    file_.close();
    // close() writes what is left; its failure shows only here.
    if (written && file_.error() != QFile::NoError) {
        written = false;
        cause = work::lastFailureCause();
    }
    // The contents reach the disk before the file can take its name.
    if (written && !files::syncToDisk(file_.fileName())) {
        written = false;
        cause = work::lastFailureCause();
    }
    if (!written) {
        QFile::remove(file_.fileName());  // no destructor runs for a constructor that throws
        throw pathError(folder, cause);
    }
    // Undoes files::hide() before the rename, so the named file is not hidden.
    files::makeOrdinary(file_.fileName());
}

bool PdfPart::giveName(const QString &path)
{
    // An abandoned job takes no name; the throw lets the destructor remove the hidden file.
    if (!work::commit())
        throw pathError(folder_, work::FailureCause::Unknown);  // abandoned: nobody waits for it
    switch (files::moveNoReplace(file_.fileName(), path)) {
    case files::Move::Done: kept_ = true; return true;
    case files::Move::NameTaken: return false;
    case files::Move::Failed: break;
    }
    // Move::Failed: the system refused the rename, with its cause when known.
    throw pathError(folder_, work::lastFailureCause());
}

void PdfPart::giveNameReplacing(const QString &path)
{
    if (!work::commit())
        throw pathError(folder_, work::FailureCause::Unknown);  // abandoned: nobody waits for it
    if (!files::moveReplacing(file_.fileName(), path))
        throw pathError(folder_, work::lastFailureCause());
    kept_ = true;
}

PdfPart::~PdfPart()
{
    file_.close();
    // After a rename kept_ is set, so the file that now carries the user's name is left alone.
    if (created_ && !kept_)
        QFile::remove(file_.fileName());
}

}  // namespace rotamet::print
