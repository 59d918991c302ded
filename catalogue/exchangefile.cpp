/*
 * Reads the bytes of a file to import under the pump file's size limit and turns each way the read
 * can fail into the words an exchange gives the user; writing passes straight to writeUserFile().
 */
#include "catalogue/exchangefile.h"

#include "catalogue/pumpfile.h"
#include "form/pumptexts.h"
#include "catalogue/userfile.h"

namespace rotamet::catalogue {

ExchangeRead readExchangeFile(const QString &path)
{
    UserFileRead read = readUserFile(path, PumpFile::kMaxSize);
    switch (read.status) {
    case UserFileRead::Read: return {std::move(read.bytes), {}};
    case UserFileRead::Missing: return {{}, QStringLiteral("il file non esiste")};
    case UserFileRead::Folder: return {{}, QStringLiteral("è una cartella")};
    case UserFileRead::NotAFile: return {{}, QStringLiteral("non è un file di testo: è una pipe o un dispositivo")};
    case UserFileRead::TooLarge: return {{}, QString::fromUtf8(pumptexts::kTooLarge)};
    // Failed leaves the switch, and the text is read.why, the cause readUserFile() gives.
    case UserFileRead::Failed: break;
    }
    return {{}, read.why};
}

QString writeExchangeFile(const QString &path, const std::string &text) { return writeUserFile(path, text); }

}  // namespace rotamet::catalogue
