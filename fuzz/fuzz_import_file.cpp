// The import's plan on any bytes, as the file a user chose: it throws
// nothing; a file refused as a whole holds nothing else and says why and what
// to do; otherwise every new pump keeps the catalogue's rules and is not in
// the catalogue, every conflict is the catalogue's pump against the file's,
// every code already there is there, every line refused says why in an
// Italian sentence and holds UTF-8 text. The same text in UTF-16 (either byte
// order, with its byte order mark) gives the same plan. The plan applied
// with every conflict taken leaves each new and each changed pump as the file
// has it, and the summary of it is bounded UTF-8 text.
#include "catalogue/exchange.h"
#include "oracle.h"
#include "pumprules.h"

#include <algorithm>

namespace {

using namespace rotamet::catalogue;

ImportPlan plan(std::string_view input, const Catalogue &catalogue, std::string_view bytes)
{
    try {
        return planImport(catalogue, bytes);
    } catch (const std::exception &e) {
        fuzz::fail(input, "planImport threw", e.what());
    } catch (...) {
        fuzz::fail(input, "planImport threw something that is no std::exception");
    }
}

// UTF-8 text (valid) in UTF-16 with its byte order mark.
std::string utf16(std::string_view utf8, bool little)
{
    std::string out = little ? "\xFF\xFE" : "\xFE\xFF";
    const auto unit = [&](char32_t u) {
        const char high = char(u >> 8), low = char(u & 0xFF);
        out += little ? low : high;
        out += little ? high : low;
    };
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t c = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
        for (std::size_t k = 1; k < length; ++k)
            c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        i += length;
        if (c < 0x10000) {
            unit(c);
        } else {
            unit(0xD800 + ((c - 0x10000) >> 10));
            unit(0xDC00 + ((c - 0x10000) & 0x3FF));
        }
    }
    return out;
}

bool samePlan(const ImportPlan &a, const ImportPlan &b)
{
    const auto refused = [](const ImportPlan &p) {
        std::vector<std::string> out;
        for (const RefusedLine &line : p.refused)
            out.push_back(std::to_string(line.number) + ":" + line.reason + ":" + line.text);
        return out;
    };
    const auto conflicts = [](const ImportPlan &p) {
        std::vector<Pump> out;
        for (const Conflict &c : p.conflicts) {
            out.push_back(c.own);
            out.push_back(c.theirs);
        }
        return out;
    };
    const auto cause = [](const ImportPlan &p) { return p.fileRefused ? p.fileRefused->cause : std::string(); };
    return a.added == b.added && conflicts(a) == conflicts(b) && a.present == b.present && refused(a) == refused(b)
        && cause(a) == cause(b);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char *>(data), size);
    static const Catalogue catalogue
        = readFile("codice;minimo_mm;massimo_mm;fine_alzata_gradi\n0445010800;37,35;46,95;110\n0445010801;30;40;90\n");
    const ImportPlan p = plan(input, catalogue, input);

    if (p.fileRefused) {
        if (p.fileRefused->cause.empty() || p.fileRefused->remedy.empty() || !isValidUtf8(p.fileRefused->cause))
            fuzz::fail(input, "a file refused says neither why nor what to do", p.fileRefused->cause);
        if (!p.added.empty() || !p.conflicts.empty() || !p.present.empty() || !p.refused.empty())
            fuzz::fail(input, "a file refused as a whole has a plan besides");
    }
    for (const Pump &pump : p.added)
        if (!keepsTheRules(pump) || catalogue.find(pump.code))
            fuzz::fail(input, "a new pump breaks the rules or is in the catalogue", pump.code);
    for (const Conflict &c : p.conflicts) {
        const Pump *own = catalogue.find(c.theirs.code);
        if (!keepsTheRules(c.theirs) || !own || *own != c.own || c.own == c.theirs)
            fuzz::fail(input, "a conflict is not the catalogue's pump against other figures", c.theirs.code);
    }
    for (const std::string &code : p.present)
        if (!catalogue.find(code))
            fuzz::fail(input, "a code the catalogue has is not there", code);
    for (const RefusedLine &line : p.refused) {
        if (line.number <= 0)
            fuzz::fail(input, "a refused line has no number", std::to_string(line.number));
        if (line.reason.empty() || !isValidUtf8(line.reason) || line.reason.back() != '.')
            fuzz::fail(input, "a reason is no sentence in UTF-8", line.reason);
        if (!isValidUtf8(line.text))
            fuzz::fail(input, "a refused line's text is no UTF-8", line.text);
    }

    // The same text in UTF-16, either byte order: the same plan.
    if (isValidUtf8(input))
        for (const bool little : {true, false})
            if (!samePlan(plan(input, catalogue, utf16(input, little)), p))
                fuzz::fail(input, little ? "UTF-16 LE reads otherwise" : "UTF-16 BE reads otherwise");

    // Applied with every conflict taken.
    Catalogue after = catalogue;
    applyImport(after, p, std::vector<bool>(p.conflicts.size(), true));
    for (const Pump &pump : p.added)
        if (const Pump *now = after.find(pump.code); !now || *now != pump)
            fuzz::fail(input, "a new pump is not in the catalogue as the file has it", pump.code);
    for (const Conflict &c : p.conflicts)
        if (const Pump *now = after.find(c.theirs.code); !now || *now != c.theirs)
            fuzz::fail(input, "a pump taken from the file is not as the file has it", c.theirs.code);
    const std::string summary = importSummary(after, p);
    if (summary.empty() || !isValidUtf8(summary) || summary.size() > 2000)
        fuzz::fail(input, "the summary is no bounded UTF-8 text", summary);
    return 0;
}
