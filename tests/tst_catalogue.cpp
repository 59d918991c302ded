// The pump catalogue and its file: which pumps are taken and which refused,
// the file written and read back, a file with lines that cannot be read, a
// file in the Windows code page, and the file on disk (read, changed, written
// whole, never from a failed read; one change at a time, also across copies
// of the program; why a file cannot be written).
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <latch>

#include "catalogue/catalogue.h"
#include "catalogue/pumpfile.h"
#include "support/readonly.h"
#ifndef Q_OS_WIN
#include <sys/stat.h>

#include "support/filesizelimit.h"
#endif

using namespace rotamet;
using namespace rotamet::catalogue;

// QTest data columns and QFETCH need a registered metatype, so std::optional<Field> is declared
// for the fault column.
Q_DECLARE_METATYPE(std::optional<rotamet::catalogue::Field>)

namespace {

// fromStdString reads the bytes as UTF-8.
QString q(const std::string &s) { return QString::fromStdString(s); }

// The arguments follow Pump's order: code, minAlbero, maxAlbero, fineAlzata.
Pump pump(const char *code, double min, double max, int angle) { return Pump{code, min, max, angle}; }

// A file that cannot be opened yields a marker instead of empty bytes, so a comparison with
// expected contents fails rather than matching an empty file.
QByteArray contents(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return "<unreadable>";
    return f.readAll();
}

// The parent folders are created first, because path() lies in subfolders the temporary folder
// lacks; a short write counts as a failure.
bool write(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QStringList codes(const Catalogue &c)
{
    QStringList out;
    for (const Pump &p : c.pumps())
        out << q(p.code);
    return out;
}

// The built-in codes in the order builtInPumps() gives them; user pumps follow them.
const QStringList kBuiltInCodes{"0445010760", "0445010790", "0445010799", "A2C1637670080"};
// The header as fileText writes it, ending its line, as fileWrittenAndReadBackEqual checks.
const QByteArray kHeaderLine = QByteArray(kHeader) + "\n";

// The user's pumps as "CODE min max angle", and the skipped lines as
// "NUMBER Field" (the reason up to its colon).
QStringList userPumps(const Catalogue &c)
{
    QStringList out;
    // Skipping builtInPumps().size() entries works because built-ins always come first.
    // QString::arg(double) writes the shortest form, so a pump of 37.35, 46.95 and 110 reads
    // "0445010800 37.35 46.95 110", and 40.0 reads "40".
    for (const Pump &p : c.pumps().subspan(builtInPumps().size()))
        out << QString("%1 %2 %3 %4").arg(q(p.code)).arg(p.minAlbero).arg(p.maxAlbero).arg(p.fineAlzata);
    return out;
}
QStringList skippedLines(const Catalogue &c)
{
    QStringList out;
    for (const SkippedLine &line : c.skipped)
        out << QString("%1 %2").arg(line.number).arg(q(line.reason).section(':', 0, 0));
    return out;
}

// Another copy of the program that holds the pumps' lock: this test program
// started with --hold-lock, until it is killed (as a crash ends it).
class OtherCopy {
public:
    // Starts this same test program with --hold-lock; main() then runs holdLock instead of the
    // tests.
    explicit OtherCopy(const QString &pumpFile)
    {
        process_.start(QCoreApplication::applicationFilePath(), {"--hold-lock", pumpFile});
        // Waits up to 20 seconds for output; held_ is true only when the child printed "locked",
        // not when it exited with 1 after failing to lock.
        held_ = process_.waitForReadyRead(20000) && process_.readAll().startsWith("locked");
    }
    // Killing on destruction keeps a failed test from leaving the child asleep for ten minutes.
    ~OtherCopy() { crash(); }
    bool held() const { return held_; }
    void crash()
    {
        // A kill gives the child no chance to unlock, so its lock file stays behind, as a crash
        // leaves it.
        process_.kill();
        process_.waitForFinished();
    }

private:
    QProcess process_;
    bool held_ = false;
};

int holdLock(const QString &pumpFile)
{
    // The lock lives beside the pumps' file under the ".lock" suffix that the lock test checks
    // for.
    QLockFile lock(pumpFile + ".lock");
    // tryLock waits up to 10 seconds; returning 1 without printing makes the parent's held()
    // false.
    if (!lock.tryLock(10000))
        return 1;
    fputs("locked\n", stdout);
    // stdout to a pipe is buffered, so the flush lets the parent's waitForReadyRead see the line
    // at once.
    fflush(stdout);
    // Holds the lock until the parent kills the process.
    QThread::sleep(600);
    return 0;
}

// A file with every kind of line: good ones (one in small letters, one in
// quotes as a spreadsheet writes it, one with "\r\n"), and lines that cannot be read.
const QByteArray kMixedFile = "\xEF\xBB\xBF"
                              "codice;minimo_mm;massimo_mm;fine_alzata_gradi\n"  // 1
                              "0445010800;37,35;46,95;110\n"                     // 2
                              "0445010801;37.35;46,95;110\n"                     // 3 point as decimal separator
                              "\n"                                               // 4 blank
                              "0445010802;37,35;46,95\n"                         // 5 three fields
                              "b0445010803;30;40,5;90°\r\n"                      // 6 small letter, degree sign
                              "0445010800;30;40;90\n"                            // 7 code of line 2 again
                              "0445010790;30;40;90\n"                            // 8 a built-in code
                              "\"0445010804\"; 20,125 ;\"21\";360;;\n"           // 9 quotes, blanks, empty fields
                              "0445010805;45;40;90\n"                            // 10 maximum below minimum
                              "04450108;30;40;90";                               // 11 short code, no line end

}  // namespace

// Every test works on path() inside a fresh temporary folder, so no test sees another's file, lock
// or folders.
class TestCatalogue : public QObject {
    Q_OBJECT
private slots:
    // QTest calls init before each test function and before each data row; resetting deletes the
    // previous folder with whatever a test left in it.
    void init() { dir_.reset(new QTemporaryDir); }

