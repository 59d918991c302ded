/*
 * Puts impostazioni.txt in the pump file's folder and loads it through readUserFile(), turning
 * each failure status into words. A change runs as read, edit, make the folder, then write.
 * Because change() reads through load(), a file that cannot be read stops the change before the
 * edit or any write.
 */
#include "catalogue/settingsfile.h"

#include <QDir>
#include <QFileInfo>

#include "catalogue/userfile.h"
#include "work/failurecause.h"

namespace rotamet::catalogue {

QString SettingsFile::besidePumpFile(const QString &pumpFile)
{
    // absolutePath() resolves a relative pump file path against the current directory.
    return pumpFile.isEmpty() ? QString()
                              : QDir(QFileInfo(pumpFile).absolutePath()).filePath(QStringLiteral("impostazioni.txt"));
}

SettingsFile::Loaded SettingsFile::load() const
{
    if (path_.isEmpty())
        return {};
    UserFileRead read = readUserFile(path_, kMaxSize);
    switch (read.status) {
    case UserFileRead::Read: return {readSettings(read.bytes), {}};
    // A missing file is not a failure: it gives default settings, and the first change creates the
    // file.
    case UserFileRead::Missing: return {};
    case UserFileRead::Folder: return {{}, QStringLiteral("al suo posto c'è una cartella")};
    case UserFileRead::TooLarge: return {{}, QStringLiteral("è più grande di 64 kB")};
    case UserFileRead::Failed: break;
    }
    return {{}, read.why};
}

SettingsFile::Changed SettingsFile::change(const std::function<void(Settings &)> &edit) const
{
    if (path_.isEmpty())
        return {std::nullopt, QStringLiteral("non c'è una cartella in cui salvarle")};
    // Read afresh rather than trusting the caller's copy: another copy of the program may have
    // written the file since.
    Loaded loaded = load();
    if (!loaded.failure.isEmpty())
        return {std::nullopt, loaded.failure};
    edit(loaded.settings);
    // The folder is made only after the file has been read and edited; mkpath() also succeeds when
    // the folder already exists.
    if (!QDir().mkpath(QFileInfo(path_).absolutePath()))
        return {std::nullopt, causeOr(work::lastFailureCause(), QStringLiteral("la cartella non può essere creata"))};
    // On success the result is what readSettings() makes of the text written, so, for example, a
    // contact typed with a tab comes back with a blank.
    if (const QString why = writeUserFile(path_, settingsText(loaded.settings)); !why.isEmpty())
        return {std::nullopt, why};
    // What the file holds now, as the next reading will give it.
    return {readSettings(settingsText(loaded.settings)), {}};
}

}  // namespace rotamet::catalogue
