// The title of every message box and dialog of the program, written once:
// the code that shows a box, the manual's table of F1 topics (help/topics.h)
// and the tests all read them from here.
#pragma once

#include <array>

namespace rotamet::titles {

// Message boxes.
inline constexpr const char *kCalculationError = "Errore di calcolo";
inline constexpr const char *kPrintError = "Errore di stampa";
inline constexpr const char *kPrintRun = "Stampa scala";
inline constexpr const char *kCatalogue = "Catalogo pompe";
inline constexpr const char *kAddPump = "Aggiungi pompa";   // also the pump dialog's
inline constexpr const char *kEditPump = "Modifica pompa";  // also the pump dialog's
inline constexpr const char *kDeletePump = "Elimina pompa";
inline constexpr const char *kExportPumps = "Esporta pompe";  // also the save dialog's
inline constexpr const char *kImportPumps = "Importa pompe";  // also the import dialog's
inline constexpr const char *kSheetHeading = "Intestazione del foglio";  // also its dialog's

// Every title a message box may carry.
inline constexpr std::array kBoxes{kCalculationError, kPrintError,  kPrintRun,    kCatalogue,
                                   kAddPump,          kEditPump,    kDeletePump,  kExportPumps,
                                   kImportPumps,      kSheetHeading};

// Windows and dialogs.
inline constexpr const char *kMainWindow = "Rotamet - 09/12/2023";
inline constexpr const char *kPreview = "Anteprima di stampa";
inline constexpr const char *kHelp = "Guida di Rotamet";
inline constexpr const char *kAbout = "Informazioni su Rotamet";

}  // namespace rotamet::titles
