// Pumps handed from one catalogue to another: the text an export writes, and
// what an import of such a text would do to a catalogue (the plan), then the
// plan applied with the user's choices. No Qt, no files: reading and writing
// the files is catalogue/exchangefile's job, showing the plan the window's.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/catalogue.h"

namespace rotamet::catalogue {

// The text of an exported file: the pump file's own format (fileText) with
// the user's pumps alone; neither the built-in pumps nor the lines of the
// pump file that could not be read.
std::string exportText(const Catalogue &catalogue);

// A pump of the file whose code the catalogue has with other figures.
struct Conflict {
    Pump own;     // as the catalogue has it
    Pump theirs;  // as the file has it
};

// A line of the file that is not imported, and why (Italian, as the user
// reads it). text is the line in UTF-8, whatever its encoding in the file.
struct RefusedLine {
    int number = 0;
    std::string text;
    std::string reason;
};

// Why a file is not imported at all, in the user's words: the cause
// ("non è un file di testo: …", "i numeri hanno il punto decimale, …") and
// what to do about it.
struct FileRefusal {
    std::string cause;
    std::string remedy;
};

// What importing a file into a catalogue would do.
struct ImportPlan {
    std::vector<Pump> added;           // codes the catalogue lacks, by code
    std::vector<Conflict> conflicts;   // codes it has with other figures, by code
    std::vector<std::string> present;  // codes it has as they are, built-in ones too
    std::vector<RefusedLine> refused;  // in the file's order; a built-in code with other figures too
    // The file as a whole is not imported; then the plan holds nothing else.
    std::optional<FileRefusal> fileRefused;

    bool empty() const
    {
        return added.empty() && conflicts.empty() && present.empty() && refused.empty() && !fileRefused;
    }
    // Whether applying it can change anything.
    bool changes() const { return !added.empty() || !conflicts.empty(); }
};

// The plan for the bytes of a file. Read as readFile() reads them (UTF-8 or
// Windows-1252, with or without a byte order mark, "\r\n" or "\n", fields
// in double quotes), and besides:
// - UTF-16, little- or big-endian, after its byte order mark (Excel's
//   "Testo Unicode");
// - fields separated by tabs when the first line that is not blank has a
//   tab and no ";";
// - refused as a whole: bytes that are no text (a NUL, control characters
//   where text has none, a zip such as an .ods or .xlsx, an .xls), and a
//   file whose figures have a decimal point ("37.35", as a spreadsheet set
//   to English writes them) where none has a comma.
ImportPlan planImport(const Catalogue &catalogue, std::string_view fileBytes);

// What an import did, in the user's words, read from the catalogue after it
// (`after`; another copy of the program may have changed the file
// meanwhile): a line for each kind of pump the plan had (added, changed to
// the file's figures, left with the user's own, already the same), with
// their first codes, then the lines refused with their reasons (the first
// three). With nothing added or changed, it says so first.
//   "Pompe aggiunte: 1 (0445010802)\n"
//   "Pompe già uguali nel catalogo: 1 (0445010800)\n"
//   "Righe rifiutate: 1\n"
//   "riga 5: Codice: 0445010760 è una pompa di serie: non si cambia."
std::string importSummary(const Catalogue &after, const ImportPlan &plan);

// Why a code that a spreadsheet made into a number is refused, or empty when
// the code is no such number. Only digits and fewer than kMinCodeLength of
// them (the leading zero dropped), or a number in scientific notation:
//   spreadsheetNumberReason("445010760")  → "… il foglio di calcolo ha tolto lo zero iniziale …"
//   spreadsheetNumberReason("4,4501E+08") → "… in notazione scientifica …"
//   spreadsheetNumberReason("0445010760") → ""
std::string spreadsheetNumberReason(std::string_view code);

// Applies the plan to catalogue (read afresh, it may differ from the one the
// plan was made on): adds the new pumps whose code it still lacks, and for
// each conflict (in the plan's order) takes the file's pump where
// takeTheirs says so, else keeps the catalogue's. A code that has come into
// the catalogue meanwhile keeps the catalogue's pump. How many pumps were
// added or changed.
std::size_t applyImport(Catalogue &catalogue, const ImportPlan &plan, const std::vector<bool> &takeTheirs);

}  // namespace rotamet::catalogue
