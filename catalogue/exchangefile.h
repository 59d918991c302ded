// The files that carry pumps from one catalogue to another: reading the file
// the user imports and writing the one they export, whole, as every file the
// user keeps is read and written (catalogue/userfile.h), with the words of an
// exchange for what the user chose wrongly. Both may wait for a disk or a
// file server: never on the window's thread. Owns no widget and shows no
// message; the texts of the files are catalogue/exchange's.
#pragma once

#include <QString>
#include <chrono>
#include <string>

namespace rotamet::catalogue {

// How long the window waits for an export or an import file: past it the
// file is taken as not answering (a file server gone).
inline constexpr std::chrono::milliseconds kExchangeDeadline{15000};

// The bytes of a file to import, or why it cannot be read: "il file non
// esiste", "è una cartella", "non è un file di testo: è una pipe o un
// dispositivo" (told at once: it is never opened), "è più grande di 1 MB:
// non è un file di pompe", else as readUserFile() says (the system's cause, such as "accesso negato"
// or "la cartella non è raggiungibile", or "il file non si apre").
struct ExchangeRead {
    std::string text;
    QString failure;  // empty when read
};
ExchangeRead readExchangeFile(const QString &path);

// Writes text as the whole file, as writeUserFile() does; why not ("la
// cartella non esiste", "il disco è pieno", "il file è di sola lettura", …),
// or empty.
QString writeExchangeFile(const QString &path, const std::string &text);

}  // namespace rotamet::catalogue
