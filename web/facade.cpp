// The web face's side of the calculator, compiled to WebAssembly: the
// window's event procedures over the same floors the desktop window stands on
// (number text, the design table, the key rules, the step arithmetic, the
// titles and captions, the calculation run, the pump catalogue). The page's
// script only draws, forwards events and stores: it hands this module an
// object with a few drawing calls (the Page below), and every rule, figure,
// message and pattern comes from here.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "calc/calculation.h"
#include "calc/formview.h"
#include "catalogue/catalogue.h"
#include "catalogue/exchange.h"
#include "form/captions.h"
#include "form/design.h"
#include "form/keyrules.h"
#include "form/pumptexts.h"
#include "form/steps.h"
#include "form/titles.h"
#include "help/topictable.h"
#include "numtext/numtext.h"
#include "print/printer.h"
#include "print/stampascala.h"

namespace rotamet::web {

using emscripten::val;

namespace {

std::string elementId(const char *name, int index)
{
    return index >= 0 ? std::string(name) + "_" + std::to_string(index) : std::string(name);
}

std::string cssColour(int red, int green, int blue)
{
    return "rgb(" + std::to_string(red) + "," + std::to_string(green) + "," + std::to_string(blue) + ")";
}

std::string lblValori(int index) { return elementId("lblValori", index); }

const char *fieldId(calc::Field f)
{
    switch (f) {
    case calc::Field::GiriMinuto: return "txtGiriMinuto";
    case calc::Field::Angolo: return "txtAngolo";
    case calc::Field::Millisecondi: return "txtMillisecondi";
    case calc::Field::Millimetri: break;
    }
    return "txtMillimetri";
}

// The printer of the web face: the printing procedure (print/stampascala)
// draws on it as on the desktop's page composer; it keeps every text and
// line of the page, in twips, and hands the page to the browser, which draws
// it (as SVG) and opens its own print, with "Salva come PDF". Text is measured
// by the page in the fonts it serves, the metric twins the desktop measures.
class WebPrinter final : public print::Printer {
public:
    explicit WebPrinter(val page) : page_(std::move(page)) {}

    // The browser's print names no printer to the page.
    static constexpr const char *kName = "stampa del browser";

    void setOrientation(std::int16_t orientation) override
    {
        if (orientation != 1 && orientation != 2)
            throw RunTimeError(errcode::InvalidPropertyValue);
        killDoc();
    }
    void setFontName(const std::string &name) override { font_ = name; }
    void setFontSize(float points) override
    {
        if (!(points > 0 && points <= 2048))
            throw RunTimeError(errcode::InvalidPropertyValue);
        points_ = points;
    }
    void setFontBold(bool bold) override { bold_ = bold; }
    void setForeColor(print::Rgb c) override { colour_ = cssColour(c.red, c.green, c.blue); }
    void setCurrentX(float twips) override { x_ = twips; }
    void setCurrentY(float twips) override { y_ = twips; }
    float currentX() override { return x_; }
    float currentY() override { return y_; }
    void setDrawWidth(std::int16_t pixels) override
    {
        if (pixels < 1)
            throw RunTimeError(errcode::InvalidPropertyValue);
        drawWidth_ = pixels;
    }

    void print(const std::string &text, bool endLine) override
    {
        const val size = measure(text);
        val op = val::object();
        op.set("text", text);
        op.set("x", x_);
        op.set("y", y_);
        op.set("ascent", size[2]);
        op.set("font", font_);
        op.set("points", points_);
        op.set("bold", bold_);
        op.set("colour", colour_);
        ops_.call<void>("push", op);
        if (endLine) {
            x_ = 0;
            y_ = toSingle(checkedAdd(double(y_), size[1].as<double>()));
        } else {
            x_ = toSingle(checkedAdd(double(x_), size[0].as<double>()));
        }
    }

    float textWidth(const std::string &text) override { return toSingle(measure(text)[0].as<double>()); }

    void line(float x1, float y1, float x2, float y2, print::Rgb c) override
    {
        val op = val::object();
        op.set("x1", x1);
        op.set("y1", y1);
        op.set("x2", x2);
        op.set("y2", y2);
        // The desktop's page draws lines in dots of 600 per inch.
        op.set("width", drawWidth_ * 1440.0 / 600.0);
        op.set("colour", cssColour(c.red, c.green, c.blue));
        ops_.call<void>("push", op);
        x_ = x2;
        y_ = y2;
    }

    bool endDoc() override
    {
        val page = std::exchange(ops_, val::array());
        page_.call<void>("printPage", page);
        return true;
    }
    void killDoc() override { ops_ = val::array(); }
    std::string waitingReason() override { return {}; }
    std::string deviceName() override { return kName; }
    std::string secondText() override { return {}; }

private:
    // [width, line height, ascent] in twips, in the current font.
    val measure(const std::string &text)
    {
        return page_.call<val>("measure", font_, double(points_), bold_, text);
    }

