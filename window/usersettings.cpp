/*
 * Holds the user settings read from a file beside the pumps' file, cached in known_ after the
 * first read. A failed read is noted in failure_. Reads and the contact's write run on thread_ and
 * are waited for up to a deadline. Changes of folder are written without waiting, and not at all
 * while the last read failed. startFolder offers the remembered folder when it still exists, else
 * the Documents folder.
 */
#include "window/usersettings.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "numtext/numtext.h"
#include "numtext/qtext.h"
#include "work/offthread.h"

namespace rotamet {

namespace {

// Whole seconds, cut toward zero: 2500 ms gives 2.
QString seconds(std::chrono::milliseconds wait)
{
    return qs(NumberText(std::int32_t(std::chrono::duration_cast<std::chrono::seconds>(wait).count())));
}

QString documentsFolder() { return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation); }

}  // namespace

UserSettings::UserSettings(const QString &pumpFile, QObject &window)
    : QObject(&window), file_(catalogue::SettingsFile::besidePumpFile(pumpFile))
{}

QString UserSettings::shownPath() const { return QDir::toNativeSeparators(file_.path()); }

catalogue::SettingsFile::Loaded UserSettings::read()
{
    // The cache answers only while the last read succeeded; after a failure, each call of read()
    // tries the file again.
    if (known_ && failure_.isEmpty())
        return {*known_, {}};
    // The file object is copied into the work, so the work does not use this object.
    work::Answer<catalogue::SettingsFile::Loaded> answer = thread_.await<catalogue::SettingsFile::Loaded>(
        [file = file_] { return file.load(); }, catalogue::SettingsFile::kDeadline);
    catalogue::SettingsFile::Loaded loaded;
    // The three handlers give the text for an error thrown by the work, for a wait past the
    // deadline, and for the program closing.
    if (answer.hasValue())
        loaded = *std::move(answer).value();
    else
        loaded.failure = answer.whyNot(
            [](const RunTimeError &error) { return qs(error.description()); },
            [](bool) {
                return QStringLiteral("il file non risponde entro %1 secondi")
                    .arg(seconds(catalogue::SettingsFile::kDeadline));
            },
            [] { return QStringLiteral("il programma si chiude"); });
    // A file that cannot be read is read once more only when the settings
    // are asked for by their dialog: a print does not wait for it again.
    failure_ = loaded.failure;
    // A failed read fills known_ only the first time, so settings from an earlier good read
    // survive a later failure. known_ is always set after read().
    if (!known_ || failure_.isEmpty())
        known_ = loaded.settings;
    return loaded;
}

std::string UserSettings::contact()
{
    if (!known_)
        read();
    return known_->contact;
}

QString UserSettings::setContact(const QString &contact)
{
    // Written cleaned, whatever the user typed around it.
    const std::string cleaned = catalogue::cleanContact(ss(contact));
    // A folder kept for this run only (its file could not be written) goes
    // along.
    const std::string folder = known_ ? known_->folder : std::string();
    work::Answer<catalogue::SettingsFile::Changed> answer = thread_.await<catalogue::SettingsFile::Changed>(
        [file = file_, cleaned, folder] {
            return file.change([&](catalogue::Settings &s) {
                s.contact = cleaned;
                if (!folder.empty())
                    s.folder = folder;
            });
        },
        catalogue::SettingsFile::kDeadline);
    QString why;
    if (answer.hasValue()) {
        const catalogue::SettingsFile::Changed &changed = *answer.value();
        // Saved: the cache takes what was written, and the failure is cleared, so rememberFolder
        // writes again. An empty result means the contact was saved.
        if (changed.settings) {
            known_ = changed.settings;
            failure_.clear();
            return {};
        }
        why = changed.failure;
    } else {
        why = answer.whyNot([](const RunTimeError &error) { return qs(error.description()); },
                            [](bool mayBeSaved) {
                                return mayBeSaved ? QStringLiteral("il file non ha risposto entro %1 secondi; il "
                                                                   "contatto potrebbe essere salvato comunque")
                                                        .arg(seconds(catalogue::SettingsFile::kDeadline))
                                                  : QStringLiteral("il file non risponde entro %1 secondi")
                                                        .arg(seconds(catalogue::SettingsFile::kDeadline));
                            },
                            [] { return QStringLiteral("il programma si chiude"); });
    }
    // The message gives the file's path and then, in parentheses, the reason.
    return QStringLiteral("Il contatto non è stato salvato:\n%1\n(%2)").arg(shownPath(), why);
}

QString UserSettings::folder()
{
    if (!known_)
        read();
    return qs(known_->folder);
}

QString UserSettings::startFolder()
{
    const QString remembered = folder();
    if (remembered.isEmpty())
        return documentsFolder();
    // The test runs off the window's thread, so a slow or missing drive delays the dialog by at
    // most kFolderDeadline. A timeout counts as no folder.
    const work::Answer<bool> there
        = work::awaitOffThread<bool>([remembered] { return QFileInfo(remembered).isDir(); }, kFolderDeadline);
    return there.hasValue() && *there.value() ? remembered : documentsFolder();
}

void UserSettings::rememberFolder(const QString &chosen)
{
    // Stored with forward slashes, so the same folder in native form compares equal and causes no
    // write.
    const std::string folder = ss(QDir::fromNativeSeparators(chosen));
    if (!known_)
        read();
    if (folder.empty() || known_->folder == folder)
        return;
    known_->folder = folder;
    if (!failure_.isEmpty())
        return;  // not written over a file that could not be read
    // Nobody waits: a file that cannot be written keeps the folder for this
    // run only, which the user does not need to be told.
    thread_.run(
        this, [file = file_, folder] { file.change([&folder](catalogue::Settings &s) { s.folder = folder; }); },
        [](std::optional<RunTimeError>) {});
}

}  // namespace rotamet
