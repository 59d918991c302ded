// The settings file's reader on any bytes, as a whole file: it throws
// nothing; the contact is clean (UTF-8, no control character, line
// separator or direction mark, no blank around it, at most
// kMaxContactLength characters) and cleaning it again changes nothing; the
// folder is UTF-8 without control characters and within kMaxFolderBytes;
// and the text written back (settingsText) reads again to the same settings
// and writes again to the same text.
#include "catalogue/catalogue.h"
#include "catalogue/settings.h"
#include "oracle.h"

namespace {

using namespace rotamet::catalogue;

rotamet::catalogue::Settings read(std::string_view input, std::string_view text)
{
    try {
        return readSettings(text);
    } catch (const std::exception &e) {
        fuzz::fail(input, "readSettings threw", e.what());
    } catch (...) {
        fuzz::fail(input, "readSettings threw something that is no std::exception");
    }
}

std::size_t characters(std::string_view utf8)
{
    std::size_t n = 0;
    for (unsigned char c : utf8)
        n += (c & 0xC0) != 0x80;
    return n;
}

// No byte below 0x20 and no DEL: what a line of the file could not hold.
bool oneLine(std::string_view text)
{
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7F)
            return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char *>(data), size);
    const Settings s = read(input, input);

    if (!isValidUtf8(s.contact) || !oneLine(s.contact) || characters(s.contact) > kMaxContactLength)
        fuzz::fail(input, "the contact is not one line of at most the longest contact's UTF-8 characters", s.contact);
    if (!s.contact.empty() && (s.contact.front() == ' ' || s.contact.back() == ' '))
        fuzz::fail(input, "the contact has blanks around it", s.contact);
    if (s.contact.find("\xE2\x80\xAE") != std::string::npos || s.contact.find("\xE2\x80\xA8") != std::string::npos)
        fuzz::fail(input, "the contact holds a direction mark or a line separator", s.contact);
    if (cleanContact(s.contact) != s.contact)
        fuzz::fail(input, "the contact read is not as cleanContact leaves it", s.contact);
    if (!isValidUtf8(s.folder) || !oneLine(s.folder) || s.folder.size() > kMaxFolderBytes)
        fuzz::fail(input, "the folder is not one line of UTF-8 within its bound", s.folder);

    const std::string written = settingsText(s);
    const Settings again = read(input, written);
    if (!(again == s))
        fuzz::fail(input, "the settings written back read again differently", written);
    if (settingsText(again) != written)
        fuzz::fail(input, "the file written back writes again differently", written);
    return 0;
}