    val page_;
    val ops_ = val::array();
    std::string font_ = "Arial";
    float points_ = 10;
    bool bold_ = false;
    std::string colour_ = "rgb(0,0,0)";
    float x_ = 0, y_ = 0;
    int drawWidth_ = 1;
};

// The page's drawing calls, by element id (the design name, "_" and the
// index of an array element):
//   text(id) → the text of a field or a label   setText(id, text)
//   write(writes)         labels' texts, accessible names and tooltips, at
//                         the end of each event procedure (see flush())
//   checked(id) → bool    an option's value     setSelection(id, start, length)
//   setColour(id, css)    the text colour       setFill(id, css)    a block's fill, "" the button face
//   setWidth(id, px)      a block's width       setItems(id, [texts], index)  the pump list
//   box(icon, text, title)  a modal message box: "critical", "warning" or "information"
//   question(text, title)  a modal question with Sì and No; the answer comes
//                          back through answered()
//   pumpDialog(title, [texts])  the pump dialog, open; closePumpDialog()
//   focusPumpField(index)  a field of the pump dialog, its text selected
//   download(name, text)   hands a file to the browser's downloads
//   chooseFile()           the browser's file choice, for an import; the
//                          file comes back through importFile()
//   importDialog({...})    the import dialog; closeImportDialog()
//   store(text)            keeps the pump file's text; the outcome comes back
//                          through stored()
//   measure(font, points, bold, text) → [width, line height, ascent] in twips
//   printPage([texts and lines])  the printed page, to the browser's print
class WebForm final : public FormView {
public:
    explicit WebForm(val page) : page_(page), printer_(std::move(page)) {}

    // ---- Start-up
    void Form_Load()
    {
        fillList();
        setListIndex(0);
        optAlzataGiro_Click(1, true);
        setPrintToolTip(calc::printToolTip(*this));
    }

    // ---- Event procedures
    // The fields are read once in a run and written once at its end: nothing
    // but the run changes them meanwhile.
    void cmdCalcola_Click()
    {
        ++runs_;
        calc::Calcola(*this);
        if (--runs_ == 0)
            writeFields();
    }

    void cboCodice_Click()
    {
        const std::string code = pumpCode();
        if (const catalogue::Pump *pump = catalogue_.find(code)) {
            setValueCaption(3, NumberText(pump->minAlbero));
            setValueCaption(4, NumberText(pump->maxAlbero));
            setValueCaption(6, pump->fineAlzataText());
            shown_ = code;
        }
        try {
            const float a = ParseSingle(valueCaption(3));
            const float b = ParseSingle(valueCaption(4));
            setValueCaption(5, calc::liftText(a, b));
        } catch (const RunTimeError &e) {
            showCriticalBox(calc::errorText(e), titles::kCalculationError);
        }
        cmdCalcola_Click();
    }

    void setListIndex(int index)
    {
        const auto pumps = catalogue_.pumps();
        if (index < 0 || std::size_t(index) >= pumps.size())
            return;
        page_.call<void>("setItems", std::string("cboCodice"), codes(), index);
        page_.call<void>("setText", std::string("cboCodice"), pumps[std::size_t(index)].code);
        cboCodice_Click();
    }

    // Enter in the list's text: a code, also typed in small letters or with
    // blanks around it, chooses its row; anything else puts back the pump
    // shown.
    void cboCodice_Enter()
    {
        const std::string code = catalogue::normalisedCode(pumpCode());
        if (const std::optional<std::size_t> row = catalogue_.indexOf(code)) {
            setListIndex(int(*row));
            return;
        }
        if (!code.empty()) {
            ask(pumptexts::notInCatalogue(code), titles::kCatalogue, [this, code](bool yes) {
                if (yes)
                    openPumpDialog(titles::kAddPump, {code, {}, {}, {}}, std::nullopt);
                else
                    cboCodice_LostFocus();
            });
            return;
        }
        cboCodice_LostFocus();
    }

    // ---- The user's pumps

    // The pump file's text as the browser keeps it, once the browser has
    // read it: the window shows its first pump before, which is always a
    // built-in one, and the list takes the user's pumps now.
    void usePumpFile(const std::string &text)
    {
        catalogue_ = catalogue::readFile(text);
        kept_ = text;
        if (const std::optional<std::size_t> row = catalogue_.indexOf(shown_))
            page_.call<void>("setItems", std::string("cboCodice"), codes(), int(*row));
    }

