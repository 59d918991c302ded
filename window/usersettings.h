// Rotamet's settings as the window uses them (catalogue/settings.h): the
// workshop's contact at the end of the page's footer, and the one folder the
// file dialogs of export, import and "Salva come PDF…" open in. Read from
// their file (catalogue/settingsfile.h) when first needed and kept; every
// reading and writing of the file is done off the window's thread, one at a
// time, and waited for at most SettingsFile::kDeadline, except the folder
// the user chose, which is written without waiting. A child of the window,
// shared by the print choices and the pump list.
#pragma once

#include <QObject>
#include <QString>
#include <chrono>
#include <optional>
#include <string>

#include "catalogue/settingsfile.h"
#include "work/workthread.h"

namespace rotamet {

class UserSettings : public QObject {
    Q_OBJECT
public:
    // pumpFile: the pump file's path (the settings live beside it; none
    // when it is empty).
    UserSettings(const QString &pumpFile, QObject &window);

    // The file, as the system writes paths.
    QString shownPath() const;

    // The contact for the next page; empty when none is set or the file
    // cannot be read.
    std::string contact();
    // The settings as the file holds them, or why it cannot be read (then
    // read again at the next call).
    catalogue::SettingsFile::Loaded read();
    // Keeps the contact (cleaned: catalogue::cleanContact) for every page
    // from the next on. Empty when it is kept; else the message that says
    // why not, naming the file and the cause.
    QString setContact(const QString &contact);

    // The folder the user chose last (the folder of a file they exported,
    // imported or saved as a PDF); empty when none. Never touches the disk.
    QString folder();
    // Where an export or import dialog opens: folder() while it is there,
    // else the documents folder. Asked off the window's thread, at most
    // kFolderDeadline: a folder that does not answer is passed over.
    QString startFolder();
    static constexpr std::chrono::milliseconds kFolderDeadline{10000};
    // The folder of a file the user chose: the next dialog opens there. Kept
    // at once, and written to the file without waiting; a file that cannot
    // be written keeps it until the program ends.
    void rememberFolder(const QString &folder);

private:
    catalogue::SettingsFile file_;
    work::WorkThread thread_;
    std::optional<catalogue::Settings> known_;
    QString failure_;  // why the last reading failed
};

}  // namespace rotamet
