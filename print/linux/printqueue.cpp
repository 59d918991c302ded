// The print queues of print/system/printqueue.h on CUPS (Linux), asked
// through the program's door to libcups (cupsclient.h).
#include "print/system/printqueue.h"

#include "print/linux/cupsclient.h"
#include "print/targets/cupsqueuetarget.h"

namespace rotamet::print::queue {

using cups::Destination;

namespace {
// Where the destination sends its pages, in the words its server has.
std::string whereOf(const Destination &dest)
{
    for (const char *option : {"device-uri", "printer-location", "printer-make-and-model"})
        if (std::string where = dest.option(option); !where.empty())
            return where;
    return {};
}
}  // namespace

std::optional<Queue> defaultQueue()
{
    const Destination dest(nullptr);
    if (!dest.get() || !dest.get()->name)
        return std::nullopt;
    Queue queue;
    queue.name = dest.get()->name;
    if (dest.get()->instance)
        queue.name += std::string("/") + dest.get()->instance;
    queue.where = whereOf(dest);
    return queue;
}

State state(const std::string &queue)
{
    const Destination dest(queue);
    return {dest.option("printer-is-accepting-jobs") != "false", dest.option("printer-state") == "5"};
}

std::shared_ptr<PrintTarget> targetFor(const Queue &queue, int copies)
{
    return std::make_shared<CupsQueueTarget>(queue, copies);
}

}  // namespace rotamet::print::queue
