/*
 * Counts work under way on any thread under one mutex, so that waitForWorkThreads() can sleep on a
 * condition variable until the count reaches zero. runJobOffThread() starts one QThread per job,
 * and waitFor() runs a local event loop that the awaited signal or the timer quits.
 */
#include "work/offthread.h"

#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <condition_variable>
#include <mutex>

namespace rotamet::work {

namespace detail {

namespace {
std::mutex workMutex;
std::condition_variable workEnded;
int workUnderWay = 0;
}  // namespace

void workStarts()
{
    const std::lock_guard lock(workMutex);
    ++workUnderWay;
}

void workEnds()
{
    {
        const std::lock_guard lock(workMutex);
        --workUnderWay;
    }
    workEnded.notify_all();
}

void runJobOffThread(QObject *context, std::function<void()> work, JobDone done, std::shared_ptr<JobState> state)
{
    // Written by the job's thread and read by done only after finished, once that thread has
    // stopped writing.
    auto failure = std::make_shared<std::optional<RunTimeError>>();
    workStarts();
    QThread *thread = QThread::create([work = std::move(work), failure, state = std::move(state)] {
        *failure = runGuarded(state, work);
        workEnds();
    });
    // Emitted on the new thread: done is queued to context's thread, and
    // dropped with context.
    QObject::connect(thread, &QThread::finished, context,
                     [failure, done = std::move(done)] { done(std::move(*failure)); });
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
}

}  // namespace detail

Waited waitFor(const Awaited &awaited, std::optional<std::chrono::milliseconds> timeout)
{
    QEventLoop loop;
    QObject::connect(&awaited, &Awaited::finished, &loop, &QEventLoop::quit);
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    if (timeout)
        timer.start(*timeout);
    // Rechecked after every return of exec(); an Awaited that is already done returns Done without
    // entering the loop.
    while (!awaited.isDone()) {
        // A started timer that is no longer active has fired, so the deadline has passed.
        if (timeout && !timer.isActive())
            return Waited::TimedOut;
        // Once the program's event loop has been told to end, every loop
        // returns at once with -1.
        if (loop.exec(QEventLoop::ExcludeUserInputEvents) < 0)
            return Waited::ProgramEnds;
    }
    return Waited::Done;
}

bool waitForWorkThreads(std::chrono::milliseconds deadline)
{
    std::unique_lock lock(detail::workMutex);
    return detail::workEnded.wait_for(lock, deadline, [] { return detail::workUnderWay == 0; });
}

}  // namespace rotamet::work
