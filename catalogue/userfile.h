// The one way to read and write a file the user keeps (the pumps' file, the
// file of an export or an import): a read with a size cap, and a write of
// the whole file with QSaveFile in its own folder, complete or not at all.
// A failure the system explains is told with the system's own cause
// (work/failurecause.h), in the words the user reads; the program's own
// words only where the system gives none. Either may wait for a disk or a
// file server: never on the window's thread. Owns no widget and shows no
// message: the messages around these causes are their callers'.
#pragma once

#include <QString>
#include <string>

#include "work/failurecause.h"

namespace rotamet::catalogue {

// What reading a file gave: its bytes, or why not. The reasons that
// depend on what the caller expected there (nothing at that name, a folder,
// a larger file) are left for the caller to word.
struct UserFileRead {
    enum Status {
        Read,
        // Nothing at that name, as the system says: a name it could not look
        // at, or a link that leads nowhere, is not missing but Failed.
        Missing,
        Folder,  // a folder at that name
        // A pipe, a device or a socket at that name: never opened, since it
        // would hold the reading for ever, or never end.
        NotAFile,
        TooLarge,  // larger than the cap
        Failed,    // not read: why says why
    };
    Status status = Missing;
    std::string bytes;  // Read
    // Failed: the system's cause ("accesso negato", "la cartella non è
    // raggiungibile", …), else "il file non esiste" (a link that leads
    // nowhere), "il file non si apre" or "errore di lettura".
    QString why;
};
UserFileRead readUserFile(const QString &path, qint64 maxSize);

// Writes bytes as the whole file at path, whose folder must exist: an
// existing file is replaced only once the new one is complete. Why not, or
// empty: the system's cause, else the program's words ("la cartella non
// esiste", "al suo posto c'è una cartella", "il file è di sola lettura",
// "la cartella è di sola lettura", "il disco è pieno", …). A job given up
// (work/job.h) before the file takes its name writes nothing, and returns
// empty too, since nobody waits for it.
QString writeUserFile(const QString &path, const std::string &bytes);

// Why nothing could be made in folder (a new file, a lock file); cause:
// what the failing call said.
QString folderRefusal(const QString &folder, work::FailureCause cause);

// cause in the user's words; otherwise when the system gave none.
QString causeOr(work::FailureCause cause, const QString &otherwise);

}  // namespace rotamet::catalogue