    // The list's menu: its entries, the pump entries only while a user pump
    // is shown.
    val pumpMenu()
    {
        val entries = val::array();
        const auto entry = [&](const char *id, const char *caption) {
            val e = val::object();
            e.set("id", std::string(id));
            e.set("caption", withoutAltKey(caption));
            e.set("enabled", true);
            entries.call<void>("push", e);
        };
        entry("mnuAggiungiPompa", pumptexts::kMenuAdd);
        if (catalogue_.indexOf(shown_) && catalogue_.isUserPump(shown_)) {
            entry("mnuModificaPompa", pumptexts::kMenuEdit);
            entry("mnuEliminaPompa", pumptexts::kMenuDelete);
        }
        // Only the user's own pumps travel.
        entry("mnuEsportaPompe", pumptexts::kMenuExport);
        const bool any = catalogue_.userCount() > 0;
        entries[entries["length"].as<int>() - 1].set("enabled", any);
        entries[entries["length"].as<int>() - 1].set("title",
                                                    std::string(any ? pumptexts::kExportEnabled : pumptexts::kExportDisabled));
        entry("mnuImportaPompe", pumptexts::kMenuImport);
        return entries;
    }

    void menuChosen(const std::string &id)
    {
        const std::string code = shown_;
        if (id == "mnuAggiungiPompa") {
            openPumpDialog(titles::kAddPump, {}, std::nullopt);
        } else if (id == "mnuModificaPompa") {
            if (const catalogue::Pump *pump = catalogue_.find(code))
                openPumpDialog(titles::kEditPump,
                               {pump->code, NumberText(pump->minAlbero), NumberText(pump->maxAlbero),
                                NumberText(std::int32_t(pump->fineAlzata))},
                               code);
        } else if (id == "mnuEsportaPompe") {
            if (catalogue_.userCount() == 0)
                return;
            page_.call<void>("download", std::string(pumptexts::kExportFileName), catalogue::exportText(catalogue_));
            showInformationBox(pumptexts::exported(catalogue_.userCount(), pumptexts::kExportFileName),
                               titles::kExportPumps);
        } else if (id == "mnuImportaPompe") {
            page_.call<void>("chooseFile");
        } else if (id == "mnuEliminaPompa") {
            ask(pumptexts::deleteQuestion(code, catalogue_.linesWith(code)), titles::kDeletePump,
                [this, code](bool yes) {
                    if (!yes)
                        return;
                    catalogue::Catalogue changed = catalogue_;
                    changed.remove(code);
                    keep(std::move(changed), shown_);
                });
        }
    }

    // A file chosen for import, as its bytes (UTF-8 or Windows-1252), or
    // why it could not be read.
    void importFile(const std::string &name, const std::string &bytes, const std::string &why)
    {
        if (!why.empty() || bytes.size() > pumptexts::kMaxFileBytes) {
            showWarningBox(pumptexts::notImported(name, why.empty() ? pumptexts::kTooLarge : why), titles::kImportPumps);
            return;
        }
        plan_ = catalogue::planImport(catalogue_, bytes);
        importName_ = name;
        if (plan_.fileRefused) {
            showWarningBox(pumptexts::refusedFile(name, plan_.fileRefused->cause, plan_.fileRefused->remedy),
                           titles::kImportPumps);
            return;
        }
        if (plan_.empty()) {
            showInformationBox(pumptexts::noPumps(name), titles::kImportPumps);
            return;
        }
        const auto figures = [](const catalogue::Pump &p) {
            return pumptexts::figures(NumberText(p.minAlbero), NumberText(p.maxAlbero), p.fineAlzataText());
        };
        val d = val::object();
        d.set("title", std::string(titles::kImportPumps));
        d.set("file", pumptexts::fromFile(name));
        val added = val::array();
        for (const catalogue::Pump &p : plan_.added)
            added.call<void>("push", row({p.code, figures(p)}));
        d.set("added", added);
        d.set("addedTitle", withoutAltKey(pumptexts::addedTitle(plan_.added.size())));
        d.set("addedColumns", row({pumptexts::kCodeColumn, pumptexts::kFiguresColumn}));
        val conflicts = val::array();
        for (const catalogue::Conflict &c : plan_.conflicts)
            conflicts.call<void>("push", row({c.own.code, figures(c.own), figures(c.theirs)}));
        d.set("conflicts", conflicts);
        d.set("conflictsTitle", withoutAltKey(pumptexts::conflictsTitle(plan_.conflicts.size())));
        d.set("conflictsColumns", row({pumptexts::kCodeColumn, pumptexts::kOwnColumn, pumptexts::kTheirsColumn}));
        d.set("conflictsHelp", std::string(pumptexts::kConflictsHelp));
        d.set("keepAll", withoutAltKey(pumptexts::kKeepAll));
        d.set("keepAllName", std::string(pumptexts::kKeepAllName));
        d.set("takeAll", withoutAltKey(pumptexts::kTakeAll));
        d.set("takeAllName", std::string(pumptexts::kTakeAllName));
        std::string codes;
        for (const std::string &c : plan_.present)
            codes += (codes.empty() ? "" : ", ") + c;
        d.set("present", plan_.present.empty() ? std::string() : pumptexts::presentText(plan_.present.size(), codes));
        val refused = val::array();
        for (const catalogue::RefusedLine &line : plan_.refused)
            refused.call<void>("push", row({std::to_string(line.number), line.reason, line.text}));
        d.set("refused", refused);
        d.set("refusedTitle", withoutAltKey(pumptexts::refusedTitle(plan_.refused.size())));
        d.set("refusedColumns", row({pumptexts::kLineColumn, pumptexts::kReasonColumn, pumptexts::kTextColumn}));
        d.set("nothing", plan_.changes() ? std::string() : std::string(pumptexts::kNothing));
        d.set("import", withoutAltKey(pumptexts::kImport));
        d.set("cancel", std::string(pumptexts::kCancel));
        d.set("changes", plan_.changes());
        page_.call<void>("importDialog", d);
    }