    void builtInPumpsComeFirstInTheirOrder();
    void pumpsAcceptedAndRefused_data();
    void pumpsAcceptedAndRefused();
    void userPumpsAreSortedByCode();
    void builtInPumpsCannotBeChangedOrRemoved();
    void fileWrittenAndReadBackEqual();
    void fileWithBadLines();
    void anyLineIsAPumpOrSkippedAndCarriedOver_data();
    void anyLineIsAPumpOrSkippedAndCarriedOver();
    void aFileOfManyPumpsInReverseOrderLoadsThemAll();
    void noFileMeansTheBuiltInPumpsAndNoMessage();
    void fileWithBadLinesLoadsTheRestAndSaysWhich();
    void aChangeCarriesTheSkippedLinesOver();
    void aChangeIsMadeOnTheFileAsItIsNow();
    void fileThatCannotBeReadIsNeverWritten_data();
    void fileThatCannotBeReadIsNeverWritten();
    void fileThatCannotBeWrittenIsToldAndChangesNothing_data();
    void fileThatCannotBeWrittenIsToldAndChangesNothing();
    void windows1252AndUtf8_data();
    void windows1252AndUtf8();
    void aFileAsASpreadsheetSavesIt_data();
    void aFileAsASpreadsheetSavesIt();
    void deleteAndChangeTakeEveryLineOfTheCode_data();
    void deleteAndChangeTakeEveryLineOfTheCode();
    void twoWritersAtOnceLoseNoPump();
    void aLockHeldByAnotherCopyIsToldAndACrashedOnesIsNot();

private:
    // Neither the file nor its two subfolders exist until a test creates them.
    QString path() const { return dir_->filePath("config/Tachocalc/pompe.csv"); }
    std::unique_ptr<QTemporaryDir> dir_;
};

void TestCatalogue::builtInPumpsComeFirstInTheirOrder()
{
    const Catalogue c;
    QCOMPARE(codes(c), kBuiltInCodes);
    QCOMPARE(q(c.pumps()[0].fineAlzataText()), QString("110°"));
    // QCOMPARE on doubles compares fuzzily, so 37.6 matches the stored value despite binary
    // rounding.
    QCOMPARE(c.pumps()[1].minAlbero, 37.6);
    QCOMPARE(c.userCount(), std::size_t(0));
}

void TestCatalogue::pumpsAcceptedAndRefused_data()
{
    QTest::addColumn<QStringList>("typed");  // codice, minimo, massimo, fine alzata
    QTest::addColumn<std::optional<Field>>("fault");
    QTest::addColumn<QString>("code");  // the code kept, when accepted

    // A row that is accepted has no fault and names the code the catalogue keeps, in capitals and
    // trimmed.
    const auto ok = [](const char *name, QStringList typed, const char *code) {
        QTest::newRow(name) << typed << std::optional<Field>() << QString(code);
    };
    // A refused row names the field blamed; no code is kept.
    const auto refused = [](const char *name, QStringList typed, Field field) {
        QTest::newRow(name) << typed << std::optional<Field>(field) << QString();
    };
    ok("10 digits", {"0445010800", "37,35", "46,95", "110"}, "0445010800");
    ok("13 digits and capitals", {"A2C1637670081", "38,51", "50,51", "90"}, "A2C1637670081");
    ok("small letters, blanks around", {" a2c163767008x ", " 38,5 ", "50", "90"}, "A2C163767008X");
    ok("3 decimals", {"0445010800", "0,001", "99,999", "1"}, "0445010800");
    ok("maximum 100", {"0445010800", "37", "100", "360"}, "0445010800");
    ok("angle with degree sign", {"0445010800", "37", "47", "90°"}, "0445010800");
    refused("empty code", {"", "37", "47", "90"}, Field::Codice);
    refused("9 characters", {"044501080", "37", "47", "90"}, Field::Codice);
    refused("14 characters", {"04450108000000", "37", "47", "90"}, Field::Codice);
    refused("blank inside code", {"04450 10800", "37", "47", "90"}, Field::Codice);
    refused("dash in code", {"0445-010800", "37", "47", "90"}, Field::Codice);
    refused("accented letter", {"044501080È", "37", "47", "90"}, Field::Codice);
    refused("empty minimum", {"0445010800", "", "47", "90"}, Field::Minimo);
    refused("minimum 0", {"0445010800", "0", "47", "90"}, Field::Minimo);
    refused("minimum negative", {"0445010800", "-1", "47", "90"}, Field::Minimo);
    refused("minimum 37.35", {"0445010800", "37.35", "47", "90"}, Field::Minimo);
    refused("minimum 1E1", {"0445010800", "1E1", "47", "90"}, Field::Minimo);
    refused("minimum 4 decimals", {"0445010800", "37,3501", "47", "90"}, Field::Minimo);
    refused("maximum 100,001", {"0445010800", "37", "100,001", "90"}, Field::Massimo);
    refused("maximum 4735", {"0445010800", "37,35", "4735", "90"}, Field::Massimo);
    refused("maximum equal to minimum", {"0445010800", "37,35", "37,350", "90"}, Field::Massimo);
    refused("maximum below minimum", {"0445010800", "47", "37", "90"}, Field::Massimo);
    refused("maximum two commas", {"0445010800", "37", "47,1,1", "90"}, Field::Massimo);
    refused("angle 0", {"0445010800", "37", "47", "0"}, Field::FineAlzata);
    refused("angle 361", {"0445010800", "37", "47", "361"}, Field::FineAlzata);
    refused("angle 12,5", {"0445010800", "37", "47", "12,5"}, Field::FineAlzata);
    refused("angle empty", {"0445010800", "37", "47", ""}, Field::FineAlzata);
    // Taken apart, refused by the catalogue.
    refused("built-in code", {"0445010790", "37", "47", "90"}, Field::Codice);
    refused("built-in code in small letters", {"a2c1637670080", "37", "47", "90"}, Field::Codice);
    // 0445010999 is the user pump the test adds before each row, so this code clashes with it.
    refused("code taken", {"0445010999", "37", "47", "90"}, Field::Codice);
}

void TestCatalogue::pumpsAcceptedAndRefused()
{
    QFETCH(QStringList, typed);
    QFETCH(std::optional<Field>, fault);
    QFETCH(QString, code);

    Catalogue catalogue;
    // add returns an empty optional on success; this pump also sets the user count to 1 before the
    // row is tried.
    QVERIFY(!catalogue.add(pump("0445010999", 30, 40, 90)));
    // Parsing problems are checked first and only a parsed pump goes to the catalogue, so faults
    // found while reading and faults found by the catalogue are compared the same way.
    const ReadPump read
        = readPump({typed[0].toStdString(), typed[1].toStdString(), typed[2].toStdString(), typed[3].toStdString()});
    std::optional<Problem> problem = read.problem;
    if (!problem)
        problem = catalogue.add(*read.pump);
    if (fault) {
        QVERIFY(problem);
        QCOMPARE(problem->field, *fault);
        // The message names the field.
        QVERIFY2(q(problem->reason).startsWith(q(fieldName(*fault)) + ": "), problem->reason.c_str());
        // A refused pump leaves only the seeded one.
        QCOMPARE(catalogue.userCount(), std::size_t(1));
    } else {
        QVERIFY2(!problem, problem ? problem->reason.c_str() : "");
        QVERIFY(catalogue.find(code.toStdString()));
        QCOMPARE(catalogue.userCount(), std::size_t(2));
    }
}

void TestCatalogue::userPumpsAreSortedByCode()
{
    Catalogue c;
    for (const char *code : {"B000000000", "0445010800", "A2C1637670081", "0445010761"})
        QVERIFY(!c.add(pump(code, 30, 40, 90)));
    // User pumps sort by code after the built-ins, digits before capitals: 0445010761, 0445010800,
    // A2C1637670081, B000000000.
    QCOMPARE(codes(c), (kBuiltInCodes + QStringList{"0445010761", "0445010800", "A2C1637670081", "B000000000"}));
    // Replacing with a new code drops the old code and files the pump again by its new one, here
    // last.
    QVERIFY(!c.replace("0445010761", pump("C000000000", 30, 41, 91)));
    QCOMPARE(codes(c).last(), QString("C000000000"));
    QCOMPARE(c.find("C000000000")->maxAlbero, 41.0);
    QVERIFY(!c.find("0445010761"));
    // A new code that another pump has: refused, nothing changed.
    QVERIFY(c.replace("C000000000", pump("B000000000", 1, 2, 3)));
    QVERIFY(c.find("C000000000"));
}

void TestCatalogue::builtInPumpsCannotBeChangedOrRemoved()
{
    Catalogue c;
    // For each built-in: adding it again is refused, replacing it returns a problem, removing
    // returns false, and it never counts as a user pump.
    for (const Pump &p : builtInPumps()) {
        QVERIFY(c.add(p));
        QVERIFY(c.replace(p.code, pump("0445010800", 30, 40, 90)));
        QVERIFY(!c.remove(p.code));
        QVERIFY(!c.isUserPump(p.code));
    }
    QCOMPARE(codes(c), kBuiltInCodes);
}

void TestCatalogue::fileWrittenAndReadBackEqual()
{
    Catalogue c;
    // Figures at the edges the reading accepts: 0.001, 99.999, a maximum of 100, angles of 1 and
    // 360.
    for (const Pump &p : {pump("0445010800", 37.35, 46.95, 110), pump("A2C1637670081", 0.001, 99.999, 1),
                          pump("B000000000", 20.125, 21, 360), pump("0445010801", 33.3, 100, 45)})
        QVERIFY(!c.add(p));
    // A skipped line is put in by hand, to check that writing carries its text over unchanged.
    c.skipped.push_back({3, "0445010802;37.35;46,95;110", "Minimo: non è un numero", "0445010802"});
    const std::string text = fileText(c);
    // The lowest code is written first, with a comma as decimal separator.
    QVERIFY(q(text).startsWith(QString(kHeader) + "\n0445010800;37,35;46,95;110\n"));
    const Catalogue back = readFile(text);
    QCOMPARE(codes(back), codes(c));
    // Compares every pump with its figures, not only the codes.
    QVERIFY(std::equal(back.pumps().begin(), back.pumps().end(), c.pumps().begin(), c.pumps().end()));
    // The skipped line is written as it was, and skipped again.
    QCOMPARE(back.skipped.size(), std::size_t(1));
    QCOMPARE(q(back.skipped[0].text), QString("0445010802;37.35;46,95;110"));
    // A second write gives the same bytes, so reading and writing round-trip.
    QCOMPARE(fileText(back), text);
}

void TestCatalogue::fileWithBadLines()
{
    const Catalogue c = readFile(kMixedFile.toStdString());
    QCOMPARE(codes(c), (kBuiltInCodes + QStringList{"0445010800", "0445010804", "B0445010803"}));
    QCOMPARE(c.find("0445010804")->minAlbero, 20.125);
    QCOMPARE(c.find("B0445010803")->fineAlzata, 90);

    QStringList skipped;
    for (const SkippedLine &line : c.skipped)
        skipped << QString("%1 %2").arg(line.number).arg(q(line.reason).section(':', 0, 0));
    QCOMPARE(skipped,
             (QStringList{"3 Minimo",
                          "5 servono 4 campi separati da \";\" (codice;minimo;massimo;fine alzata), "
                          "ce ne sono 3.",
                          "7 Codice", "8 Codice", "10 Massimo", "11 Codice"}));
    QCOMPARE(q(c.skipped[2].reason), QString("Codice: 0445010800 è già alla riga 2."));
    QCOMPARE(q(c.skipped[3].reason), QString("Codice: 0445010790 è una pompa incorporata, che non si può cambiare."));
    QCOMPARE(q(c.skipped[0].text), QString("0445010801;37.35;46,95;110"));
    // The last line, which has no line end, is kept without one.
    QCOMPARE(q(c.skipped[5].text), QString("04450108;30;40;90"));
}

// Whatever a line holds (any number of digits, NUL, bytes of no encoding, a
// line of 10 MB), it is a pump or a skipped line with its reason, and a
// change carries it over byte for byte.
void TestCatalogue::anyLineIsAPumpOrSkippedAndCarriedOver_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("pump");    // "CODE min max angle", or empty
    QTest::addColumn<QString>("reason");  // when skipped

