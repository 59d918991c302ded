/*
 * Opens libcups at run time and reaches the print server through six of its functions. Destination
 * fetches one queue by name and frees it on scope exit. printFile gets the queue's options, puts
 * the copies asked for in place of the queue's own, and sends the file as one job. When the
 * library cannot be opened, every call answers empty or 0.
 */
#include "print/linux/cupsclient.h"

#include <string_view>
#include <vector>

#if __has_include(<dlfcn.h>)
#include <dlfcn.h>
// Without dlfcn.h, load below always answers nullptr, and printing through CUPS is never possible.
#define ROTAMET_HAVE_DLOPEN 1
#endif

namespace rotamet::print::cups {

namespace {

#ifdef ROTAMET_HAVE_DLOPEN
template <class F>
bool resolve(void *library, const char *symbol, F &f)
{
    f = reinterpret_cast<F>(dlsym(library, symbol));
    return f != nullptr;
}

const Api *load()
{
    // Static, so the returned pointer stays valid for the rest of the program.
    static Api api;
    void *library = dlopen("libcups.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return nullptr;
    // Any one of the six missing makes the whole library unusable: nullptr, not a partly filled
    // Api.
    if (!resolve(library, "cupsGetNamedDest", api.getNamedDest) || !resolve(library, "cupsGetOption", api.getOption)
        || !resolve(library, "cupsFreeDests", api.freeDests) || !resolve(library, "cupsPrintFile", api.printFile)
        || !resolve(library, "cupsLastErrorString", api.lastErrorString)
        || !resolve(library, "cupsLastError", api.lastError))
        return nullptr;
    return &api;
}
#else
const Api *load() { return nullptr; }
#endif

// "name/instance" in its two parts.
std::pair<std::string, std::string> split(const std::string &queue)
{
    // Example: "office/duplex" gives {"office", "duplex"}; "office" gives {"office", ""}.
    const auto slash = queue.find('/');
    if (slash == std::string::npos)
        return {queue, {}};
    return {queue.substr(0, slash), queue.substr(slash + 1)};
}

// Why the last request failed, in the server's words; empty when the library
// gave up without a word from the server (its status then still says
// "successful", which is no cause to show).
std::string lastReason(const Api &lib)
{
    // The library's status is checked first, so a "successful" string is never taken for a reason.
    if (lib.lastError() == IPP_STATUS_OK)
        return {};
    const char *text = lib.lastErrorString();
    return text ? text : "";
}

}  // namespace

const Api *api()
{
    // A function-local static is set up once even when threads race, so a failed load is not tried
    // again in this run.
    static const Api *const loaded = load();  // once, whichever thread comes first
    return loaded;
}

Destination::Destination(const char *name, const char *instance)
{
    if (const Api *cups = api())
        dest_ = cups->getNamedDest(CUPS_HTTP_DEFAULT, name, instance);
}

Destination::Destination(const std::string &queue)
{
    // An empty instance is passed as nullptr, which asks for the queue itself and not for an
    // instance named "".
    const auto [name, instance] = split(queue);
    if (const Api *cups = api())
        dest_ = cups->getNamedDest(CUPS_HTTP_DEFAULT, name.c_str(), instance.empty() ? nullptr : instance.c_str());
}

Destination::~Destination()
{
    // dest_ is set only after api() answered, so api() is not null here.
    if (dest_)
        api()->freeDests(1, dest_);
}

std::string Destination::option(const char *name) const
{
    const char *v = dest_ ? api()->getOption(name, dest_->num_options, dest_->options) : nullptr;
    return v ? v : "";
}

int printFile(const std::string &queue, const std::string &file, const char *title, int copies, std::string &reason)
{
    const Api *lib = api();
    if (!lib) {
        reason = "libcups non disponibile";
        return 0;
    }
    const Destination dest(queue);
    // An unknown queue or an unreachable server leaves no destination, and the server's reason is
    // passed on.
    if (!dest.get()) {
        reason = lastReason(*lib);
        return 0;
    }
    // The queue's own options, and the copies asked for in place of its own.
    std::vector<cups_option_t> options(dest.get()->options, dest.get()->options + dest.get()->num_options);
    // The new option points into count and copiesName, so both must live until the job has been
    // sent.
    std::string count = std::to_string(copies);
    char copiesName[] = "copies";
    if (copies > 0) {
        // Removes the queue's own copies first, so the job carries only one copies option.
        std::erase_if(options, [](const cups_option_t &o) { return std::string_view(o.name) == "copies"; });
        options.push_back({copiesName, count.data()});
    }
    const int job = lib->printFile(dest.get()->name, file.c_str(), title, int(options.size()), options.data());
    // Job id 0 means the job failed; a job that was sent clears any earlier reason.
    reason = job == 0 ? lastReason(*lib) : std::string();
    return job;
}

}  // namespace rotamet::print::cups