    // Importa, with a choice per conflict: true takes the file's figures.
    void importChosen(val choices)
    {
        if (!plan_.changes())
            return;
        std::vector<bool> takeTheirs(plan_.conflicts.size(), false);
        for (std::size_t i = 0; i < takeTheirs.size(); ++i)
            takeTheirs[i] = choices[int(i)].as<bool>();
        catalogue::Catalogue changed = catalogue_;
        catalogue::applyImport(changed, plan_, takeTheirs);
        // What it did, told once the browser has kept it.
        importDone_ = pumptexts::imported(importName_, catalogue::importSummary(changed, plan_));
        page_.call<void>("closeImportDialog");
        keep(std::move(changed), shown_);
    }

    void answered(bool yes)
    {
        if (std::function<void(bool)> then = std::exchange(pendingAnswer_, nullptr))
            then(yes);
    }

    // A typed character in a field of the pump dialog: what it takes.
    int pumpKeyPress(int field, int keyAscii)
    {
        pumptexts::kFields[std::size_t(field)].keyRule(keyAscii);
        return keyAscii;
    }

    // OK in the pump dialog, with its four texts.
    void pumpOffered(const std::string &codice, const std::string &minimo, const std::string &massimo,
                     const std::string &fineAlzata)
    {
        const catalogue::ReadPump read = catalogue::readPump({codice, minimo, massimo, fineAlzata});
        std::optional<catalogue::Problem> problem = read.problem;
        catalogue::Catalogue changed = catalogue_;
        if (!problem)
            problem = replacing_ ? changed.replace(*replacing_, *read.pump) : changed.add(*read.pump);
        if (problem) {
            showWarningBox(problem->reason, dialogTitle_);
            page_.call<void>("focusPumpField", int(problem->field));
            return;
        }
        page_.call<void>("closePumpDialog");
        keep(std::move(changed), read.pump->code);
    }

    // The browser has kept the text asked for, or could not (why says why):
    // then the catalogue is the one kept before, and the user is told.
    void stored(bool ok, const std::string &why)
    {
        const std::string importDone = std::exchange(importDone_, std::string());
        if (ok) {
            kept_ = storing_;
            if (!importDone.empty())
                showInformationBox(importDone, titles::kImportPumps);
            return;
        }
        catalogue_ = catalogue::readFile(kept_);
        showCatalogue(shown_);
        showWarningBox("Il catalogo delle pompe non è stato salvato nel browser:\n" + why
                           + "\n\nLe pompe sono quelle salvate l'ultima volta.",
                       titles::kCatalogue);
    }

    void cboCodice_LostFocus()
    {
        if (catalogue_.find(pumpCode()))
            return;
        if (const std::optional<std::size_t> row = catalogue_.indexOf(shown_)) {
            page_.call<void>("setItems", std::string("cboCodice"), codes(), int(*row));
            page_.call<void>("setText", std::string("cboCodice"), shown_);
        }
    }

    // The arrow keys in the list: the next or the previous row, chosen.
    void cboCodice_Step(int by)
    {
        const std::optional<std::size_t> row = catalogue_.indexOf(pumpCode());
        const int from = row ? int(*row) : (catalogue_.indexOf(shown_) ? int(*catalogue_.indexOf(shown_)) : 0);
        const int to = from + by;
        if (to >= 0 && std::size_t(to) < catalogue_.pumps().size())
            setListIndex(to);
    }

    void optAlzataGiro_Click(int index, bool byCode)
    {
        const auto i = std::size_t(index);
        if (byCode)
            page_.call<void>("setChecked", elementId("optAlzataGiro", index));
        for (int k = 0; k < 3; ++k)
            page_.call<void>("setColour", elementId("optAlzataGiro", k), cssColour(0, 0, 0));
        page_.call<void>("setColour", elementId("optAlzataGiro", index),
                         cssColour(captions::kChosenRed, captions::kChosenGreen, captions::kChosenBlue));
        setText(elementId("lblEtichetta", 4), captions::kLiftCaptions[i]);
        setTip(elementId("lblEtichetta", 4), captions::kLiftToolTips[i]);
        setTip(lblValori(7), captions::kLiftToolTips[i]);
        nameResult(7);
        cmdCalcola_Click();
    }