    // 400 nines overflow any integer type, checking that a huge number is refused by its range
    // rather than failing the parse.
    const QByteArray nines400(400, '9');
    // 10 MB of separators: 10 × 1024 × 1024 = 10485760 bytes.
    const QByteArray mb10(10 * 1024 * 1024, ';');
    const QString range = "deve essere maggiore di 0 e non oltre 100 mm.";
    const auto skipped = [](const char *name, const QByteArray &line, const QString &reason) {
        QTest::newRow(name) << line << QString() << reason;
    };
    skipped("minimo of 400 nines", "0445010999;" + nines400 + ";46,95;110", "Minimo: " + range);
    skipped("massimo of 400 nines, 3 decimals", "0445010999;37,35;" + nines400 + ",999;110", "Massimo: " + range);
    skipped("minimo of minus 400 nines", "0445010999;-" + nines400 + ";46,95;110", "Minimo: " + range);
    // Leading zeros do not hide the value: 0…01000 is 1000, over the 100 mm maximum.
    skipped("minimo of 1000 after 400 zeros", "0445010999;" + QByteArray(400, '0') + "1000;1001;110",
            "Minimo: " + range);
    // 400 leading zeros before 37,35 are accepted, so zeros do not count against any length.
    QTest::newRow("400 zeros before 37,35") << "0445010999;" + QByteArray(400, '0') + "37,35;46,95;110"
                                            << "0445010999 37.35 46.95 110" << QString();
    skipped("angle of 400 nines", "0445010999;37,35;46,95;" + nines400,
            "Fine alzata: un numero intero di gradi da 1 a 360.");
    // An exponent is refused as not a number, as "1E1" is among the typed values.
    skipped("a huge exponent", "0445010999;9E999;46,95;110", "Minimo: non è un numero (si scrive per esempio 37,35).");
    // The explicit length of 27 keeps the NUL; the constructor without one would stop at it.
    skipped("NUL in a dimension", QByteArray("0445010999;37,35\0;46,95;110", 27),
            "Minimo: non è un numero (si scrive per esempio 37,35).");
    // A lone NUL is one field, not four.
    skipped("NUL alone", QByteArray("\0", 1),
            "servono 4 campi separati da \";\" (codice;minimo;massimo;fine alzata), ce ne sono 1.");
    // Four empty fields: the empty code is reported first.
    skipped("separators only", ";;;", "Codice: manca.");
    // A quote never closed takes the rest of the line into one field.
    skipped("a quote never closed", "\"0445010999;37,35;46,95;110",
            "servono 4 campi separati da \";\" (codice;minimo;massimo;fine alzata), ce ne sono 1.");
    skipped("UTF-8 and Windows-1252 in one line", "0445010999;37,35;46,95;110\xC2\xB0\xB0",
            "Fine alzata: un numero intero di gradi da 1 a 360.");
    // The mixed file shows that one carriage return before the line end is taken; here the second
    // stays in the angle field and spoils it.
    skipped("two carriage returns before the line end", "0445010999;37,35;46,95;110\r\r",
            "Fine alzata: un numero intero di gradi da 1 a 360.");
    skipped("a code of 10 MB", QByteArray(10 * 1024 * 1024, 'A') + ";37,35;46,95;110",
            "Codice: da 10 a 13 caratteri, solo cifre e lettere.");
    skipped("10 MB of separators", mb10, "Codice: manca.");
    // The final x makes the last field non-empty, so every field counts: the 4 of the pump plus
    // one per separator, 4 + 10485760 = 10485764.
    skipped("10 MB of separators after a pump", "0445010999;37,35;46,95;110" + mb10 + "x",
            "servono 4 campi separati da \";\" (codice;minimo;massimo;fine alzata), ce ne sono 10485764.");
    skipped("10 MB of blanks and quotes",
            "0445010999;" + QByteArray(5 * 1024 * 1024, ' ') + "1" + QByteArray(5 * 1024 * 1024, '"') + ";46,95;110",
            "Minimo: non è un numero (si scrive per esempio 37,35).");
    // Without the x, every field after the pump is empty and trailing, so the pump is read.
    QTest::newRow("10 MB of empty fields after a pump")
        << "0445010999;37,35;46,95;110" + mb10 << "0445010999 37.35 46.95 110" << QString();
}

