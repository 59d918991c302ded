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

// The list's menu.
inline constexpr const char *kMenuAdd = "Aggiungi pompa…";
inline constexpr const char *kMenuEdit = "Modifica pompa…";
inline constexpr const char *kMenuDelete = "Elimina pompa";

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

}  // namespace rotamet::pumptexts
