#include "catalogue/exchange.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "numtext/numtext.h"

namespace rotamet::catalogue {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// What the user is told to do with a file that is no CSV text.
constexpr const char *kSaveAsCsv
    = "Nel foglio di calcolo salvarlo con «Salva con nome» come testo CSV, con il punto e virgola come separatore.";

// Text in UTF-16 after its byte order mark, as UTF-8; nothing without the
// mark. A surrogate without its pair is U+FFFD, an odd byte at the end is
// dropped.
std::optional<std::string> fromUtf16(std::string_view bytes)
{
    bool little = false;
    if (bytes.starts_with("\xFF\xFE"))
        little = true;
    else if (!bytes.starts_with("\xFE\xFF"))
        return std::nullopt;
    const auto unitAt = [&](std::size_t i) {
        const auto a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
        return char32_t(little ? a | (b << 8) : (a << 8) | b);
    };
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
        char32_t c = unitAt(i);
        if (c >= 0xD800 && c < 0xE000) {
            const bool paired = c < 0xDC00 && i + 3 < bytes.size() && unitAt(i + 2) >= 0xDC00 && unitAt(i + 2) < 0xE000;
            if (paired) {
                c = 0x10000 + ((c - 0xD800) << 10) + (unitAt(i + 2) - 0xDC00);
                i += 2;
            } else {
                c = 0xFFFD;
            }
        }
        appendUtf8(out, c);
    }
    return out;
}

// Why these bytes are no text that a pump file can be, or empty: a zip (a
// spreadsheet as LibreOffice or Excel saves it), an Office document of old,
// a NUL, or control characters, which text has none of but tabs and line
// ends (1 byte in 100 at most, for a stray one).
std::string noText(std::string_view text)
{
    const std::string no = "non è un file di testo";
    if (text.starts_with("PK\x03\x04"))
        return no + ": è un file compresso, come un foglio di calcolo .ods o .xlsx";
    if (text.starts_with("\xD0\xCF\x11\xE0"))
        return no + ": è un documento di Office, come un foglio di calcolo .xls";
    std::size_t controls = 0;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == 0)
            return no;
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f' && c != '\v' && c != 0x1A)
            ++controls;
    }
    return controls > 0 && controls * 100 >= text.size() ? no : std::string();
}

// Tabs separate the fields when the first line that is not blank has a tab
// and no ";".
char separatorOf(std::string_view text)
{
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        if (line.find_first_not_of(" \t\r") != std::string_view::npos)
            return line.find('\t') != std::string_view::npos && line.find(';') == std::string_view::npos ? '\t' : ';';
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return ';';
}

std::string withoutBlanks(std::string_view s)
{
    std::string out;
    for (const char c : s)
        if (c != ' ' && c != '\t')
            out += c;
    return out;
}

// The refusal of a file whose figures are written with a decimal point: a
// line of it reads as a pump once the points of its dimensions are commas,
// and no figure of the file has a comma.
std::optional<FileRefusal> decimalPoints(const Catalogue &theirs, char separator)
{
    const auto fractional = [](double v) { return v != std::floor(v); };
    for (const Pump &pump : theirs.pumps().subspan(builtInPumps().size()))
        if (fractional(pump.minAlbero) || fractional(pump.maxAlbero))
            return std::nullopt;
    std::string example;
    for (const SkippedLine &line : theirs.skipped) {
        PumpText fields = lineFields(line.text, separator);
        if (fields.minimo.find(',') != std::string::npos || fields.massimo.find(',') != std::string::npos)
            return std::nullopt;
        std::string point;
        for (std::string *figure : {&fields.minimo, &fields.massimo}) {
            if (!hasDecimalPoint(*figure))
                continue;
            if (point.empty())
                point = withoutBlanks(*figure);
            std::replace(figure->begin(), figure->end(), '.', ',');
        }
        if (example.empty() && !point.empty() && readPump(fields).pump)
            example = point;
    }
    if (example.empty())
        return std::nullopt;
    std::string comma = example;
    std::replace(comma.begin(), comma.end(), '.', ',');
    return FileRefusal{"i numeri hanno il punto decimale, come " + example + ": Rotamet li legge con la virgola, come "
                           + comma,
                       "Nel foglio di calcolo impostato in italiano salvarlo di nuovo come testo CSV, oppure "
                       "sostituire nel file i punti dei numeri con virgole."};
}