void TestCatalogue::anyLineIsAPumpOrSkippedAndCarriedOver()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, pump);
    QFETCH(QString, reason);
    const QByteArray file = kHeaderLine + "0445010800;37,35;46,95;110\n" + line + "\n";
    const Catalogue c = readFile(file.toStdString());
    QStringList pumps{"0445010800 37.35 46.95 110"};
    if (!pump.isEmpty())
        pumps << pump;
    // userPumps lists by code, so the expected list is sorted the same way.
    pumps.sort();
    QCOMPARE(userPumps(c), pumps);
    if (pump.isEmpty()) {
        QCOMPARE(c.skipped.size(), std::size_t(1));
        QCOMPARE(c.skipped[0].number, 3);
        QCOMPARE(q(c.skipped[0].reason), reason);
    } else {
        QVERIFY(c.skipped.empty());
    }

    // Written back: the pumps and the line as they were, and again the same.
    const std::string written = fileText(c);
    if (pump.isEmpty())
        QVERIFY(written.ends_with(line.toStdString() + "\n"));
    const Catalogue back = readFile(written);
    QCOMPARE(userPumps(back), pumps);
    QCOMPARE(back.skipped.size(), c.skipped.size());
    if (pump.isEmpty())
        QVERIFY(back.skipped[0].text == c.skipped[0].text);
    // Reading what was written and writing it again gives the same bytes.
    QVERIFY(fileText(back) == written);
}

// A file of the largest size read, of pumps in the reverse order of their
// codes: every pump is in the list, sorted.
void TestCatalogue::aFileOfManyPumpsInReverseOrderLoadsThemAll()
{
    QByteArray file = kHeaderLine;
    // "B" and 9 digits make 10 bytes, ";30;40;90\n" 10 more; with the 46-byte header the file is
    // 1000046 bytes.
    constexpr int count = 50000;  // 20 bytes a line: just under 1 MB
    for (int i = count; i > 0; --i)
        file += "B" + QByteArray::number(i).rightJustified(9, '0') + ";30;40;90\n";
    QVERIFY(file.size() <= PumpFile::kMaxSize);
    QVERIFY(write(path(), file));
    const PumpFile::Loaded loaded = PumpFile(path()).load();
    QVERIFY2(loaded.message.isEmpty(), qPrintable(loaded.message));
    const Catalogue &c = loaded.catalogue;
    QCOMPARE(c.userCount(), std::size_t(count));
    QCOMPARE(q(c.pumps()[builtInPumps().size()].code), QString("B000000001"));
    QCOMPARE(q(c.pumps().back().code), QString("B000050000"));
    // B000012345 is the 12345th user pump, so its index is the built-ins' count plus 12344.
    QCOMPARE(c.indexOf("B000012345"), std::optional<std::size_t>(builtInPumps().size() + 12344));
    QVERIFY(!c.find("B000050001"));
}

