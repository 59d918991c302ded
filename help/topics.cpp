/*
 * Maps the widget holding keyboard focus to an address in the manual under qrc:/manuale/. topicFor
 * walks from that widget up through its parents. A message box met on the way is looked up by its
 * window title in the box table. Any other widget is looked up by its object name, stripped of a
 * trailing "_<digits>" index, in the control table. The match nearest the focus wins; when none
 * matches, the first entry of the page table is used, and the accessors hand out the same tables
 * as spans.
 */
#include "help/topics.h"

#include <QMessageBox>
#include <QRegularExpression>
#include <QWidget>

#include "form/titles.h"

namespace rotamet::help {

namespace {

// The first entry is the fallback page of topicFor, so the contents page must stay first.
constexpr Page kPages[] = {
    {"indice.html", "Sommario e indice analitico"},
    {"finestra.html", "La finestra e i dati da inserire"},
    {"risultati.html", "I risultati e come si ricavano"},
    {"alzate.html", "Le alzate per giro"},
    {"striscia.html", "La striscia dei tempi di comando"},
    {"stampa.html", "Stampa, anteprima e file PDF"},
    {"tabelle.html", "Copiare le tabelle"},
    {"pompe.html", "L'elenco delle pompe e il file delle pompe"},
    {"tastiera.html", "La tastiera"},
    {"messaggi.html", "I messaggi e cosa fare"},
};

// clang-format off
constexpr Topic kControls[] = {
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
    // The help window and "Informazioni su Rotamet".
    {"frmGuida", "indice.html#uso"},
    {"dlgInformazioni", "indice.html#informazioni"},
};

// By the box's title (form/titles.h).
constexpr Topic kBoxes[] = {
    {titles::kCalculationError, "messaggi.html#errore-di-calcolo"},
    {titles::kPrintError, "messaggi.html#errore-di-stampa"},
    {titles::kPrintRun, "messaggi.html#stampa-scala"},
    {titles::kCatalogue, "messaggi.html#catalogo-pompe"},
    {titles::kAddPump, "messaggi.html#catalogo-pompe"},
    {titles::kEditPump, "messaggi.html#catalogo-pompe"},
    {titles::kDeletePump, "messaggi.html#catalogo-pompe"},
    {titles::kExportPumps, "messaggi.html#esporta-importa"},
    {titles::kImportPumps, "messaggi.html#esporta-importa"},
    {titles::kAbout, "indice.html#informazioni"},
};
// clang-format on

// "optAlzataGiro_2" is a member of the control array optAlzataGiro.
QString designName(const QString &objectName)
{
    // Static, so the pattern is compiled once; it strips only an underscore followed by digits at
    // the very end: "optAlzataGiro_2" becomes "optAlzataGiro", while "cmd_Up" is left as it is.
    static const QRegularExpression member(QStringLiteral("_\\d+$"));
    return QString(objectName).remove(member);
}

}  // namespace

std::span<const Page> pages() { return kPages; }
std::span<const Topic> controlTopics() { return kControls; }
std::span<const Topic> boxTopics() { return kBoxes; }

QUrl manualUrl(const QString &fileAndAnchor) { return QUrl(QStringLiteral("qrc:/manuale/") + fileAndAnchor); }

QUrl topicForBox(const QString &title)
{
    // Linear scan comparing the whole title exactly; several titles may share one section, and an
    // unknown title gets the messages page without an anchor.
    for (const Topic &t : kBoxes) {
        if (title == QString::fromUtf8(t.name))
            return manualUrl(QString::fromUtf8(t.section));
    }
    return manualUrl(QStringLiteral("messaggi.html"));
}

QUrl topicFor(const QWidget *focus)
{
    // A null focus skips the loop and gives the contents page.
    for (const QWidget *w = focus; w; w = w->parentWidget()) {
        // A message box ends the walk even when its title is unknown, so its parents are never
        // searched.
        if (const auto *box = qobject_cast<const QMessageBox *>(w))
            return topicForBox(box->windowTitle());
        const QString name = designName(w->objectName());
        for (const Topic &t : kControls) {
            // Control names are read as Latin-1 here, box titles above as UTF-8.
            if (name == QLatin1String(t.name))
                return manualUrl(QString::fromUtf8(t.section));
        }
    }
    return manualUrl(QString::fromUtf8(kPages[0].file));
}

}  // namespace rotamet::help
