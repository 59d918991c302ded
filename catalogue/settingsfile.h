// The file of Rotamet's settings (catalogue/settings.h): impostazioni.txt,
// in the pump file's folder. Read and written as every file the user keeps
// (catalogue/userfile.h), whole; a change reads the file afresh and writes
// it only when it could be read, so a file that cannot be read is never
// written over. Either may wait for a disk or a file server: never on the
// window's thread. Owns no widget and shows no message.
#pragma once

#include <QString>
#include <chrono>
#include <functional>
#include <optional>

#include "catalogue/settings.h"

namespace rotamet::catalogue {

class SettingsFile {
public:
    // path empty: no file; nothing can be kept.
    explicit SettingsFile(QString path = {}) : path_(std::move(path)) {}
    const QString &path() const { return path_; }

    // impostazioni.txt beside the pump file (empty when that is empty).
    static QString besidePumpFile(const QString &pumpFile);
    // A larger file is not read: no settings of Rotamet's are that long.
    static constexpr qint64 kMaxSize = 64 * 1024;
    // How long the window waits for a reading or a change.
    static constexpr std::chrono::milliseconds kDeadline{15000};

    // The settings; none when there is no file. Why it could not be read
    // ("accesso negato", "al suo posto c'è una cartella", …), else empty.
    struct Loaded {
        Settings settings;
        QString failure;
    };
    Loaded load() const;

    // Reads the file, makes the change and writes it whole, making the
    // folder if it is missing (the program's own). The settings as written,
    // or why not in the system's words ("il disco è pieno", …), with the
    // file as it was. A change given up (work/job.h) before the file takes
    // its new text leaves it as it was.
    struct Changed {
        std::optional<Settings> settings;
        QString failure;
    };
    Changed change(const std::function<void(Settings &)> &edit) const;

private:
    QString path_;
};

}  // namespace rotamet::catalogue
