/*
 * Finds out off the window's thread where the system's default printer sends pages: its default
 * queue or, when there is none, a PDF folder in the user's documents. Each lookUp call gets a
 * question number, and an answer whose number is no longer current is dropped, so abandon only has
 * to raise the number. An answer first emits answered, so a waiter can go on. For a PDF folder,
 * changed waits for the next free file name to be worked out.
 */
#include "print/defaultprinter.h"

#include "print/system/printqueue.h"
#include "print/targets/pdffoldertarget.h"

namespace rotamet::print {

namespace {
// On the lookup's thread: every call here may block on the print server.
std::shared_ptr<PrintTarget> findTarget()
{
    if (const std::optional<queue::Queue> found = queue::defaultQueue())
        return queue::targetFor(*found);
    return std::make_shared<PdfFolderTarget>(PdfFolderTarget::documentsFolder());
}
}  // namespace

DefaultPrinter::DefaultPrinter(QObject *parent) : QObject(parent) {}

void DefaultPrinter::lookUp()
{
    // A lookup already running answers for this call too; a second one is not started.
    if (underWay_)
        return;
    underWay_ = true;
    // Example: question_ is 3, this lookup is 4; if abandon raises it to 5, this lookup's answer
    // is later dropped.
    const quint64 question = ++question_;
    work::runOffThread<std::shared_ptr<PrintTarget>>(
        this, findTarget, [this, question](work::Outcome<std::shared_ptr<PrintTarget>> outcome) {
            if (question != question_)
                return;  // abandoned
            // A failed lookup leaves no target, and failure_ says why.
            target_ = outcome.value ? std::move(*outcome.value) : nullptr;
            failure_ = std::move(outcome.error);
            ++answers_;
            underWay_ = false;
            emit answered();
            // The folder's next file name is searched on another thread, which may block too, so
            // changed comes only after it.
            if (std::dynamic_pointer_cast<PdfFolderTarget>(target_))
                searchNextFile(question);
            else
                emit changed();
        });
}

void DefaultPrinter::searchNextFile(quint64 question)
{
    auto folder = std::static_pointer_cast<PdfFolderTarget>(target_);
    work::runOffThread<bool>(
        this,
        [folder] {
            folder->workOutNextFile();
            return true;
        },
        [this, question](work::Outcome<bool>) {
            // A newer question's answer says the names.
            if (question == question_)
                emit changed();
        });
}

void DefaultPrinter::abandon()
{
    if (!underWay_)
        return;
    ++question_;
    underWay_ = false;
}

work::Waited DefaultPrinter::waitForAnswer(std::chrono::milliseconds timeout)
{
    if (underWay_)
        return work::awaitSignal(this, &DefaultPrinter::answered, timeout);
    // With nothing under way, Done only if some lookup has ever answered; before the first one
    // there is nothing to wait for.
    return answers_ > 0 ? work::Waited::Done : work::Waited::TimedOut;
}

}  // namespace rotamet::print
