// The thread tools every wait of the program goes through: a job's
// exception comes back as its error, a wait ends at its deadline, a job
// given up before it commits has no effect, while one that had committed is
// told as such, and an answer gives its value or says why it has none.
#include <QDir>
#include <QFile>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <new>
#include <stdexcept>

#include "catalogue/pumpfile.h"
#include "work/job.h"
#include "work/offthread.h"
#include "work/workthread.h"

using namespace rotamet;
using namespace std::chrono_literals;

class TestWork : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void anAnswerGivesItsValueOrWhyNot_data();
    void anAnswerGivesItsValueOrWhyNot();
    void aJobsExceptionIsItsError_data();
    void aJobsExceptionIsItsError();
    void aWaitEndsAtItsDeadline_data();
    void aWaitEndsAtItsDeadline();
    void aThreadLeftBehindHoldsUpNoLaterCall();
    void aPumpChangeGivenUpLeavesTheFileAsItWas_data();
    void aPumpChangeGivenUpLeavesTheFileAsItWas();
};

namespace {
void throwWhat(const QString &what)
{
    if (what == "bad_alloc")
        throw std::bad_alloc();
    if (what == "runtime_error")
        throw std::runtime_error("qualcosa");
    if (what == "RunTimeError")
        throw RunTimeError(errcode::PrinterError, "Errore della stampante: carta");
    throw 42;
}

// An answer as the test reads it: its value, or why it has none.
QString told(const work::Answer<int> &answer)
{
    if (answer.hasValue())
        return QString::number(*answer.value());
    return answer.whyNot(
        [](const RunTimeError &error) {
            return QString("failed: %1 %2").arg(error.code()).arg(QString::fromStdString(error.description()));
        },
        [](bool committed) { return QString(committed ? "late, committed" : "late"); },
        [] { return QString("program ends"); });
}
}  // namespace

