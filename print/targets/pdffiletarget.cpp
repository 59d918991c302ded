/*
 * Writes the page whole into a hidden file in the chosen file's folder through PdfPart, then gives
 * it the chosen name in one step, with or without replacing. deviceName() and the errors show
 * paths with the system's separators, and lateError() names the folder.
 */
#include "print/targets/pdffiletarget.h"

#include <QDir>
#include <QFileInfo>

#include "print/targets/pdfwriting.h"

namespace rotamet::print {

// The path is kept with "/" so that QFileInfo and PdfPart see one form; it is turned back into
// native separators only for the user.
PdfFileTarget::PdfFileTarget(QString path, bool replace)
    : path_(QDir::fromNativeSeparators(std::move(path))), replace_(replace)
{}

std::string PdfFileTarget::deviceName() const { return QDir::toNativeSeparators(path_).toStdString(); }

RunTimeError PdfFileTarget::lateError(std::chrono::seconds deadline, bool mayStillCome) const
{
    return folderLateError(QFileInfo(path_).absolutePath(), deadline, mayStillCome);
}

std::optional<PrintTarget::Handed> PdfFileTarget::deliver(const Page &page)
{
    PdfPart part(QFileInfo(path_).absolutePath(), page, PdfPart::Folder::MustExist);
    // giveNameReplacing() never reports a taken name and throws on failure; only giveName() can
    // return false.
    if (replace_)
        part.giveNameReplacing(path_);
    else if (!part.giveName(path_))
        throw RunTimeError(errcode::FileExists, "Il file esiste già: '" + deviceName() + "'");
    return Handed{deviceName(), {}};
}

}  // namespace rotamet::print
