// Work that may block (a print server, the spooler, a driver's dialog, a
// slow disk or a file server) runs on a thread of its own, and the window's
// thread never waits for it with a blocking call: it is either told later,
// with a queued call, or it waits in the one local event loop of this file
// (waitFor), which goes on processing every event but user input (repaints,
// timers, the system's messages), so the window repaints and the system
// never sees it hang. User input waits in the queue until the loop ends.
//
// Every job is guarded (work/job.h): what it throws comes back as its error,
// never as an exception on another thread. Every wait for a job is the one
// of this file (awaitOffThread(), and WorkThread::await() on a thread that
// stays): it has a deadline, a job whose deadline passes is abandoned and
// keeps only its own thread, and it answers with an Answer: the job's value,
// or why there is none (the job failed, it did not answer in time, the
// program ends), which the caller turns into its own words with whyNot().
#pragma once

#include <QObject>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

#include "numtext/runtimeerror.h"
#include "work/job.h"

namespace rotamet::work {

namespace detail {
// Counts work under way on any thread of this folder's (see
// waitForWorkThreads()).
void workStarts();
void workEnds();
}  // namespace detail

// What the window's thread waits for: done() once, from its own thread.
class Awaited : public QObject {
    Q_OBJECT
public:
    void done()
    {
        done_ = true;
        emit finished();
    }
    bool isDone() const { return done_; }
signals:
    void finished();

private:
    bool done_ = false;
};

enum class Waited { Done, TimedOut, ProgramEnds };
// Waits in a local event loop that takes no user input until awaited is
// done, at most timeout (none: as long as it takes). ProgramEnds when the
// program's event loop ends meanwhile: the loop can wait no longer.
Waited waitFor(const Awaited &awaited, std::optional<std::chrono::milliseconds> timeout = std::nullopt);

// Waits as waitFor() does until sender emits signal.
template <class Sender, class Signal>
Waited awaitSignal(Sender *sender, Signal signal, std::optional<std::chrono::milliseconds> timeout = std::nullopt)
{
    Awaited awaited;
    QObject::connect(sender, signal, &awaited, &Awaited::done, Qt::SingleShotConnection);
    return waitFor(awaited, timeout);
}

// What a job gave: what it returned, or the error it failed with.
template <class Result>
struct Outcome {
    std::optional<Result> value;
    std::optional<RunTimeError> error;
};

// What a wait for a job gave: the value the job returned, or why there is
// none. Every wait for a job answers with one; whoever waits another way
// (for a signal) makes one from what its wait gave.
template <class Result>
class Answer {
public:
    // When waited is Done, the job's outcome: its error if it has one, else
    // its value (an outcome with neither is taken as an internal error).
    // When TimedOut, committed: the job had committed its effect, which may
    // still come.
    explicit Answer(Waited waited, Outcome<Result> outcome = {}, bool committed = false)
        : waited_(waited), committed_(waited == Waited::TimedOut && committed)
    {
        if (waited != Waited::Done)
            return;
        if (outcome.error)
            error_ = std::move(outcome.error);
        else if (outcome.value)
            value_ = std::move(outcome.value);
        else
            error_.emplace(errcode::InternalError);
    }

    bool hasValue() const { return value_.has_value(); }
    const std::optional<Result> &value() const & { return value_; }
    std::optional<Result> value() && { return std::move(value_); }

    // For an answer without a value, why not, in the caller's terms: calls
    // failed(const RunTimeError &) when the job failed with that error,
    // late(bool committed) when it did not answer by its deadline
    // (committed: it had committed its effect, which may still come), or
    // ends() when the program's event loop ended meanwhile (the program
    // ends: there is nobody left to tell), and returns what it returns.
    template <class Failed, class Late, class Ends>
    std::invoke_result_t<Ends> whyNot(Failed &&failed, Late &&late, Ends &&ends) const
    {
        Q_ASSERT(!hasValue());
        switch (waited_) {
        case Waited::TimedOut: return late(committed_);
        case Waited::ProgramEnds: return ends();
        case Waited::Done: break;
        }
        return failed(*error_);
    }

private:
    Waited waited_;
    bool committed_;
    std::optional<Result> value_;
    std::optional<RunTimeError> error_;
};

// What a thread of work/ says when a job has run, on its waiting side's
// thread: the error the job failed with, if any.
using JobDone = std::function<void(std::optional<RunTimeError>)>;

namespace detail {

// Runs work on a thread of its own, in the guard of every job (work/job.h),
// and calls done on context's thread once it has run. Nothing ever waits
// for that thread: work that never ends keeps only its own thread, and done
// is dropped once context is gone.
void runJobOffThread(QObject *context, std::function<void()> work, JobDone done, std::shared_ptr<JobState> state);

// The one wait for a job: start(context, work, done, state) hands the job
// to its thread and calls done on context's thread once it has run. Waits
// for it (waitFor) at most deadline; past it the job is abandoned, and
// leave() lets its thread go.
template <class Result, class Start>
Answer<Result> awaitJob(Start &&start, std::function<Result()> work, std::chrono::milliseconds deadline,
                        const std::function<void()> &leave = {})
{
    Awaited awaited;
    auto state = std::make_shared<JobState>();
    auto value = std::make_shared<std::optional<Result>>();
    Outcome<Result> outcome;
    start(
        &awaited, [work = std::move(work), value] { value->emplace(work()); },
        // On this thread, once the job has run: only then is its value read.
        [&outcome, &awaited, value](std::optional<RunTimeError> error) {
            outcome = {std::move(*value), std::move(error)};
            awaited.done();
        },
        state);
    const Waited waited = waitFor(awaited, deadline);
    bool committed = false;
    if (waited == Waited::TimedOut) {
        committed = !state->abandon();
        if (leave)
            leave();
    }
    return Answer<Result>(waited, std::move(outcome), committed);
}

}  // namespace detail

// Runs work on a thread of its own and hands its outcome to done on
// context's thread. Nothing ever waits for that thread: work that never ends
// keeps only its own thread, and its outcome goes nowhere once context is
// gone. state is the job's (work/job.h), for a waiting side that may abandon it.
template <class Result>
void runOffThread(QObject *context, std::function<Result()> work, std::function<void(Outcome<Result>)> done,
                  std::shared_ptr<JobState> state = std::make_shared<JobState>())
{
    auto value = std::make_shared<std::optional<Result>>();
    detail::runJobOffThread(
        context, [work = std::move(work), value] { value->emplace(work()); },
        [value, done = std::move(done)](std::optional<RunTimeError> error) {
            done({std::move(*value), std::move(error)});
        },
        std::move(state));
}

// Runs work on a thread of its own and waits for it (waitFor), at most
// deadline; then the job is abandoned.
template <class Result>
Answer<Result> awaitOffThread(std::function<Result()> work, std::chrono::milliseconds deadline)
{
    return detail::awaitJob<Result>(detail::runJobOffThread, std::move(work), deadline);
}

// At the program's end, after its event loop: waits at most deadline for
// the work under way on the threads of this folder (a page handed over, a
// printer lookup, a change of the pumps' file) to end. False when some is
// still running (stuck in a system call, a print server that never
// answers): the caller must then end the program without destroying what
// that work may still use.
bool waitForWorkThreads(std::chrono::milliseconds deadline);

}  // namespace rotamet::work