// The threads of a test end, and are deleted, before the next test.
void TestWork::cleanup()
{
    QVERIFY(work::waitForWorkThreads(20s));
    QTest::qWait(10);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestWork::anAnswerGivesItsValueOrWhyNot_data()
{
    QTest::addColumn<work::Waited>("waited");
    QTest::addColumn<std::optional<int>>("value");  // what the job returned
    QTest::addColumn<bool>("failed");               // the job threw
    QTest::addColumn<bool>("committed");
    QTest::addColumn<QString>("told");
    const auto done = work::Waited::Done;
    const auto late = work::Waited::TimedOut;
    const auto ends = work::Waited::ProgramEnds;
    QTest::newRow("done") << done << std::optional(5) << false << false << "5";
    QTest::newRow("done, failed") << done << std::optional<int>() << true << false
                                  << "failed: 482 Errore della stampante: carta";
    QTest::newRow("done, failed after a value")
        << done << std::optional(5) << true << false << "failed: 482 Errore della stampante: carta";
    QTest::newRow("done with neither") << done << std::optional<int>() << false << false << "failed: 51 Errore interno";
    QTest::newRow("late, before it committed") << late << std::optional<int>() << false << false << "late";
    QTest::newRow("late, after it committed") << late << std::optional<int>() << false << true << "late, committed";
    QTest::newRow("late, with a value") << late << std::optional(5) << false << false << "late";
    QTest::newRow("the program ends") << ends << std::optional(5) << false << true << "program ends";
}

// What a wait for a job gave, as its caller reads it.
void TestWork::anAnswerGivesItsValueOrWhyNot()
{
    QFETCH(work::Waited, waited);
    QFETCH(std::optional<int>, value);
    QFETCH(bool, failed);
    QFETCH(bool, committed);
    QFETCH(QString, told);
    std::optional<RunTimeError> error;
    if (failed)
        error.emplace(errcode::PrinterError, "Errore della stampante: carta");
    QCOMPARE(::told(work::Answer<int>(waited, {value, error}, committed)), told);
}

void TestWork::aJobsExceptionIsItsError_data()
{
    QTest::addColumn<QString>("thrown");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("description");
    QTest::newRow("std::bad_alloc") << "bad_alloc" << 7 << "Memoria esaurita";
    QTest::newRow("std::runtime_error") << "runtime_error" << 51 << "Errore interno: qualcosa";
    QTest::newRow("a run-time error") << "RunTimeError" << 482 << "Errore della stampante: carta";
    QTest::newRow("no exception class") << "int" << 51 << "Errore interno";
}

// The same on each of the three ways to run a job.
void TestWork::aJobsExceptionIsItsError()
{
    QFETCH(QString, thrown);
    QFETCH(int, code);
    QFETCH(QString, description);
    const QString failed = QString("failed: %1 %2").arg(code).arg(description);
    const auto job = [&] {
        throwWhat(thrown);
        return 0;
    };

    QCOMPARE(told(work::awaitOffThread<int>(job, 5s)), failed);

    work::WorkThread thread;
    QCOMPARE(told(thread.await<int>(job, 5s)), failed);
    // The thread goes on taking calls.
    QCOMPARE(told(thread.await<int>([] { return 7; }, 5s)), "7");

    work::Awaited done;
    std::optional<work::Answer<int>> outcome;
    work::runOffThread<int>(&done, job, [&](work::Outcome<int> o) {
        outcome.emplace(work::Waited::Done, std::move(o));
        done.done();
    });
    QCOMPARE(work::waitFor(done, 5s), work::Waited::Done);
    QCOMPARE(told(*outcome), failed);
}

void TestWork::aWaitEndsAtItsDeadline_data()
{
    QTest::addColumn<bool>("commitsFirst");
    QTest::newRow("held before it commits") << false;
    QTest::newRow("held after it committed") << true;
}

// A job held past the deadline: the wait ends, the answer says whether the
// job had committed, and one that had not may not commit afterwards.
void TestWork::aWaitEndsAtItsDeadline()
{
    QFETCH(bool, commitsFirst);
    auto gate = std::make_shared<QSemaphore>();
    auto lateCommit = std::make_shared<std::atomic<int>>(-1);
    auto ended = std::make_shared<QSemaphore>();
    const work::Answer<int> answer = work::awaitOffThread<int>(
        [=] {
            if (commitsFirst)
                work::commit();
            gate->tryAcquire(1, 20000);
            *lateCommit = work::commit();
            ended->release();
            return 1;
        },
        300ms);
    QCOMPARE(told(answer), commitsFirst ? "late, committed" : "late");
    gate->release();
    QVERIFY(ended->tryAcquire(1, 20000));
    QCOMPARE(lateCommit->load(), int(commitsFirst));
}

// A call stuck on a work thread is left behind at its deadline; the next
// call gets a thread of its own and is answered at once.
void TestWork::aThreadLeftBehindHoldsUpNoLaterCall()
{
    auto gate = std::make_shared<QSemaphore>();
    work::WorkThread thread;
    const work::Answer<int> stuck = thread.await<int>(
        [gate] {
            gate->tryAcquire(1, 20000);
            return 1;
        },
        200ms);
    QCOMPARE(told(stuck), "late");
    QCOMPARE(told(thread.await<int>([] { return 2; }, 5s)), "2");
    gate->release();
    QVERIFY(work::waitForWorkThreads(20s));
}

void TestWork::aPumpChangeGivenUpLeavesTheFileAsItWas_data()
{
    QTest::addColumn<bool>("givenUp");
    QTest::newRow("given up before it wrote") << true;
    QTest::newRow("waited for") << false;
}

// A change of the pumps' file whose waiting side gave up on it (its
// deadline passed) never takes the file's name: the file is exactly as it
// was, and nothing else is left in its folder.
void TestWork::aPumpChangeGivenUpLeavesTheFileAsItWas()
{
    QFETCH(bool, givenUp);
    QTemporaryDir dir;
    const QString path = dir.filePath("pompe.csv");
    const QByteArray before = "codice;minimo_mm;massimo_mm;fine_alzata_gradi\n0445010800;37,35;46,95;110\n";
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(before);
    }
    auto state = std::make_shared<work::JobState>();
    if (givenUp)
        QVERIFY(state->abandon());
    {
        const work::CurrentJob job(state);
        catalogue::PumpFile(path).change([](catalogue::Catalogue &c) { return c.add({"0445010801", 38, 47, 110}); });
    }
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray after = file.readAll();
    QCOMPARE(after == before, givenUp);
    QVERIFY(after.contains("0445010800"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"pompe.csv"});
}

QTEST_GUILESS_MAIN(TestWork)
#include "tst_work.moc"
