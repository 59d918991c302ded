// The one setting file Rotamet keeps, beside the pump file, as text without
// Qt: the workshop's contact, printed at the end of every page's footer, and
// the folder the file dialogs (export, import, "Salva come PDF…") open in,
// the last one the user chose. The file is UTF-8 text, one "name=value" line
// each:
//   contatto=Officina Rossi, tel. 0123 456789
//   cartella=/home/mario/Documenti/Pompe
// Any bytes read give settings within the bounds below (lines of other
// names, or beyond the bounds, are dropped); the text written reads back to
// the same settings. Reading and writing the file itself is
// catalogue/settingsfile.h.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace rotamet::catalogue {

struct Settings {
    std::string contact;  // as cleanContact() leaves it; empty: none
    std::string folder;   // UTF-8 with no control character; empty: none
    friend bool operator==(const Settings &, const Settings &) = default;
};

// The longest contact, in characters: what the dialog takes and the file
// keeps. The page fits what it can of it on the footer's line (some 35
// characters).
inline constexpr std::size_t kMaxContactLength = 60;
// The longest folder kept, in bytes.
inline constexpr std::size_t kMaxFolderBytes = 4096;

// A contact as the page prints it: UTF-8 (bytes that are not UTF-8 are
// dropped), each control character, line or paragraph separator and
// direction mark a blank, no blanks around it, at most kMaxContactLength
// characters.
//   cleanContact("  officina@rossi.it\n") → "officina@rossi.it"
//   cleanContact("tel.\t0123") → "tel. 0123"
std::string cleanContact(std::string_view typed);

// The settings in a file's text: a byte order mark dropped, text that is not
// UTF-8 read as Windows-1252, lines split at "\n" (one "\r" before it
// dropped), the names before "=" in any case; the last line of a name counts.
// A folder with a control character or longer than kMaxFolderBytes is none.
Settings readSettings(std::string_view text);

// The file's text for settings: a line for each one that is set.
std::string settingsText(const Settings &settings);

}  // namespace rotamet::catalogue