const Pump *builtIn(std::string_view code)
{
    for (const Pump &pump : builtInPumps())
        if (pump.code == code)
            return &pump;
    return nullptr;
}

// At most this many bytes of a reason in the summary, cut where a character
// starts.
std::string bounded(const std::string &text, std::size_t most)
{
    if (text.size() <= most)
        return text;
    std::size_t cut = most;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return text.substr(0, cut) + "…";
}

// digits, then "," or "." and digits, then "E", a sign and digits:
// "4,4501E+08", "4.45E8".
bool isScientific(std::string_view s)
{
    std::size_t i = 0;
    const auto digits = [&] {
        const std::size_t from = i;
        while (i < s.size() && isDigit(s[i]))
            ++i;
        return i > from;
    };
    if (!digits())
        return false;
    if (i < s.size() && (s[i] == ',' || s[i] == '.')) {
        ++i;
        if (!digits())
            return false;
    }
    if (i == s.size() || (s[i] != 'E' && s[i] != 'e'))
        return false;
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    return digits() && i == s.size();
}

}  // namespace

std::string exportText(const Catalogue &catalogue)
{
    Catalogue users = catalogue;
    users.skipped.clear();
    return fileText(users);
}

std::string spreadsheetNumberReason(std::string_view code)
{
    const std::string shown(code);
    if (!code.empty() && code.size() < kMinCodeLength && std::all_of(code.begin(), code.end(), isDigit))
        return "Codice: " + shown
            + " è un numero, non un codice: il foglio di calcolo ha tolto lo zero iniziale "
              "(il codice era forse 0"
            + shown
            + "?). La riga non è importata: nel foglio di calcolo dare alla colonna del codice il formato "
              "Testo e riscrivere il codice.";
    if (isScientific(code))
        return "Codice: " + shown
            + " è un numero in notazione scientifica, non un codice: il foglio di calcolo ne ha perso le "
              "cifre. La riga non è importata: nel foglio di calcolo dare alla colonna del codice il formato "
              "Testo e riscrivere il codice.";
    return {};
}

ImportPlan planImport(const Catalogue &catalogue, std::string_view fileBytes)
{
    ImportPlan plan;
    const std::optional<std::string> decoded = fromUtf16(fileBytes);
    const std::string_view fileText = decoded ? std::string_view(*decoded) : fileBytes;
    if (std::string cause = noText(fileText); !cause.empty()) {
        plan.fileRefused = FileRefusal{std::move(cause), kSaveAsCsv};
        return plan;
    }
    const char separator = separatorOf(fileText);
    const Catalogue theirs = readFile(fileText, separator);
    if ((plan.fileRefused = decimalPoints(theirs, separator)))
        return plan;
    for (const Pump &pump : theirs.pumps().subspan(builtInPumps().size())) {
        const Pump *own = catalogue.find(pump.code);
        if (!own)
            plan.added.push_back(pump);
        else if (*own == pump)
            plan.present.push_back(pump.code);
        else
            plan.conflicts.push_back({*own, pump});
    }
    for (const SkippedLine &line : theirs.skipped) {
        // A built-in pump in the file: the line is sound but for its code,
        // which the catalogue has already; with other figures it is refused.
        if (const Pump *own = builtIn(line.code)) {
            const std::optional<Problem> builtInCode = Catalogue().add(*own);
            const ReadPump read = readPump(lineFields(line.text, separator));
            if (builtInCode && line.reason == builtInCode->reason && read.pump) {
                if (*read.pump == *own)
                    plan.present.push_back(line.code);
                else
                    plan.refused.push_back(
                        {line.number, isValidUtf8(line.text) ? line.text : fromWindows1252(line.text),
                         fieldName(Field::Codice) + ": " + line.code + " è una pompa di serie: non si cambia."});
                continue;
            }
        }
        std::string reason = spreadsheetNumberReason(line.code);
        if (reason.empty())
            reason = line.reason;
        plan.refused.push_back(
            {line.number, isValidUtf8(line.text) ? line.text : fromWindows1252(line.text), std::move(reason)});
    }
    return plan;
}

