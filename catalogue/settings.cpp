/*
 * Turns the settings file's text into Settings and back, keeping each value within the bounds of
 * settings.h. A small UTF-8 decoder underlies both directions. cleanContact walks the contact one
 * character at a time and blanks any character that would break the footer's line. hasControl
 * refuses a folder that holds such a character or a malformed byte. readSettings settles the
 * encoding and line ends before it matches the names.
 */
#include "catalogue/settings.h"

#include <cstdint>
#include <optional>

#include "catalogue/catalogue.h"

namespace rotamet::catalogue {

namespace {

// Names are matched after they are lowered and trimmed, so these must stay lowercase and without
// blanks for a line to match.
constexpr std::string_view kContactName = "contatto";
constexpr std::string_view kFolderName = "cartella";

struct Decoded {
    char32_t codePoint;
    std::size_t length;  // bytes
};

// The UTF-8 character at the start of bytes; nothing when they start with
// no well-formed character (a stray byte, an overlong form, a surrogate).
std::optional<Decoded> decode(std::string_view bytes)
{
    // Reads a byte as unsigned so that the masks below work. byte(0) is read unchecked, so bytes
    // must not be empty, and every caller here passes a view that is not.
    const auto byte = [&](std::size_t i) { return std::uint8_t(bytes[i]); };
    const std::uint8_t first = byte(0);
    if (first < 0x80)
        return Decoded{first, 1};
    std::size_t length = 0;
    char32_t c = 0, least = 0;
    // The lead byte's high bits give the length, and its low bits start the code point. least is
    // the smallest code point that length may carry. For example, C0 80 decodes to 0, which is
    // below 0x80, so this overlong form is refused.
    if ((first & 0xE0) == 0xC0) {
        length = 2, c = first & 0x1F, least = 0x80;
    } else if ((first & 0xF0) == 0xE0) {
        length = 3, c = first & 0x0F, least = 0x800;
    } else if ((first & 0xF8) == 0xF0) {
        length = 4, c = first & 0x07, least = 0x10000;
    } else {
        return std::nullopt;
    }
    // A sequence cut off at the end of the text counts as malformed.
    if (bytes.size() < length)
        return std::nullopt;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return std::nullopt;
        c = (c << 6) | (byte(i) & 0x3F);
    }
    // For example, ED A0 80 gives 0xD800, a surrogate, and F4 90 80 80 gives 0x110000, which is
    // beyond Unicode; both are refused.
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return std::nullopt;
    return Decoded{c, length};
}

// Characters that would move or break the footer's line: controls, line and
// paragraph separators, marks that turn the direction of the text, and the
// byte order mark.
bool breaksTheLine(char32_t c)
{
    // C0 controls (tab and newline among them), DEL and C1 controls, U+2028/2029, LRM/RLM, the
    // embeddings and overrides, the isolates, and U+FEFF.
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029 || c == 0x200E || c == 0x200F
        || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0xFEFF;
}

std::string trimmedBlanks(std::string text)
{
    // Trims spaces only, since cleanContact has already turned every other blank into a space. A
    // text of spaces alone gives empty.
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

bool hasControl(std::string_view text)
{
    while (!text.empty()) {
        const std::optional<Decoded> d = decode(text);
        if (!d || breaksTheLine(d->codePoint))
            return true;
        text.remove_prefix(d->length);
    }
    return false;
}

}  // namespace

std::string cleanContact(std::string_view typed)
{
    std::string blanked;
    while (!typed.empty()) {
        const std::optional<Decoded> d = decode(typed);
        // A malformed byte is dropped on its own, and decoding starts again at the next byte.
        if (!d) {
            typed.remove_prefix(1);
            continue;
        }
        // The character becomes a blank rather than being dropped, so the words on either side
        // stay apart.
        if (breaksTheLine(d->codePoint))
            blanked += ' ';
        else
            blanked += typed.substr(0, d->length);
        typed.remove_prefix(d->length);
    }
    // The text is trimmed before counting, so leading blanks do not use up the length.
    const std::string trimmed = trimmedBlanks(std::move(blanked));
    // Cut after kMaxContactLength characters, all of them whole.
    std::size_t end = 0;
    // Counts characters, not bytes: 60 "è" take 120 bytes. Every character left came from a
    // successful decode, so each decode here has a value.
    for (std::size_t count = 0; end < trimmed.size() && count < kMaxContactLength; ++count)
        end += decode(std::string_view(trimmed).substr(end))->length;
    // The cut may end on a blank, for example when the 60th character is a space, so the text is
    // trimmed again.
    return trimmedBlanks(trimmed.substr(0, end));
}

Settings readSettings(std::string_view text)
{
    // Left in place, the mark would come before the first name, and that name would then fail to
    // match.
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    // The whole text is judged at once: a single byte that is not UTF-8 anywhere makes the whole
    // text be read as Windows-1252.
    const std::string utf8 = isValidUtf8(text) ? std::string(text) : fromWindows1252(text);
    Settings settings;
    std::string_view rest = utf8;
    while (!rest.empty()) {
        // For a last line without "\n", end is npos: the line is the rest of the text, and rest is
        // then emptied.
        const std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        // The text is split at the first "=", so a value may contain "=" itself. Lines without "="
        // are skipped.
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos)
            continue;
        // A later folder line that fails the test sets the folder to empty, overriding an earlier
        // valid one. The folder value is not trimmed.
        const std::string name = trimmedBlanks(lowered(line.substr(0, equals)));
        const std::string_view value = line.substr(equals + 1);
        if (name == kContactName)
            settings.contact = cleanContact(value);
        else if (name == kFolderName)
            settings.folder = value.size() <= kMaxFolderBytes && !hasControl(value) ? std::string(value) : std::string();
    }
    return settings;
}

std::string settingsText(const Settings &settings)
{
    std::string text;
    // The contact is cleaned again, so the text written reads back to the same contact.
    if (const std::string contact = cleanContact(settings.contact); !contact.empty())
        text += std::string(kContactName) + "=" + contact + "\n";
    // The same test readSettings applies, so a folder it would drop is never written.
    if (!settings.folder.empty() && settings.folder.size() <= kMaxFolderBytes && !hasControl(settings.folder))
        text += std::string(kFolderName) + "=" + settings.folder + "\n";
    return text;
}

}  // namespace rotamet::catalogue