void TestCatalogue::noFileMeansTheBuiltInPumpsAndNoMessage()
{
    const PumpFile::Loaded loaded = PumpFile(path()).load();
    QCOMPARE(codes(loaded.catalogue), kBuiltInCodes);
    QVERIFY(loaded.message.isEmpty());
    // Loading a missing file creates none of its folders.
    QVERIFY(!QFileInfo::exists(QFileInfo(path()).absolutePath()));
    // No file at all: the same, and no change can be kept.
    QCOMPARE(codes(PumpFile().load().catalogue), kBuiltInCodes);
    const PumpFile::Changed changed
        = PumpFile().change([](Catalogue &c) { return c.add(pump("0445010800", 3, 4, 5)); });
    QVERIFY(!changed.catalogue);
    QVERIFY(!changed.message.isEmpty());
}

void TestCatalogue::fileWithBadLinesLoadsTheRestAndSaysWhich()
{
    QVERIFY(write(path(), kMixedFile));
    const PumpFile::Loaded loaded = PumpFile(path()).load();
    QCOMPARE(loaded.catalogue.userCount(), std::size_t(3));
    const QString &m = loaded.message;
    // The message names the file in the system's own separators and each skipped line by its
    // number.
    QVERIFY2(m.contains(QDir::toNativeSeparators(path())), qPrintable(m));
    for (const char *line : {"riga 3: Minimo: non è un numero", "riga 5: servono 4 campi", "riga 7: Codice",
                             "riga 8: Codice", "riga 10: Massimo", "riga 11: Codice"})
        QVERIFY2(m.contains(line), qPrintable(line + ("\n" + m)));
    QVERIFY2(!m.contains("riga 2:") && !m.contains("riga 4:") && !m.contains("riga 9:"), qPrintable(m));
    // Reading changes nothing in the file.
    QCOMPARE(contents(path()), kMixedFile);
}

void TestCatalogue::aChangeCarriesTheSkippedLinesOver()
{
    QVERIFY(write(path(), kMixedFile));
    const PumpFile file(path());
    // change reads the file, applies the lambda and writes the whole file back.
    const PumpFile::Changed changed = file.change([](Catalogue &c) { return c.add(pump("0445010700", 30, 40, 90)); });
    QVERIFY2(changed.catalogue, qPrintable(changed.message));
    // Expected: header, pumps sorted by code with commas and without byte order mark, quotes,
    // degree signs or carriage returns, then the six skipped lines unchanged in file order; the
    // blank line is gone.
    QCOMPARE(contents(path()),
             QByteArray("codice;minimo_mm;massimo_mm;fine_alzata_gradi\n"
                        "0445010700;30;40;90\n"
                        "0445010800;37,35;46,95;110\n"
                        "0445010804;20,125;21;360\n"
                        "B0445010803;30;40,5;90\n"
                        "0445010801;37.35;46,95;110\n"
                        "0445010802;37,35;46,95\n"
                        "0445010800;30;40;90\n"
                        "0445010790;30;40;90\n"
                        "0445010805;45;40;90\n"
                        "04450108;30;40;90\n"));
    // Read again: the same pumps, the same lines skipped.
    const PumpFile::Loaded again = file.load();
    QCOMPARE(codes(again.catalogue), codes(*changed.catalogue));
    // The six lines skipped before are skipped again after the write.
    QCOMPARE(again.catalogue.skipped.size(), std::size_t(6));
}

void TestCatalogue::aChangeIsMadeOnTheFileAsItIsNow()
{
    const PumpFile file(path());
    // change reads the file afresh each time, so the pump added by the second PumpFile below
    // survives this object's next change.
    QVERIFY(file.change([](Catalogue &c) { return c.add(pump("0445010800", 30, 40, 90)); }).catalogue);
    // Another copy of the program adds a pump meanwhile.
    QVERIFY(PumpFile(path()).change([](Catalogue &c) { return c.add(pump("0445010801", 31, 41, 91)); }).catalogue);
    const PumpFile::Changed changed = file.change([](Catalogue &c) {
        c.remove("0445010800");
        return std::optional<Problem>();
    });
    QVERIFY(changed.catalogue);
    QCOMPARE(codes(*changed.catalogue), kBuiltInCodes + QStringList{"0445010801"});
    // A change refused leaves the file as it was.
    const QByteArray before = contents(path());
    // The code is already in the file, so add returns a problem and the file is not rewritten.
    const PumpFile::Changed refused = file.change([](Catalogue &c) { return c.add(pump("0445010801", 1, 2, 3)); });
    QVERIFY(!refused.catalogue);
    QVERIFY(refused.problem);
    QCOMPARE(contents(path()), before);
}

void TestCatalogue::fileThatCannotBeReadIsNeverWritten_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("why");
    QTest::newRow("a folder in its place") << "folder"
                                           << "al suo posto c'è una cartella";
    QTest::newRow("larger than 1 MB") << "large"
                                      << "è più grande di 1 MB";
#ifndef Q_OS_WIN
    // A pipe that no program writes to: opening it would wait for ever.
    QTest::newRow("a pipe in its place") << "pipe"
                                         << "non è un file ordinario";
    // Its target may be on a disk that comes back: the link is kept.
    QTest::newRow("a link that leads nowhere") << "/nonexistent/pompe.csv"
                                               << "il file non esiste";
#endif
#ifdef Q_OS_LINUX
    // A link to a file whose reading the system fails, even for root: its cause.
    QTest::newRow("a file the system cannot read") << "/proc/self/mem"
                                                   << "la cartella non è raggiungibile";
#endif
}