std::size_t applyImport(Catalogue &catalogue, const ImportPlan &plan, const std::vector<bool> &takeTheirs)
{
    std::size_t changed = 0;
    for (const Pump &pump : plan.added)
        if (!catalogue.find(pump.code) && !catalogue.add(pump))
            ++changed;
    for (std::size_t i = 0; i < plan.conflicts.size(); ++i) {
        const Conflict &conflict = plan.conflicts[i];
        const Pump *now = catalogue.find(conflict.theirs.code);
        // Taken only over the pump the user saw: one that another copy of
        // the program changed meanwhile stays as it is now.
        if (!(i < takeTheirs.size() && takeTheirs[i] && now && *now == conflict.own))
            continue;
        // replace() also drops the file's unread lines with that code: they
        // are no part of the import, and stay.
        const std::vector<SkippedLine> unread = catalogue.skipped;
        if (!catalogue.replace(conflict.theirs.code, conflict.theirs))
            ++changed;
        catalogue.skipped = unread;
    }
    return changed;
}

std::string importSummary(const Catalogue &after, const ImportPlan &plan)
{
    constexpr std::size_t kCodesShown = 5, kLinesShown = 3, kReasonBytes = 300;
    std::vector<std::string> added, changed, kept;
    for (const Pump &pump : plan.added)
        if (const Pump *now = after.find(pump.code); now && *now == pump)
            added.push_back(pump.code);
    for (const Conflict &conflict : plan.conflicts) {
        const Pump *now = after.find(conflict.theirs.code);
        (now && *now == conflict.theirs ? changed : kept).push_back(conflict.theirs.code);
    }

    std::string out;
    const auto line = [&out](const std::string &text) {
        if (!out.empty())
            out += '\n';
        out += text;
    };
    const auto count = [](std::size_t n) {
        return NumberText(std::int32_t(std::min<std::size_t>(n, std::numeric_limits<std::int32_t>::max())));
    };
    const auto pumps = [&](const char *what, std::vector<std::string> codes) {
        if (codes.empty())
            return;
        std::sort(codes.begin(), codes.end());
        std::string listed;
        for (std::size_t i = 0; i < codes.size() && i < kCodesShown; ++i)
            listed += (i > 0 ? ", " : "") + codes[i];
        if (codes.size() > kCodesShown)
            listed += ", …";
        line(std::string(what) + ": " + count(codes.size()) + " (" + listed + ")");
    };
    if (added.empty() && changed.empty())
        line("Nessuna pompa aggiunta né cambiata.");
    pumps("Pompe aggiunte", added);
    pumps("Pompe cambiate con i valori del file", changed);
    pumps("Pompe lasciate con i propri valori", kept);
    pumps("Pompe già uguali nel catalogo", plan.present);
    if (!plan.refused.empty()) {
        line("Righe rifiutate: " + count(plan.refused.size()));
        for (std::size_t i = 0; i < plan.refused.size() && i < kLinesShown; ++i)
            line("riga " + count(std::size_t(plan.refused[i].number)) + ": "
                 + bounded(plan.refused[i].reason, kReasonBytes));
        if (const std::size_t more = plan.refused.size() - std::min(plan.refused.size(), kLinesShown); more == 1)
            line("… e un'altra riga.");
        else if (more > 1)
            line("… e altre " + count(more) + " righe.");
    }
    return out;
}

}  // namespace rotamet::catalogue