    // A typed character: what the field takes (0: nothing).
    int keyPress(const std::string &id, int keyAscii)
    {
        if (id == "txtGiriMinuto") {
            keyrules::wholeNumber(keyAscii);
        } else {
            keyrules::decimalNumber(keyAscii);
            if (keyAscii == 13)
                cmdCalcola_Click();
        }
        return keyAscii;
    }

    void txtGiriMinuto_Change() { cmdCalcola_Click(); }

    void txtGiriMinuto_GotFocus() { setSpeedSelection(0, int(utf16Length(fieldText(calc::Field::GiriMinuto)))); }

    void stepButton_Click(const std::string &buttonId)
    {
        for (const steps::StepButton &button : steps::buttons()) {
            if (buttonId != button.button)
                continue;
            try {
                const std::string fieldText = text(button.field);
                if (const std::optional<std::string> t = steps::stepped(button.rule, fieldText, button.step)) {
                    setText(button.field, *t);
                    cmdCalcola_Click();
                }
            } catch (const RunTimeError &e) {
                showCriticalBox(calc::errorText(e), titles::kCalculationError);
            }
        }
    }

    // ---- FormView
    std::string fieldText(calc::Field f) override { return text(fieldId(f)); }

    void setFieldText(calc::Field f, const std::string &t) override
    {
        const bool changed = text(fieldId(f)) != t;
        setText(fieldId(f), t);
        // The speed field's change event, as the user's typing raises it.
        if (f == calc::Field::GiriMinuto && changed)
            txtGiriMinuto_Change();
    }

    void setSpeedSelection(int start, int length) override
    {
        writeFields();
        page_.call<void>("setSelection", std::string("txtGiriMinuto"), start, length);
    }

    std::string pumpCode() override { return text("cboCodice"); }
    std::string valueCaption(int index) override { return text(lblValori(index)); }

    void setValueCaption(int index, const std::string &t) override
    {
        setText(lblValori(index), t);
        nameResult(index);
    }

    void setValueToolTip(int index, const std::string &t) override { setTip(lblValori(index), t); }
    bool optionSelected(int index) override
    {
        return page_.call<bool>("checked", elementId("optAlzataGiro", index));
    }

    void setShapeWidth(int shape, float twips) override
    {
        page_.call<void>("setWidth", "Shape" + std::to_string(shape), double(twips) / design::kTwipsPerPixel, double(twips));
    }

    void setShapeFill(int shape, calc::Fill fill) override
    {
        page_.call<void>("setFill", "Shape" + std::to_string(shape),
                         fill.buttonFace ? std::string() : cssColour(fill.red, fill.green, fill.blue));
    }

    void setCommandCaption(int index, const std::string &t) override { setText(elementId("lblComando", index), t); }
    void setPrintToolTip(const std::string &t) override { setTip("cmdStampa", t); }
    void runCalculation() override { cmdCalcola_Click(); }
    void processPendingEvents() override {}

    void cmdStampa_Click() { print::StampaScala(*this); }

    print::Printer &printer() override { return printer_; }
    std::string printerDeviceName() override { return printer_.deviceName(); }
    std::string printerSecondText() override { return printer_.secondText(); }

    void showInformationBox(const std::string &t, const std::string &title) override { box("information", t, title); }
    void showWarningBox(const std::string &t, const std::string &title) override { box("warning", t, title); }
    void showCriticalBox(const std::string &t, const std::string &title) override { box("critical", t, title); }
    std::string todayShortDate() override { return page_.call<std::string>("today"); }

    // The labels' texts, their spoken names and the tooltips written since
    // the last call, handed to the page at once (write-only: the form keeps
    // what it wrote).
    void flush()
    {
        if (batch_.empty())
            return;
        page_.call<void>("write", std::exchange(batch_, std::string()));
    }

private:
    // One write for write(): the kind ('t' a label's text, 'n' its spoken
    // name, 'p' a tooltip), the id, the text's length in UTF-16 units, the text.
    void queue(char kind, const std::string &id, const std::string &t)
    {
        batch_ += kind;
        batch_ += id;
        batch_ += ':';
        batch_ += std::to_string(utf16Length(t));
        batch_ += ':';
        batch_ += t;
    }

    static std::size_t utf16Length(const std::string &utf8)
    {
        std::size_t n = 0;
        for (unsigned char c : utf8)
            n += (c & 0xC0) != 0x80 ? ((c & 0xF8) == 0xF0 ? 2 : 1) : 0;
        return n;
    }