// Each row puts something unreadable at path(): loading falls back to the built-ins with the
// reason, and a change must be refused without touching it.
void TestCatalogue::fileThatCannotBeReadIsNeverWritten()
{
    QFETCH(QString, kind);
    QFETCH(QString, why);
    QByteArray large;
    if (kind == "folder") {
        QVERIFY(QDir().mkpath(path()));
    } else if (kind == "pipe") {
#ifndef Q_OS_WIN
        QVERIFY(QDir().mkpath(QFileInfo(path()).absolutePath()));
        QVERIFY(::mkfifo(QFile::encodeName(path()).constData(), 0600) == 0);
#endif
    } else if (kind.startsWith('/')) {
        QVERIFY(QDir().mkpath(QFileInfo(path()).absolutePath()));
        QVERIFY(QFile::link(kind, path()));
    } else {
        large = "codice;minimo_mm;massimo_mm;fine_alzata_gradi\n0445010800;30;40;90\n";
        // kMaxSize newlines after two real lines push the file just over the largest size read,
        // though nearly all its lines are blank.
        large += QByteArray(int(PumpFile::kMaxSize), '\n');
        QVERIFY(write(path(), large));
    }
    const PumpFile file(path());
    const PumpFile::Loaded loaded = file.load();
    QCOMPARE(codes(loaded.catalogue), kBuiltInCodes);
    QVERIFY2(loaded.message.contains(why) && loaded.message.contains(QDir::toNativeSeparators(path())),
             qPrintable(loaded.message));

    const PumpFile::Changed changed = file.change([](Catalogue &c) { return c.add(pump("0445010700", 30, 40, 90)); });
    QVERIFY(!changed.catalogue);
    QVERIFY2(changed.message.contains(why), qPrintable(changed.message));
    // What was there before is still there: the folder, the pipe, the link with its target, or the
    // large file's exact bytes.
    if (kind == "folder")
        QVERIFY(QFileInfo(path()).isDir());
    else if (kind == "pipe")
        QVERIFY(QFileInfo(path()).exists() && !QFileInfo(path()).isFile());
    else if (kind.startsWith('/'))
        QCOMPARE(QFileInfo(path()).symLinkTarget(), kind);
    else
        QCOMPARE(contents(path()), large);
}

void TestCatalogue::fileThatCannotBeWrittenIsToldAndChangesNothing_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("why");
    QTest::newRow("a file where the folder should be") << "file for folder"
                                                       << "la cartella non può essere creata";
    QTest::newRow("read-only file") << "read-only file"
                                    << "il file è di sola lettura";
    QTest::newRow("read-only folder") << "read-only folder"
                                      << "la cartella è di sola lettura";
    QTest::newRow("full disk") << "full disk"
                               << "il disco è pieno";
}

void TestCatalogue::fileThatCannotBeWrittenIsToldAndChangesNothing()
{
    QFETCH(QString, kind);
    QFETCH(QString, why);
    const QString folder = QFileInfo(path()).absolutePath();
    QByteArray before = kHeaderLine;
    // Forty pumps, 0445010900 to 0445010939, of 20 bytes each: with the header the file is 846
    // bytes, over the 512-byte limit used for the full disk.
    for (int i = 0; i < 40; ++i)
        before += QByteArray::number(445010900 + i).rightJustified(10, '0') + ";30;40;90\n";
    // The file whose bytes must stay unchanged: path() itself, or the plain file in the folder's
    // place.
    QString kept = path();  // what must stay as it was
    std::optional<ReadOnly> readOnly;
#ifndef Q_OS_WIN
    std::optional<FileSizeLimit> full;
#endif
    // A plain file where the config folder belongs makes creating the folder fail.
    if (kind == "file for folder") {
        before = "not a folder";
        kept = folder;
        QVERIFY(write(folder, before));
    } else {
        QVERIFY(write(path(), before));
        if (kind == "full disk") {
#ifdef Q_OS_WIN
            QSKIP("a file size limit is a Unix facility");
#else
            full.emplace(512);  // the lock file fits, the pumps do not
#endif
        } else {
#ifdef Q_OS_WIN
            if (kind == "read-only folder")
                QSKIP("Windows' read-only attribute does not keep files out of a folder");
#endif
            // ReadOnly marks the file or its folder; done() is false where the file system cannot
            // keep the test's user out.
            readOnly.emplace(kind == "read-only file" ? path() : folder);
            if (!readOnly->done())
                QSKIP("this file system has no attribute that keeps root out");
        }
    }
    const PumpFile::Changed changed
        = PumpFile(path()).change([](Catalogue &c) { return c.add(pump("0445010700", 30, 40, 90)); });
    QVERIFY(!changed.catalogue);
    // The whole message is compared: the native path, the reason in brackets, and that the
    // catalogue did not change.
    QCOMPARE(changed.message,
             "Il file delle pompe non può essere scritto:\n" + QDir::toNativeSeparators(path()) + "\n(" + why
                 + ")\n\nIl catalogo non è cambiato.");
    QCOMPARE(contents(kept), before);
    // Nothing left behind: no lock, no temporary file.
    if (kind != "file for folder")
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"pompe.csv"});
}

void TestCatalogue::windows1252AndUtf8_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("utf8");
    QTest::addColumn<QString>("fromWindows1252");
    // Each row gives bytes, whether isValidUtf8 accepts them, and the text fromWindows1252 turns
    // them into; valid UTF-8 rows show their bytes read one by one as Windows-1252.
    QTest::newRow("ASCII") << QByteArray("110") << true << "110";
    QTest::newRow("110° in UTF-8") << QByteArray("110\xC2\xB0") << true << "110Â°";
    QTest::newRow("110° in Windows-1252") << QByteArray("110\xB0") << false << "110°";
    QTest::newRow("€ and Ÿ, 0x80 and 0x9F") << QByteArray("\x80\x9F") << false << "€Ÿ";
    // A byte Windows-1252 leaves unassigned becomes the code point of the same value.
    QTest::newRow("unassigned 0x81") << QByteArray("\x81") << false << "\u0081";
    QTest::newRow("È, 0xC8") << QByteArray("\xC8") << false << "È";
    QTest::newRow("ÿ, 0xFF") << QByteArray("\xFF") << false << "ÿ";
    QTest::newRow("€ in UTF-8") << QByteArray("\xE2\x82\xAC") << true << "â‚¬";
    QTest::newRow("a 4-byte character") << QByteArray("\xF0\x9F\x98\x80") << true << "ðŸ˜€";
    // Truncated, overlong, surrogate and out-of-range sequences all count as invalid UTF-8.
    QTest::newRow("cut short") << QByteArray("\xE2\x82") << false << "â‚";
    QTest::newRow("overlong /") << QByteArray("\xC0\xAF") << false << "À¯";
    QTest::newRow("a surrogate") << QByteArray("\xED\xA0\x80") << false << "í\u00A0€";
    QTest::newRow("beyond Unicode") << QByteArray("\xF4\x90\x80\x80") << false << "ô\u0090€€";
}

