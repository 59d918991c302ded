// The pump list's texts without Qt: the pump dialog's fields, its rules and
// the questions and menu entries of the list, written once for every face
// of the calculator. Titles are in form/titles.h; the reasons a pump is
// refused come from catalogue::readPump and the Catalogue.
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "form/keyrules.h"

namespace rotamet::pumptexts {

// A field of the pump dialog, in the order of catalogue::Field, which is the
// tab order.
struct Field {
    const char *name;
    const char *label;       // with the "&" of its Alt key
    const char *spokenName;  // what a screen reader says
    const char *toolTip;
    int typedLimit;
    int widthChars;
    void (*keyRule)(int &keyAscii);
};

inline constexpr std::array<Field, 4> kFields{{
    {"txtCodice", "&Codice:", "Codice pompa", "Da 10 a 13 cifre o lettere, come 0445010760", 13, 14,
     keyrules::pumpCode},
    {"txtMinimo", "Mi&nimo [mm]:", "Dimensione minima dell'albero in millimetri",
     "Minima dimensione dell'albero attraverso la camma, in mm, come 37,35", 6, 7, keyrules::decimalNumber},
    {"txtMassimo", "Ma&ssimo [mm]:", "Dimensione massima dell'albero in millimetri",
     "Massima dimensione dell'albero attraverso la camma, in mm, come 46,95", 6, 7, keyrules::decimalNumber},
    {"txtFineAlzata", "&Fine alzata [°]:", "Gradi di fine alzata della camma",
     "Gradi di fine alzata della camma, un numero intero da 1 a 360", 3, 4, keyrules::wholeNumber},
}};

inline constexpr const char *kRules
    = "Dimensioni in mm con la virgola, 0 < minimo < massimo ≤ 100.\nFine alzata in gradi interi, da 1 a 360.";

// The list's menu, with the letters of their Alt keys (none the same as the
// text field's own entries above them, in Italian or English).
inline constexpr const char *kMenuAdd = "&Aggiungi pompa…";
inline constexpr const char *kMenuEdit = "Mo&difica pompa…";
inline constexpr const char *kMenuDelete = "E&limina pompa";

// Enter on a code the catalogue lacks.
inline std::string notInCatalogue(const std::string &code)
{
    return "Il codice " + code + " non è in catalogo. Aggiungerlo?";
}

// Deleting a user pump; lines: how many lines of the file hold its code.
inline std::string deleteQuestion(const std::string &code, std::size_t lines)
{
    std::string question = "Eliminare la pompa " + code + " dal catalogo?";
    if (lines > 1)
        question += "\nIl codice è su " + std::to_string(lines) + " righe del file: saranno eliminate tutte.";
    return question;
}

// ---- Export and import.

inline constexpr const char *kMenuExport = "&Esporta pompe…";
inline constexpr const char *kMenuImport = "I&mporta pompe…";
inline constexpr const char *kExportEnabled = "Salva le pompe aggiunte in un file, da importare su un altro PC";
inline constexpr const char *kExportDisabled = "Non ci sono pompe aggiunte da esportare";
inline constexpr const char *kExportFileName = "pompe-rotamet.csv";

// A file larger than this is no pump file (the pump file's own cap too).
inline constexpr std::size_t kMaxFileBytes = 1024 * 1024;
inline constexpr const char *kTooLarge = "è più grande di 1 MB: non è un file di pompe";

inline std::string exported(std::size_t pumps, const std::string &where)
{
    return pumps == 1 ? "Esportata 1 pompa in:\n" + where
                      : "Esportate " + std::to_string(pumps) + " pompe in:\n" + where;
}
inline std::string notExported(const std::string &where, const std::string &why)
{
    return "Le pompe non sono state esportate:\n" + where + "\n(" + why + ")";
}
inline std::string notImported(const std::string &where, const std::string &why)
{
    return "Il file non può essere importato:\n" + where + "\n(" + why + ")\n\nIl catalogo non è cambiato.";
}
// A file refused as a whole (no text, or every figure with a decimal point):
// why, and what to do.
inline std::string refusedFile(const std::string &where, const std::string &why, const std::string &remedy)
{
    return "Il file non può essere importato:\n" + where + "\n(" + why + ")\n\n" + remedy
           + "\n\nIl catalogo non è cambiato.";
}
// The box that ends an import: the file, then what the import did.
inline std::string imported(const std::string &where, const std::string &summary)
{
    return "Importazione dal file:\n" + where + "\n\n" + summary;
}
inline std::string noPumps(const std::string &where)
{
    return "Il file non contiene pompe:\n" + where + "\n\nIl catalogo non è cambiato.";
}

// The import dialog (dlgImporta). Captions keep the "&" of their Alt key.
// A pump's figures in its lists, from their texts: "37,35 – 46,95 mm, 110°".
inline std::string figures(const std::string &minimo, const std::string &massimo, const std::string &fineAlzata)
{
    return minimo + " – " + massimo + " mm, " + fineAlzata;
}
inline std::string fromFile(const std::string &where) { return "Dal file:\n" + where; }
inline constexpr const char *kAddedName = "Pompe nuove";
inline std::string addedTitle(std::size_t n)
{
    return "Pompe &nuove, da aggiungere (" + std::to_string(n) + "):";
}
inline constexpr const char *kCodeColumn = "Codice";
inline constexpr const char *kFiguresColumn = "Valori";
inline constexpr const char *kOwnColumn = "I miei valori";
inline constexpr const char *kTheirsColumn = "Valori del file";
inline constexpr const char *kConflictsName = "Pompe già in catalogo con altri valori";
inline constexpr const char *kConflictsHelp
    = "Spazio spunta una pompa: la spunta prende i valori del file, senza spunta restano i miei";
inline std::string conflictsTitle(std::size_t n)
{
    return "Pompe già in catalogo con &altri valori (" + std::to_string(n)
           + "): con la spunta si prendono i valori del file";
}
inline constexpr const char *kKeepAll = "&Tieni tutte le mie";
inline constexpr const char *kKeepAllName = "Tieni i miei valori per tutte le pompe";
inline constexpr const char *kTakeAll = "&Prendi tutte dal file";
inline constexpr const char *kTakeAllName = "Prendi i valori del file per tutte le pompe";
inline std::string presentText(std::size_t n, const std::string &codes)
{
    return "Già in catalogo, senza cambiamenti (" + std::to_string(n) + "): " + codes;
}
inline constexpr const char *kRefusedName = "Righe rifiutate";
inline constexpr const char *kLineColumn = "Riga";
inline constexpr const char *kReasonColumn = "Motivo";
inline constexpr const char *kTextColumn = "Testo";
inline std::string refusedTitle(std::size_t n)
{
    return "&Righe rifiutate, che non saranno importate (" + std::to_string(n) + "):";
}
inline constexpr const char *kNothing = "Il file non ha pompe da aggiungere né da cambiare.";
inline constexpr const char *kImport = "&Importa";
inline constexpr const char *kCancel = "Annulla";

}  // namespace rotamet::pumptexts