    // Labels change only from here, so their texts are kept here too: a
    // label is read from what was written and written only when it changes.
    // A field the user types in is always asked.
    std::string text(const std::string &id)
    {
        if (const auto kept = written_.find(id); kept != written_.end())
            return kept->second;
        if (runs_ > 0 && id.rfind("txt", 0) == 0) {
            if (const auto kept = fields_.find(id); kept != fields_.end())
                return kept->second;
            return fields_.emplace(id, page_.call<std::string>("text", id)).first->second;
        }
        std::string t = page_.call<std::string>("text", id);
        if (id.rfind("lbl", 0) == 0)
            written_.emplace(id, t);
        return t;
    }
    void setText(const std::string &id, const std::string &t)
    {
        if (runs_ > 0 && id.rfind("txt", 0) == 0) {
            fields_[id] = t;
            unwritten_.insert(id);
            return;
        }
        if (id.rfind("lbl", 0) == 0) {
            auto [kept, added] = written_.try_emplace(id, t);
            if (!added && kept->second == t)
                return;
            kept->second = t;
            queue('t', id, t);
            return;
        }
        page_.call<void>("setText", id, t);
    }
    void setTip(const std::string &id, const std::string &t)
    {
        auto [kept, added] = tips_.try_emplace(id, t);
        if (!added && kept->second == t)
            return;
        kept->second = t;
        queue('p', id, t);
    }
    void box(const char *icon, const std::string &t, const std::string &title)
    {
        flush();
        page_.call<void>("box", std::string(icon), t, title);
    }

    static std::string withoutAltKey(std::string caption)
    {
        if (const std::size_t amp = caption.find('&'); amp != std::string::npos)
            caption.erase(amp, 1);
        return caption;
    }

    static val row(std::initializer_list<std::string> cells)
    {
        val r = val::array();
        for (const std::string &c : cells)
            r.call<void>("push", c);
        return r;
    }

    void ask(const std::string &text, const char *title, std::function<void(bool)> then)
    {
        pendingAnswer_ = std::move(then);
        flush();
        page_.call<void>("question", text, std::string(title));
    }

    void openPumpDialog(const char *title, const catalogue::PumpText &start, std::optional<std::string> replacing)
    {
        dialogTitle_ = title;
        replacing_ = std::move(replacing);
        val texts = val::array();
        for (const std::string *t : {&start.codice, &start.minimo, &start.massimo, &start.fineAlzata})
            texts.call<void>("push", *t);
        page_.call<void>("pumpDialog", std::string(title), texts);
    }

    // The catalogue changed: shown at once, with the pump to show, and kept
    // by the browser.
    void keep(catalogue::Catalogue changed, const std::string &show)
    {
        catalogue_ = std::move(changed);
        storing_ = catalogue::fileText(catalogue_);
        showCatalogue(show);
        page_.call<void>("store", storing_);
    }

    void showCatalogue(const std::string &code) { setListIndex(int(catalogue_.indexOf(code).value_or(0))); }

    void writeFields()
    {
        for (const std::string &id : unwritten_)
            page_.call<void>("setText", id, fields_[id]);
        unwritten_.clear();
        if (runs_ == 0)
            fields_.clear();
    }

    // The result's name and then its text, as a screen reader says them on
    // the desktop: "Giri al secondo, 16,67".
    void nameResult(int index)
    {
        const captions::ResultName &name = captions::kResultNames[std::size_t(index)];
        std::string caption = text(elementId("lblEtichetta", name.label));
        while (!caption.empty() && caption.back() == ' ')
            caption.pop_back();
        const std::string spoken = (name.detail ? caption + ", " + name.detail : caption) + ", " + valueCaption(index);
        auto [kept, added] = names_.try_emplace(index, spoken);
        if (!added && kept->second == spoken)
            return;
        kept->second = spoken;
        queue('n', lblValori(index), spoken);
    }

    val codes() const
    {
        val list = val::array();
        for (const catalogue::Pump &p : catalogue_.pumps())
            list.call<void>("push", p.code);
        return list;
    }

    void fillList() { page_.call<void>("setItems", std::string("cboCodice"), codes(), 0); }