void TestCatalogue::windows1252AndUtf8()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, utf8);
    QFETCH(QString, fromWindows1252);
    QCOMPARE(isValidUtf8(bytes.toStdString()), utf8);
    QCOMPARE(q(catalogue::fromWindows1252(bytes.toStdString())), fromWindows1252);
}

// Files as spreadsheets and editors save them: read, then changed (a pump
// added), then read again.
void TestCatalogue::aFileAsASpreadsheetSavesIt_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("pumps");
    QTest::addColumn<QStringList>("skipped");
    QTest::addColumn<QByteArray>("written");  // after 0445010700 is added

    const QByteArray added = "0445010700;30;40;90\n";
    // The byte order mark, the degree sign and the carriage return are gone after the write.
    QTest::newRow("UTF-8 with a byte order mark, 110°")
        << "\xEF\xBB\xBF" + kHeaderLine + "0445010800;37,35;46,95;110\xC2\xB0\r\n"
        << QStringList{"0445010800 37.35 46.95 110"} << QStringList{}
        << kHeaderLine + added + "0445010800;37,35;46,95;110\n";
    QTest::newRow("UTF-8 without one, a line with È skipped")
        << kHeaderLine + "0445010800;37,35;46,95;110\xC2\xB0\n044501080\xC3\x88;30;40;90\xC2\xB0\n"
        << QStringList{"0445010800 37.35 46.95 110"} << QStringList{"3 Codice"}
        << kHeaderLine + added + "0445010800;37,35;46,95;110\n044501080\xC3\x88;30;40;90\xC2\xB0\n";
    // Quoted fields and trailing empty ones are read; the skipped line keeps its Windows-1252
    // bytes and loses only its carriage return.
    QTest::newRow("Windows-1252 from a spreadsheet: 110\xB0, a line with \xC8 skipped")
        << kHeaderLine
            + "0445010800;37,35;46,95;110\xB0\r\n"
              "\"0445010801\";\"30\";\"40,5\";\"90\xB0\";;\r\n"
              "044501080\xC8;30;40;90\xB0\r\n"
        << QStringList{"0445010800 37.35 46.95 110", "0445010801 30 40.5 90"} << QStringList{"4 Codice"}
        << kHeaderLine + added + "0445010800;37,35;46,95;110\n0445010801;30;40,5;90\n044501080\xC8;30;40;90\xB0\n";
    // Each line is decoded on its own, so a file mixing both encodings reads every line.
    QTest::newRow("two catalogues joined, one UTF-8, one Windows-1252")
        << kHeaderLine + "0445010800;37,35;46,95;110\xC2\xB0\n0445010801;30;40;90\xB0\n"
        << QStringList{"0445010800 37.35 46.95 110", "0445010801 30 40 90"} << QStringList{}
        << kHeaderLine + added + "0445010800;37,35;46,95;110\n0445010801;30;40;90\n";
}

void TestCatalogue::aFileAsASpreadsheetSavesIt()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, pumps);
    QFETCH(QStringList, skipped);
    QFETCH(QByteArray, written);
    QVERIFY(write(path(), file));
    const PumpFile pumpFile(path());
    const PumpFile::Loaded loaded = pumpFile.load();
    QCOMPARE(userPumps(loaded.catalogue), pumps);
    QCOMPARE(skippedLines(loaded.catalogue), skipped);
    // The message is empty exactly when no line was skipped.
    QCOMPARE(loaded.message.isEmpty(), skipped.isEmpty());

    const PumpFile::Changed changed
        = pumpFile.change([](Catalogue &c) { return c.add(pump("0445010700", 30, 40, 90)); });
    QVERIFY2(changed.catalogue, qPrintable(changed.message));
    QCOMPARE(contents(path()), written);
    const PumpFile::Loaded again = pumpFile.load();
    // 0445010700 sorts below every other code, so the added pump comes first.
    QCOMPARE(userPumps(again.catalogue), QStringList{"0445010700 30 40 90"} + pumps);
    QCOMPARE(again.catalogue.skipped.size(), std::size_t(skipped.size()));
}

// Two catalogues joined by hand hold a code twice; the user deletes or
// changes that pump.
void TestCatalogue::deleteAndChangeTakeEveryLineOfTheCode_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("replacement");  // "code;min;max;angle"; empty: deleted
    QTest::addColumn<int>("lines");            // lines with 0445010800 before
    QTest::addColumn<QByteArray>("written");

    const QByteArray twice = kHeaderLine
        + "0445010800;37,35;46,95;110\n"
          "0445010801;30;40;90\n"
          "0445010800;30;40;90\n";
    QTest::newRow("twice, deleted") << twice << QString() << 2 << kHeaderLine + "0445010801;30;40;90\n";
    QTest::newRow("twice, changed") << twice << "0445010800;31;41;91" << 2
                                    << kHeaderLine + "0445010800;31;41;91\n0445010801;30;40;90\n";
    // Both lines of the old code go; the new code sorts after 0445010801.
    QTest::newRow("twice, changed to another code")
        << twice << "0445010900;31;41;91" << 2 << kHeaderLine + "0445010801;30;40;90\n0445010900;31;41;91\n";
    // Three lines carry 0445010800: the plain one, the quoted one with a blank, and the
    // point-decimal one that cannot be read; 0445010802 and nonsense are skipped lines of other
    // codes and stay.
    const QByteArray thrice = kHeaderLine
        + "0445010800;37,35;46,95;110\n"
          "\" 0445010800\";37,35;46,95;110\n"  // the same in quotes
          "0445010800;37.35;46,95;110\n"       // the same code, a line that cannot be read
          "0445010802;37.35;46,95;110\n"       // another line that cannot be read
          "0445010801;30;40;90\n"
          "nonsense\n";
    QTest::newRow("three lines, others skipped, deleted")
        << thrice << QString() << 3 << kHeaderLine + "0445010801;30;40;90\n0445010802;37.35;46,95;110\nnonsense\n";
    QTest::newRow("three lines, others skipped, changed")
        << thrice << "0445010800;31;41;91" << 3
        << kHeaderLine + "0445010800;31;41;91\n0445010801;30;40;90\n0445010802;37.35;46,95;110\nnonsense\n";
    QTest::newRow("once, deleted") << kHeaderLine + "0445010800;37,35;46,95;110\n0445010801;30;40;90\n"
                                   << QString() << 1 << kHeaderLine + "0445010801;30;40;90\n";
}

