// The manual's pages and where F1 leads, as plain tables without Qt: every
// face of the calculator opens the same sections. help/topics.h looks them
// up for the desktop window.
#pragma once

#include "form/titles.h"

namespace rotamet::help {

struct Page {
    const char *file;   // in the manual's folder, e.g. "finestra.html"
    const char *title;  // as the table of contents shows it
};

// The object name of a control (a control array without its index), a
// window or a dialog, or the title of a message box, and its section.
struct Topic {
    const char *name;
    const char *section;
};

// Every page of the manual, the contents page first.
inline constexpr Page kPages[] = {
    {"indice.html", "Sommario e indice analitico"},
    {"finestra.html", "La finestra e i dati da inserire"},
    {"risultati.html", "I risultati e come si ricavano"},
    {"alzate.html", "Le alzate per giro"},
    {"striscia.html", "La striscia dei tempi di comando"},
    {"stampa.html", "Stampa, anteprima e file PDF"},
    {"tabelle.html", "Copiare le tabelle"},
    {"pompe.html", "L'elenco delle pompe e il file delle pompe"},
    {"tastiera.html", "La tastiera"},
    {"web.html", "Rotamet nel browser"},
    {"messaggi.html", "I messaggi e cosa fare"},
};

// clang-format off
inline constexpr Topic kControls[] = {
    // The main window.
    {"cboCodice", "finestra.html#codice"},
    {"txtGiriMinuto", "finestra.html#giri"},
    {"optAlzataGiro", "alzate.html"},
    {"txtAngolo", "finestra.html#angolo"},
    {"cmdAngUp", "finestra.html#frecce"},
    {"cmdAngDown", "finestra.html#frecce"},
    {"txtMillisecondi", "finestra.html#millisecondi"},
    {"cmdMSUp", "finestra.html#frecce"},
    {"cmdMSDown", "finestra.html#frecce"},
    {"txtMillimetri", "finestra.html#millimetri"},
    {"cmdMMUp", "finestra.html#frecce"},
    {"cmdMMDown", "finestra.html#frecce"},
    {"cmdCalcola", "finestra.html#calcola"},
    {"cmdStampa", "stampa.html"},
    {"mnuStampa", "stampa.html#scelte"},
    {"lblValori", "risultati.html"},
    {"frmMain", "finestra.html"},
    // The pump dialog.
    {"txtCodice", "pompe.html#valori"},
    {"txtMinimo", "pompe.html#valori"},
    {"txtMassimo", "pompe.html#valori"},
    {"txtFineAlzata", "pompe.html#valori"},
    {"dlgPompa", "pompe.html#finestra-pompa"},
    // The import dialog.
    {"dlgImporta", "pompe.html#scambio"},
    // The print preview.
    {"frmAnteprima", "stampa.html#anteprima"},
    // "Intestazione del foglio".
    {"txtContatto", "stampa.html#intestazione"},
    {"dlgIntestazione", "stampa.html#intestazione"},
    // The help window and "Informazioni su Rotamet".
    {"frmGuida", "indice.html#uso"},
    {"dlgInformazioni", "indice.html#informazioni"},
};

// By the box's title (form/titles.h).
inline constexpr Topic kBoxes[] = {
    {titles::kCalculationError, "messaggi.html#errore-di-calcolo"},
    {titles::kPrintError, "messaggi.html#errore-di-stampa"},
    {titles::kPrintRun, "messaggi.html#stampa-scala"},
    {titles::kCatalogue, "messaggi.html#catalogo-pompe"},
    {titles::kAddPump, "messaggi.html#catalogo-pompe"},
    {titles::kEditPump, "messaggi.html#catalogo-pompe"},
    {titles::kDeletePump, "messaggi.html#catalogo-pompe"},
    {titles::kExportPumps, "messaggi.html#esporta-importa"},
    {titles::kImportPumps, "messaggi.html#esporta-importa"},
    {titles::kSheetHeading, "messaggi.html#intestazione"},
    {titles::kAbout, "indice.html#informazioni"},
};
// clang-format on

}  // namespace rotamet::help