    std::string batch_;
    std::unordered_map<std::string, std::string> written_;
    std::unordered_map<std::string, std::string> tips_;
    std::unordered_map<int, std::string> names_;
    int runs_ = 0;
    std::function<void(bool)> pendingAnswer_;
    std::string dialogTitle_;
    std::optional<std::string> replacing_;
    std::string kept_;     // the pump file's text the browser keeps
    std::string storing_;  // the text it was last asked to keep
    catalogue::ImportPlan plan_;
    std::string importName_;  // the file of the plan
    std::string importDone_;  // its summary, until the browser has kept the import
    std::unordered_map<std::string, std::string> fields_;
    std::set<std::string> unwritten_;
    val page_;
    WebPrinter printer_;
    catalogue::Catalogue catalogue_;
    std::string shown_;
};

std::optional<WebForm> g_form;

WebForm &form() { return *g_form; }

// An object of the design table as JSON text, one member at a time: the
// page parses the whole table at once instead of receiving each value.
class JsonRow {
public:
    void set(const char *key, const std::string &text)
    {
        member(key);
        out_ += '"';
        for (const char c : text) {
            if (c == '"' || c == '\\') {
                out_ += '\\';
                out_ += c;
            } else if (static_cast<unsigned char>(c) < 0x20) {
                out_ += "\\u00";
                out_ += "0123456789abcdef"[c >> 4];
                out_ += "0123456789abcdef"[c & 15];
            } else {
                out_ += c;
            }
        }
        out_ += '"';
    }
    // Six decimals: finer than the browser's layout unit (1/64 px).
    void set(const char *key, double number)
    {
        member(key);
        long long millionths = std::llround(number * 1e6);
        if (millionths < 0) {
            out_ += '-';
            millionths = -millionths;
        }
        out_ += std::to_string(millionths / 1000000);
        if (const long long fraction = millionths % 1000000; fraction != 0) {
            std::string digits = std::to_string(fraction);
            digits.insert(0, 6 - digits.size(), '0');
            while (digits.back() == '0')
                digits.pop_back();
            out_ += '.';
            out_ += digits;
        }
    }
    void set(const char *key, int number)
    {
        member(key);
        out_ += std::to_string(number);
    }
    void set(const char *key, bool flag)
    {
        member(key);
        out_ += flag ? "true" : "false";
    }
    std::string text() const { return out_ + '}'; }

private:
    void member(const char *key)
    {
        out_ += out_.empty() ? '{' : ',';
        out_ += '"';
        out_ += key;
        out_ += "\":";
    }
    std::string out_;
};

// The design table for the page to draw, as JSON text: positions and sizes
// in CSS pixels (twips / 15), fonts in pixels at 96 dpi.
std::string designTable()
{
    std::string rows;
    const auto px = [](int twips) { return double(twips) / design::kTwipsPerPixel; };
    for (const design::Control &c : design::controls()) {
        JsonRow row;
        row.set("id", elementId(c.name, c.index));
        row.set("name", std::string(c.name));
        row.set("index", c.index);
        static const char *const kinds[]
            = {"frame", "label", "textbox", "combobox", "option", "button", "shape", "line"};
        row.set("kind", std::string(kinds[int(c.kind)]));
        row.set("container", std::string(c.container));
        row.set("left", px(c.left));
        row.set("top", px(c.top));
        row.set("width", px(c.width));
        row.set("height", px(c.height));
        row.set("caption", std::string(c.caption));
        if (c.toolTip)
            row.set("toolTip", std::string(c.toolTip));
        const design::Font &font = c.font.face ? c.font : design::kDefaultFont;
        row.set("font", std::string(font.face));
        // Whole pixels, as the desktop sizes its fonts.
        row.set("fontPx", int(font.points * 96.0 / 72.0 + 0.5));
        row.set("bold", font.bold);
        static const char *const aligns[] = {"left", "center", "right"};
        row.set("align", std::string(aligns[int(c.align)]));
        if (c.fore.isSet())
            row.set("fore", cssColour(c.fore.red, c.fore.green, c.fore.blue));
        if (c.back.isSet())
            row.set("back", cssColour(c.back.red, c.back.green, c.back.blue));
        row.set("maxTyped", c.maxTyped);
        row.set("tabOrder", c.tabOrder);
        row.set("wordWrap", c.wordWrap);
        if (c.spokenName)
            row.set("spokenName", std::string(c.spokenName));
        // A field whose key rule takes digits alone gets the touch keyboard's
        // digits; the others take a "," as well.
        if (c.kind == design::Kind::TextBox) {
            int probe = ',';
            if (std::string(c.name) == "txtGiriMinuto")
                keyrules::wholeNumber(probe);
            else
                keyrules::decimalNumber(probe);
            row.set("inputMode", std::string(probe == 0 ? "numeric" : "decimal"));
        }
        rows += rows.empty() ? '[' : ',';
        rows += row.text();
    }
    return rows + ']';
}

val window()
{
    val w = val::object();
    w.set("width", double(design::kClientWidth) / design::kTwipsPerPixel);
    w.set("height", double(design::kClientHeight) / design::kTwipsPerPixel);
    w.set("title", std::string(titles::kMainWindow));
    w.set("helpTitle", std::string(titles::kHelp));
    val stepButtons = val::array();
    for (const steps::StepButton &b : steps::buttons()) {
        val s = val::object();
        s.set("button", std::string(b.button));
        s.set("field", std::string(b.field));
        s.set("up", b.step > 0);
        stepButtons.call<void>("push", s);
    }
    w.set("stepButtons", stepButtons);
    return w;
}

// Where F1 leads from an element (by its id) or a box (by its title): the
// manual's file and section, the contents page when nothing matches.
std::string topic(const std::string &id)
{
    std::string name = id;
    if (const std::size_t cut = name.rfind('_'); cut != std::string::npos)
        name.erase(cut);
    for (const help::Topic &t : help::kBoxes)
        if (id == t.name)
            return t.section;
    for (const help::Topic &t : help::kControls)
        if (name == t.name)
            return t.section;
    return help::kPages[0].file;
}

// Every event procedure hands its writes to the page when it ends.
struct Flushed {
    Flushed() = default;
    Flushed(const Flushed &) = delete;
    Flushed &operator=(const Flushed &) = delete;
    ~Flushed()
    {
        if (g_form)
            g_form->flush();
    }
};

void attach(val page) { g_form.emplace(std::move(page)); }
void load() { Flushed f; form().Form_Load(); }
void calcola() { Flushed f; form().cmdCalcola_Click(); }
void pumpChosen(int index) { Flushed f; form().setListIndex(index); }
void pumpEnter() { Flushed f; form().cboCodice_Enter(); }
void pumpLeft() { Flushed f; form().cboCodice_LostFocus(); }
void pumpStep(int by) { Flushed f; form().cboCodice_Step(by); }
void optionClick(int index) { Flushed f; form().optAlzataGiro_Click(index, false); }
int keyPress(const std::string &id, int code) { Flushed f; return form().keyPress(id, code); }
void speedChanged() { Flushed f; form().txtGiriMinuto_Change(); }
void speedFocus() { Flushed f; form().txtGiriMinuto_GotFocus(); }
void stepClick(const std::string &button) { Flushed f; form().stepButton_Click(button); }
void stampa() { Flushed f; form().cmdStampa_Click(); }
void usePumpFile(const std::string &text) { Flushed f; form().usePumpFile(text); }
val pumpMenu() { Flushed f; return form().pumpMenu(); }
void menuChosen(const std::string &id) { Flushed f; form().menuChosen(id); }
void answered(bool yes) { Flushed f; form().answered(yes); }
int pumpKeyPress(int field, int code) { Flushed f; return form().pumpKeyPress(field, code); }
void pumpOffered(const std::string &a, const std::string &b, const std::string &c, const std::string &d)
{
    Flushed flushed;
    form().pumpOffered(a, b, c, d);
}
void stored(bool ok, const std::string &why) { Flushed f; form().stored(ok, why); }
void importFile(const std::string &name, val bytes, const std::string &why)
{
    Flushed flushed;
    const std::vector<std::uint8_t> v = emscripten::convertJSArrayToNumberVector<std::uint8_t>(bytes);
    form().importFile(name, std::string(v.begin(), v.end()), why);
}
void importChosen(val choices) { Flushed f; form().importChosen(std::move(choices)); }

// The pump dialog's fields and rules, for the page to draw.
val pumpDialogDesign()
{
    val d = val::object();
    val fields = val::array();
    for (const pumptexts::Field &f : pumptexts::kFields) {
        val row = val::object();
        row.set("id", std::string(f.name));
        std::string label = f.label;
        if (const std::size_t amp = label.find('&'); amp != std::string::npos)
            label.erase(amp, 1);
        row.set("label", label);
        row.set("spokenName", std::string(f.spokenName));
        row.set("toolTip", std::string(f.toolTip));
        row.set("typedLimit", f.typedLimit);
        int probe = ',';
        f.keyRule(probe);
        row.set("inputMode", std::string(f.keyRule == keyrules::pumpCode ? "text" : probe == 0 ? "numeric" : "decimal"));
        fields.call<void>("push", row);
    }
    d.set("fields", fields);
    d.set("rules", std::string(pumptexts::kRules));
    return d;
}

}  // namespace

EMSCRIPTEN_BINDINGS(rotamet)
{
    emscripten::function("designTable", &designTable);
    emscripten::function("window", &window);
    emscripten::function("attach", &attach);
    emscripten::function("load", &load);
    emscripten::function("calcola", &calcola);
    emscripten::function("pumpChosen", &pumpChosen);
    emscripten::function("pumpEnter", &pumpEnter);
    emscripten::function("pumpLeft", &pumpLeft);
    emscripten::function("pumpStep", &pumpStep);
    emscripten::function("optionClick", &optionClick);
    emscripten::function("keyPress", &keyPress);
    emscripten::function("speedChanged", &speedChanged);
    emscripten::function("speedFocus", &speedFocus);
    emscripten::function("stepClick", &stepClick);
    emscripten::function("topic", &topic);
    emscripten::function("stampa", &stampa);
    emscripten::function("usePumpFile", &usePumpFile);
    emscripten::function("pumpMenu", &pumpMenu);
    emscripten::function("menuChosen", &menuChosen);
    emscripten::function("answered", &answered);
    emscripten::function("pumpKeyPress", &pumpKeyPress);
    emscripten::function("pumpOffered", &pumpOffered);
    emscripten::function("stored", &stored);
    emscripten::function("importFile", &importFile);
    emscripten::function("importChosen", &importChosen);
    emscripten::function("pumpDialogDesign", &pumpDialogDesign);
}

}  // namespace rotamet::web