void TestCatalogue::deleteAndChangeTakeEveryLineOfTheCode()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, replacement);
    QFETCH(int, lines);
    QFETCH(QByteArray, written);
    QVERIFY(write(path(), file));
    const PumpFile pumpFile(path());
    // linesWith counts every line carrying the code, read or skipped.
    QCOMPARE(pumpFile.load().catalogue.linesWith("0445010800"), std::size_t(lines));

    std::optional<Pump> changedTo;
    if (!replacement.isEmpty()) {
        const QStringList f = replacement.split(';');
        // The replacement is parsed like a typed pump, so its figures equal what a reread of the
        // written file gives.
        changedTo = readPump({f[0].toStdString(), f[1].toStdString(), f[2].toStdString(), f[3].toStdString()}).pump;
    }
    const PumpFile::Changed changed = pumpFile.change([&](Catalogue &c) -> std::optional<Problem> {
        if (changedTo)
            return c.replace("0445010800", *changedTo);
        // A failed remove becomes a problem, so change would refuse and the test would fail on the
        // message.
        return c.remove("0445010800") ? std::nullopt : std::optional<Problem>(Problem{Field::Codice, "none"});
    });
    QVERIFY2(changed.catalogue, qPrintable(changed.message));
    QCOMPARE(contents(path()), written);
    // Read again: the pump is gone or as changed, not back with another
    // line's figures.
    const Catalogue again = pumpFile.load().catalogue;
    QCOMPARE(userPumps(again), userPumps(*changed.catalogue));
    // Only a change that keeps the code leaves the pump, with the new figures and on one line.
    if (changedTo && changedTo->code == "0445010800")
        QCOMPARE(*again.find("0445010800"), *changedTo);
    else
        QVERIFY(!again.find("0445010800"));
    QCOMPARE(again.linesWith("0445010800"), std::size_t(changedTo && changedTo->code == "0445010800" ? 1 : 0));
}

// Two writers through the real file at the same moment, each adding pumps:
// none is lost, and the lock goes with the last change.
void TestCatalogue::twoWritersAtOnceLoseNoPump()
{
    constexpr int kEach = 20;
    // Both threads wait here, so their changes start together and overlap.
    std::latch start(2);
    // One list per thread, so the threads never write to the same list.
    QStringList failures[2];
    const auto writer = [&](int which) {
        start.arrive_and_wait();
        for (int i = 0; i < kEach; ++i) {
            // Thread 0 adds A100000000 to A100000019, thread 1 the same numbers after B: ten
            // characters, valid and distinct.
            const std::string code = std::string(1, char('A' + which)) + std::to_string(100000000 + i);
            const PumpFile::Changed changed
                = PumpFile(path()).change([&](Catalogue &c) { return c.add(pump(code.c_str(), 30, 40, 90)); });
            if (!changed.catalogue)
                failures[which] << changed.message;
        }
    };
    QVERIFY(QDir().mkpath(QFileInfo(path()).absolutePath()));
    std::unique_ptr<QThread> threads[2]{std::unique_ptr<QThread>(QThread::create(writer, 0)),
                                        std::unique_ptr<QThread>(QThread::create(writer, 1))};
    for (auto &t : threads)
        t->start();
    for (auto &t : threads)
        QVERIFY(t->wait(120000));
    QCOMPARE(failures[0] + failures[1], QStringList());
    // Each change kept every pump before it: 2 × 20 = 40 user pumps.
    QCOMPARE(PumpFile(path()).load().catalogue.userCount(), std::size_t(2 * kEach));
    // After the last change the lock file is removed and no temporary file is left.
    QCOMPARE(QDir(QFileInfo(path()).absolutePath()).entryList(QDir::Files | QDir::Hidden), QStringList{"pompe.csv"});
}

void TestCatalogue::aLockHeldByAnotherCopyIsToldAndACrashedOnesIsNot()
{
    const QByteArray before = kHeaderLine + "0445010800;30;40;90\n";
    QVERIFY(write(path(), before));
    const PumpFile file(path());
    const auto add = [](Catalogue &c) { return c.add(pump("0445010700", 30, 40, 90)); };
    OtherCopy other(path());
    QVERIFY(other.held());

    QElapsedTimer waited;
    waited.start();
    // The lock is held elsewhere, so change waits kLockWait and then refuses.
    const PumpFile::Changed refused = file.change(add);
    QVERIFY(!refused.catalogue);
    // The comparison is in milliseconds, with 100 of slack below the full wait.
    QVERIFY(waited.elapsed() >= PumpFile::kLockWait.count() - 100);
    QCOMPARE(refused.message,
             "Il file delle pompe è in uso da un'altra copia di Rotamet:\n" + QDir::toNativeSeparators(path())
                 + "\n\nIl catalogo non è cambiato. Riprovare tra un momento.");
    QCOMPARE(contents(path()), before);

    // The other copy crashes, its lock left behind: the next change goes
    // through at once.
    other.crash();
    // The killed copy never released its lock, so the lock file is still on disk.
    QVERIFY(QFileInfo::exists(path() + ".lock"));
    waited.restart();
    const PumpFile::Changed changed = file.change(add);
    QVERIFY2(changed.catalogue, qPrintable(changed.message));
    // QLockFile finds that the process owning the lock is gone and takes it over instead of
    // waiting the full time.
    QVERIFY(waited.elapsed() < PumpFile::kLockWait.count());
    QCOMPARE(contents(path()), kHeaderLine + "0445010700;30;40;90\n0445010800;30;40;90\n");
    // The change removes its lock when done.
    QVERIFY(!QFileInfo::exists(path() + ".lock"));
}

int main(int argc, char *argv[])
{
    // The application object comes first; both the child copy and the tests need it.
    QCoreApplication app(argc, argv);
    // A second copy of the program, for the tests of the lock.
    if (argc == 3 && QByteArray(argv[1]) == "--hold-lock")
        return holdLock(QString::fromLocal8Bit(argv[2]));
    TestCatalogue test;
    // Lets QFINDTESTDATA find files relative to this source file.
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_catalogue.moc"
