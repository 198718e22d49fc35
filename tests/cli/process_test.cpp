// The built program, run as a user runs it.
#include <gtest/gtest.h>

#include <cctype>

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <filesystem>

#include <sys/stat.h>

#include "engine/count.h"
#include "engine/waferoutline.h"
#include "tests/cli/runcli.h"

using namespace std::string_literals;

namespace {

using vantle::test::Ran;
using vantle::test::run;
using vantle::test::words;

// Looks a value up by its caption in the text report, so a test need not know the column widths. A
// missing caption gives "(no Whole chips)" rather than an empty string, and the failed comparison
// then names what was absent.
std::string textValue(const std::string& out, const std::string& caption)
{
    // The caption must be followed by two spaces, so one that merely starts a longer caption does
    // not match. The search is not tied to the start of a line, and case matters: "Wafer size"
    // does not match inside "Effective wafer size" because of its capital W.
    const size_t at = out.find(caption + "  ");
    if (at == std::string::npos) return "(no " + caption + ")";
    const size_t start = out.find_first_not_of(' ', at + caption.size());
    // On a last line with no line end, find gives npos; the count is then far too large and substr
    // cuts it at the end of the text.
    return out.substr(start, out.find('\n', start) - start);
}

// Parses one JSON object from a program's output. It returns a value, so it cannot use the ASSERT
// macros, which need a void function. A parse error is recorded with the offending text and an
// empty object goes back, whose fields read as 0 or an empty value in the caller's checks.
QJsonObject jsonOf(const std::string& line)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(line), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << line;
    EXPECT_TRUE(doc.isObject()) << line;
    return doc.object();
}

// Splits text into its lines without their ends: "a\nb\n" gives "a" and "b", with no empty entry
// after the last end. Empty text gives no lines. A tail with no line end fails the test and is
// left out of the result.
std::vector<std::string> lines(const std::string& text, const std::string& end = "\n")
{
    std::vector<std::string> out;
    for (size_t at = 0, next; at < text.size(); at = next + end.size()) {
        next = text.find(end, at);
        EXPECT_NE(next, std::string::npos) << "unterminated line";
        if (next == std::string::npos) break;
        out.push_back(text.substr(at, next - at));
    }
    return out;
}

// Runs the same arguments three times, changing only the output format, and holds the three
// reports to one set of expected numbers.
TEST(Program, CountAgreesWithTheWindowInEveryFormat)
{
    // whole is the count before the yield and shown the count after it: 60 whole chips at 85 %
    // give 51. Only the JSON and text reports carry both; the CSV record has the shown count.
    struct Example {
        const char* args;
        int whole, shown;
        const char* record;
    };
    // The eighth and ninth CSV fields follow from the wafer and the edge loss: 100 mm less 3 mm on
    // both sides is 94 mm, and a circle of that diameter has 6940 mm2. The wafer is rounded to
    // whole millimetres in the record, 50.8 to 51, while the area still comes from 50.8, giving
    // 2027. The record ends in a comma because its last field, the optimised count, is empty after
    // a plain count.
    const Example examples[] = {
        {"", 7644, 7644, "100,1000,1000,0,100,0,0,100,7854,7644,"},
        {"--chip 10000x10000 --yield 85", 60, 51, "100,10000,10000,0,85,0,0,100,7854,51,"},
        {"--chip 10000 --edge 3", 52, 52, "100,10000,10000,3,100,0,0,94,6940,52,"},
        {"--wafer 50.8 --chip 2540x2540", 272, 272, "51,2540,2540,0,100,0,0,51,2027,272,"},
        {"--item 0 --chip 2540x2540", 272, 272, "51,2540,2540,0,100,0,0,51,2027,272,"},
        {"--chip 10000x10000 --offset 3000,3000", 62, 62, "100,10000,10000,0,100,3000,3000,100,7854,62,"},
    };
    for (const Example& e : examples) {
        // Names the arguments in each failure below, as the rows share the same checks.
        SCOPED_TRACE(e.args);
        const QStringList args = QStringList{"count"} + words(e.args);
        const Ran text = run(args);
        // A failed run has no report to look at, so the test stops here with the program's own
        // error text.
        ASSERT_EQ(text.status, 0) << text.err;
        EXPECT_EQ(textValue(text.out, "Whole chips"), std::to_string(e.whole));
        EXPECT_EQ(textValue(text.out, "Number of chips"), std::to_string(e.shown));

        const Ran json = run(args + QStringList{"--json"});
        ASSERT_EQ(json.status, 0) << json.err;
        const QJsonObject o = jsonOf(json.out);
        EXPECT_EQ(o["wholeChips"].toInt(), e.whole);
        EXPECT_EQ(o["numberOfChips"].toInt(), e.shown);

        const Ran csv = run(args + QStringList{"--csv"});
        ASSERT_EQ(csv.status, 0) << csv.err;
        // Compares the whole output, so a header line, a second record or a CR before the line end
        // would fail here too.
        EXPECT_EQ(csv.out, e.record + "\n"s);
        EXPECT_TRUE(csv.err.empty()) << csv.err;
    }
}

// Checks values the program works out itself, with numbers chosen so that rounding and the offset
// both show in the result.
TEST(Program, CountShowsTheWindowsDerivedValues)
{
    const Ran r = run(words("count --item 1 --edge 3 --chip 3000x1000 --offset 2500,0"));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(textValue(r.out, "Wafer size"), "76.2 mm");  // the 3-inch item, as the window computes it
    // 76.2 mm less twice 3 mm is 70.2 mm, shown as 70. The area below is taken from the unrounded
    // 70.2: that gives 3870 mm2, where 70 would give 3848.
    EXPECT_EQ(textValue(r.out, "Effective wafer size"), "70 mm");
    EXPECT_EQ(textValue(r.out, "Effective wafer area"), "3870 mm2");
    // The centre lies 35100 um from the left and the bottom of the usable circle's square. Along
    // X, 35100 - 2500 = 10 x 3000 + 2600; along Y, 35100 = 35 x 1000 + 100.
    EXPECT_EQ(textValue(r.out, "Offset from center"), "(2600,100) um");
    // The usable 70200 um hold 23 pitches of 3000 um and 70 of 1000 um, with parts of a pitch left
    // over.
    EXPECT_EQ(textValue(r.out, "Columns x rows"), "23 x 70");
    // JSON gives the size as a number, so the 76.2 must come through unrounded, unlike the 76 of a
    // CSV record.
    const QJsonObject o = jsonOf(run(words("count --item 1 --json")).out);
    EXPECT_EQ(o["waferSizeMm"].toDouble(), 76.2);
}

// The offset that puts the grid on the centre changes with the edge loss, the reported distance
// from the centre must not. With an edge of 2.5 mm the centre is at 147500 um, so a street meets
// it at offset 7500 and a die centre at 2500, yet the reports stay 0 and 5000.
TEST(Program, OffsetFromCenterIsWhereTheGridMeetsTheWaferCentre)
{
    // The grid starts at the usable circle: a street crossing on the centre is
    // (0,0) and a die centre half a pitch at any edge loss.
    for (const char* edge : {"0", "1", "2.5", "3", "5"}) {
        // The second value is the distance expected on both axes, in micrometres. Without a scribe
        // lane the pitch is the chip size, so half a pitch is 5000.
        for (const auto& [align, centre] : {std::pair{"street", 0}, std::pair{"die", 5000}}) {
            SCOPED_TRACE(edge + " "s + align);
            const QStringList args = {"count", "--item", "6", "--chip", "10000", "--edge", edge, "--align", align};
            const Ran text = run(args);
            ASSERT_EQ(text.status, 0) << text.err;
            const std::string both = std::to_string(centre);
            EXPECT_EQ(textValue(text.out, "Offset from center"), "(" + both + "," + both + ") um");
            const QJsonObject o = jsonOf(run(args + QStringList{"--json"}).out);
            EXPECT_EQ(o["offsetFromCenterXUm"].toInt(), centre);
            EXPECT_EQ(o["offsetFromCenterYUm"].toInt(), centre);
        }
    }
    // 3 mm in, 147 mm to the centre: 147000 - 2500 = 48 x 3000 + 500, 147000 - 300 = 146 x 1000 + 700.
    EXPECT_EQ(textValue(run(words("count --item 6 --edge 3 --chip 3000x1000 --offset 2500,300")).out, "Offset from center"),
              "(500,700) um");
}

// Chips far larger than the usual few millimetres must pass through parsing, counting and both
// searches. The expected counts come from calling the engine directly, so the test compares the
// program with the engine rather than with fixed numbers.
TEST(Program, DiesUpToTheWaferDiameter)
{
    // 26 x 33 mm, the full scanner field, as the window's count finds it.
    const vantle::WaferOutline wafer = vantle::windowWaferOutline(300000, 0);
    // One grid at its origin and one shifted by part of a chip on both axes; each shift stays
    // below the chip size of its axis.
    for (const auto& [ox, oy] : {std::pair{0, 0}, std::pair{19000, 11000}}) {
        const QJsonObject o = jsonOf(
            run({"count", "--item", "6", "--chip", "26X33mm", "--offset", QString("%1,%2").arg(ox).arg(oy), "--json"}).out);
        // The unit written once after Y holds for X as well, and the capital X separates the sizes
        // like a small one: "26X33mm" is 26000 by 33000 um.
        EXPECT_EQ(o["chipSizeYUm"].toInt(), 33000);
        EXPECT_EQ(o["wholeChips"].toInt(), vantle::countWholeChips({26000, 33000, ox, oy, wafer.usableSize, wafer.usableRadius}));
    }
    // Finds the best count by trying every offset of the 1 mm raster, then expects optimize to
    // reach the same number. Only the count is compared, since several offsets may share it.
    int32_t best = 0;
    // Both ends belong to the search, 0 and the full chip size, so there are 27 x 34 = 918
    // offsets.
    for (int32_t ox = 0; ox <= 26000; ox += 1000)
        for (int32_t oy = 0; oy <= 33000; oy += 1000)
            best = std::max(best, vantle::countWholeChips({26000, 33000, ox, oy, wafer.usableSize, wafer.usableRadius}));
    const QJsonObject opt = jsonOf(run(words("optimize --item 6 --chip 26x33mm --step 1000 --json")).out);
    EXPECT_EQ(opt["bestWholeChips"].toInt(), best);
    // An area to match: 858 mm2 at 1.25 is 26199 x 32749 um.
    const Ran sweep = run(words("sweep --item 6 --area 858 --ratio 1.25:1.25:1 --step 1000"));
    ASSERT_EQ(sweep.status, 0) << sweep.err;
    // The first 26 characters end with the chip size; the rest of the row holds search results,
    // which this check leaves out. A range that starts and ends at 1.25 still gives its one ratio,
    // though the step of 1 is larger than the range.
    EXPECT_EQ(sweep.out.substr(0, 26), "300,0,100,1.25,26199,32749");
    // A chip as large as the wafer: one cell, no whole chip.
    const QJsonObject whole = jsonOf(run(words("count --chip 100mm --json")).out);
    EXPECT_EQ(whole["columns"].toInt(), 1);
    EXPECT_EQ(whole["wholeChips"].toInt(), 0);
    // Listing the dies must also succeed when the chip is as large as the wafer.
    EXPECT_EQ(run(words("dies --wafer 20 --chip 20mm")).status, 0);
}

// Corner alignment is the one that may stand beside --offset; the others exclude it. Naming it
// must change nothing, down to the last byte of the output.
TEST(Program, CornerAlignmentTakesTheOffsetsAsGiven)
{
    const Ran given = run(words("count --chip 3000 --offset 700,200 --json"));
    const Ran corner = run(words("count --chip 3000 --offset 700,200 --align corner --json"));
    ASSERT_EQ(corner.status, 0) << corner.err;
    EXPECT_EQ(corner.out, given.out);
    // Shows that the offset was really used, which two equal outputs alone would not tell.
    EXPECT_EQ(jsonOf(corner.out)["offsetXUm"].toInt(), 700);
    EXPECT_EQ(run(words("dies --chip 3000 --align corner --offset 700,200")).out,
              run(words("dies --chip 3000 --offset 700,200")).out);
}

// Holds one search to the same answer in text, JSON and CSV, and with one thread or several.
TEST(Program, OptimizeAgreesWithTheWindow)
{
    const QStringList args = words("optimize --chip 10000x10000 --step 1000,1000");
    const Ran text = run(args);
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_EQ(textValue(text.out, "Best whole chips"), "62");
    EXPECT_EQ(textValue(text.out, "Best offset"), "3000, 3000 um");
    // Steps of 1000 from 0 to 10000 with both ends included make 11 offsets an axis, 11 x 11 = 121
    // in all.
    EXPECT_EQ(textValue(text.out, "Candidates"), "121");
    // The time differs from run to run, so only its unit is checked.
    EXPECT_NE(textValue(text.out, "Time").find(" s"), std::string::npos);

    // Several offsets tie for the best count. The reported one must be the first in search order
    // and not the one a thread happened to reach first, so the job count must not show in the
    // answer.
    for (const char* jobs : {"1", "4"}) {
        const QJsonObject o = jsonOf(run(args + QStringList{"--json", "--jobs", jobs}).out);
        EXPECT_EQ(o["bestWholeChips"].toInt(), 62);
        EXPECT_EQ(o["bestOffsetXUm"].toInt(), 3000);
        EXPECT_EQ(o["bestOffsetYUm"].toInt(), 3000);
        EXPECT_EQ(o["candidates"].toInt(), 121);
        // Qt holds JSON numbers as doubles for this test, so it only says that a number is there,
        // whatever its value.
        EXPECT_TRUE(o["seconds"].isDouble());
    }
    // The window's log after an Optimize: the best offset, the optimised result in its last field; then
    // the plateau: four candidates reach 62, none of them next to the first; then the robust offset,
    // the first of the four, each a step from offsets that miss the best.
    const Ran csv = run(args + QStringList{"--csv", "--yield", "85"});
    EXPECT_EQ(csv.out, "100,10000,10000,0,85,3000,3000,100,7854,,52,4,0,0,0,0,3000,3000,1000,1000,1000,1000\n");
    EXPECT_TRUE(csv.err.empty()) << csv.err;  // no progress bar off a terminal
}

// Writes the log twice, once afresh and once appended, and compares every byte of the file.
TEST(Program, CsvGoesToAFileAsTheWindowsLog)
{
    QTemporaryDir dir;
    const QString log = dir.filePath("vantle.log");
    // Only this first run asks for CR LF. The second leaves --crlf out and has to take the line
    // end from what the file already holds.
    ASSERT_EQ(run({"count", "--csv", "--crlf", "--header", "--output", log}).status, 0);
    // Appending keeps the file's CR LF line ends.
    ASSERT_EQ(run({"count", "--csv", "--header", "--output", log, "--append"}).status, 0);
    QFile f(log);
    // Opened without the Text flag: with it Qt would turn CR LF into LF on reading, and the line
    // ends could not be checked.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const std::string header =
        "WaferSize,ChipSizeX,ChipSizeY,Edgeloss,Yield,OffsetX,OffsetY,Eff.WaferSize,Eff.WaferArea,Numberofchips,"
        "Optimized Numberofchips";
    const std::string record = "100,1000,1000,0,100,0,0,100,7854,7644,";
    // The header is written whenever --header is given, so the appending run puts a second one in
    // the middle of the file.
    EXPECT_EQ(f.readAll().toStdString(), header + "\r\n" + record + "\r\n" + header + "\r\n" + record + "\r\n");
}

// The map written to an ordinary file is the reference; each other way out must deliver exactly
// these bytes.
TEST(Program, OutputsGoToStandardOutputAndDevicesStayDevices)
{
    QTemporaryDir dir;
    const QString gif = dir.filePath("map.gif");
    // --gif stands last and without its value, so each run only has to add the name to write to.
    const QStringList map{"map", "--chip", "10000", "--size", "50", "--gif"};
    ASSERT_EQ(run(map + QStringList{gif}).status, 0);
    QFile f(gif);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The picture holds zero bytes; QByteArray carries its length, so none of them cuts the string
    // short.
    const std::string bytes = f.readAll().toStdString();
    for (const char* name : {"-", "/dev/stdout"}) {
        SCOPED_TRACE(name);
        const Ran r = run(map + QStringList{name});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, bytes);
    }
    EXPECT_EQ(run(map + QStringList{"/dev/null"}).status, 0);
    // Output that is finished under another name and then moved into place would leave an ordinary
    // file here. The check makes sure that the device itself was written to.
    EXPECT_TRUE(QFileInfo("/dev/null").exists() && !QFileInfo("/dev/null").isFile());

    // Standard output sent on to a file: the map goes on in that file.
    const QString redirected = dir.filePath("redirected");
    {
        QFile out(redirected);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("before|");
    }
    QProcess p;
    // Opening /dev/stdout anew on Linux starts at the beginning of the file behind it. A program
    // that did so plainly would overwrite or cut off "before|", so this text in front shows that
    // the output carried on where it stood.
    p.setStandardOutputFile(redirected, QIODevice::Append);
    p.start(VANTLE_CLI, map + QStringList{"/dev/stdout"});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    QFile in(redirected);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    EXPECT_EQ(in.readAll().toStdString(), "before|" + bytes);

    const Ran direct = run({"count", "--csv"});
    const Ran dash = run({"count", "--csv", "--output", "-"});
    EXPECT_EQ(dash.status, 0) << dash.err;
    EXPECT_EQ(dash.out, direct.out);
    // The dash means standard output and must not become the name of a file in the working
    // directory.
    EXPECT_FALSE(QFileInfo::exists("-"));
}

// Runs once from a settings file and once with the same inputs spelled out as options; the two
// records must be equal.
TEST(Program, SettingsFileGivesTheInputsTheWindowWouldHold)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath("vantle.ini");
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // WaferSize=768 selects the 76.2 mm wafer and is not read as 76.8 mm, and the yield of 150 is
    // brought down to 100. LogIncludeHeader=1 adds no header: the run compared with it has none
    // either.
    f.write("[Settings]\r\nChipSizeX=10000\r\nChipSizeY=10000\r\nWaferSize=768\r\nEdgeloss=3\r\n"
            "OffsetX=3000\r\nOffsetY=3000\r\nYield=150\r\nLogIncludeHeader=1\r\n");
    // Closing writes the buffered text out, so the program finds the whole file.
    f.close();
    const Ran fromFile = run({"count", "--csv", "--settings", ini});
    const Ran explicitly = run(words("count --csv --wafer 76.2 --chip 10000 --edge 3 --offset 3000,3000 --yield 100"));
    ASSERT_EQ(fromFile.status, 0) << fromFile.err;
    EXPECT_EQ(fromFile.out, explicitly.out);
    // Pins the actual values as well, since the equality above would also hold if both runs fell
    // back to the same wrong ones.
    EXPECT_EQ(fromFile.out.substr(0, 24), "76,10000,10000,3,100,300");
    // Options win over the file.
    const Ran overridden = run({"count", "--csv", "--settings", ini, "--offset", "0,0", "--wafer", "100"});
    // Only the wafer and the offset were given as options; the chip size and the edge loss must
    // still be those of the file.
    EXPECT_EQ(overridden.out.substr(0, 26), "100,10000,10000,3,100,0,0,");
}

// When settings values make an impossible grid, the message has to name the keys to change, but
// only those that were not overridden by options.
TEST(Program, AGridOfSettingsValuesIsReportedAgainstTheirKeys)
{
    QTemporaryDir dir;
    // Writes one settings file into the temporary folder and returns its path. The QFile closes as
    // the lambda returns, so the text is on disk before a run reads it. EXPECT is used because an
    // ASSERT cannot leave a function that returns a value.
    const auto file = [&](const char* name, const char* lines) {
        const QString ini = dir.filePath(name);
        QFile f(ini);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(lines);
        return ini;
    };
    const QString edge = file("edge.ini", "[Settings]\r\nEdgeloss=50\r\nChipSizeX=2000\r\n");
    const QString chip = file("chip.ini", "[Settings]\r\nChipSizeX=10\r\n");
    const std::string in = " in \"" + dir.path().toStdString();
    // An edge loss of 50 mm takes all of a 100 mm wafer: 100 - 2 x 50 = 0. The message also lists
    // keys the file does not set, such as WaferSize 100, because their defaults take part. With
    // --chip given, both chip keys drop out. In the third case 100 mm / 10 um needs 10000 columns,
    // above the limit of 5000. In the last, wafer, edge and chip are all options, so the file is
    // not mentioned at all.
    const std::pair<QStringList, std::string> cases[] = {
        {{"count", "--settings", edge},
         "--settings: WaferSize 100 mm, Edgeloss 50, ChipSizeX 2000, ChipSizeY 1000" + in +
             "/edge.ini\": the usable wafer (0 mm) is too small for one chip of 2000 x 1000 um"},
        {{"count", "--settings", edge, "--chip", "3000"},
         "--settings: WaferSize 100 mm, Edgeloss 50" + in + "/edge.ini\": the usable wafer (0 mm) is too small for one "
                                                           "chip of 3000 x 3000 um"},
        {{"count", "--settings", chip},
         "--settings: WaferSize 100 mm, ChipSizeX 10" + in + "/chip.ini\": chip of 10 x 1000 um on a usable diameter of "
                                                            "100 mm needs more than 5000 columns or rows, more than "
                                                            "the chip map holds"},
        // Given as options, they are the options' own.
        {{"count", "--settings", chip, "--wafer", "20", "--edge", "10", "--chip", "1000"},
         "the usable wafer (0 mm) is too small for one chip of 1000 x 1000 um"},
    };
    for (const auto& [args, message] : cases) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const Ran r = run(args);
        // Status 2 stands for input that cannot be used, whether it came from an option or from a
        // file.
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, "vantle-cli: " + message + "\n");
    }
}

// A settings file from a pipe is read once, whole; a FIFO nobody writes to
// is reported, not waited for.
TEST(Program, SettingsFromAPipeAreReadOnceAndAFifoIsNeverWaitedFor)
{
    QProcess piped;
    piped.start(VANTLE_CLI, {"count", "--csv", "--settings", "/dev/stdin"});
    // The process must be running before its input is written to.
    ASSERT_TRUE(piped.waitForStarted());
    piped.write("[Settings]\nChipSizeX=2000\nChipSizeY=3000\nWaferSize=1500\n");
    // The program reads its settings to the end of the input; without this close the end would not
    // come and the run would wait until the time limit.
    piped.closeWriteChannel();
    ASSERT_TRUE(piped.waitForFinished(10000));
    EXPECT_EQ(piped.exitCode(), 0) << piped.readAllStandardError().toStdString();
    // WaferSize counts tenths of a millimetre, so 1500 is 150 mm. The lines end in a plain LF
    // here, which must be read as well as the CR LF of the other settings files.
    EXPECT_EQ(piped.readAllStandardOutput().toStdString().substr(0, 14), "150,2000,3000,");

    QTemporaryDir dir;
    const std::string fifo = dir.filePath("vantle.ini").toStdString();
    // Opening a FIFO for reading normally blocks until another process opens it for writing, and
    // here nobody does.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    QProcess waiting;
    waiting.start(VANTLE_CLI, {"count", "--settings", QString::fromStdString(fifo)});
    const bool ended = waiting.waitForFinished(10000);
    // Ends the waiting process first, as the failing assertion below leaves the test at once.
    if (!ended) waiting.kill();
    ASSERT_TRUE(ended) << "vantle-cli waits for a writer";
    EXPECT_EQ(waiting.exitCode(), 2);
    EXPECT_EQ(waiting.readAllStandardError().toStdString(),
              "vantle-cli: --settings: cannot read \"" + fifo + "\": a pipe with no writer\n");
}

// A link to a file not yet made is followed: the file it names is made.
TEST(Program, OutputsThroughALinkToAMissingFileMakeThatFile)
{
    namespace fs = std::filesystem;
    QTemporaryDir dir;
    const fs::path folder = dir.path().toStdString();
    // The link's name decides the picture format for map, so each case carries its own name with
    // the fitting extension.
    struct Case {
        std::string link;
        QStringList args;  // the link's path goes last
    };
    const Case cases[] = {
        {"rows.csv", {"count", "--csv", "--output"}},
        {"map.svg", {"map", "--chip", "10000", "--size", "50", "--out"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        const fs::path link = folder / c.link, target = folder / ("made-" + c.link);
        // The link holds a bare file name, which counts from the folder of the link and not from
        // the working directory. A program that resolved it the other way would make its file
        // somewhere else.
        fs::create_symlink(target.filename(), link);
        const Ran r = run(c.args + QStringList{QString::fromStdString(link.string())});
        EXPECT_EQ(r.status, 0) << r.err;
        // The link must survive: replacing it with the finished file would give the right contents
        // under the wrong name.
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_TRUE(fs::is_regular_file(target));
        // An empty file would show that the target was created but that nothing was written
        // through the link.
        EXPECT_GT(fs::file_size(target), 10u);
    }
}

// Bare, --settings reads the window's own file: here the one beside a copy
// of the programs in a folder of the user's.
TEST(Program, SettingsWithoutAFileAreTheWindows)
{
    QTemporaryDir dir;
    const QString cli = dir.filePath("vantle-cli");
    // QFile::copy takes the permissions along, so the copy can be started. It stands in a folder
    // of its own, where its vantle.ini cannot be mistaken for one next to the built program.
    ASSERT_TRUE(QFile::copy(VANTLE_CLI, cli));
    QFile f(dir.filePath("vantle.ini"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Settings]\r\nChipSizeX=10000\r\nChipSizeY=10000\r\nEdgeloss=3\r\n");
    f.close();
    // --settings without a value comes last in one order and before another option in the other.
    // In the second, "--csv" must not be taken for the name of a settings file.
    for (const QStringList& args : {QStringList{"count", "--csv", "--settings"}, {"count", "--settings", "--csv"}}) {
        SCOPED_TRACE(args.join(' ').toStdString());
        QProcess p;
        // Starts the copy itself, because the settings are looked for beside the program that
        // runs.
        p.start(cli, args);
        ASSERT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        // The chip size and the edge loss of 3 can only come from the file; the 100 mm wafer in
        // front is the default.
        EXPECT_EQ(p.readAllStandardOutput().toStdString().substr(0, 20), "100,10000,10000,3,10");
    }
}

// Threads finish in no fixed order, yet rows have to come out in the order of the input. The three
// sweeps cover CSV, JSON lines and the text table, and the later checks refer to them by their
// index.
TEST(Program, SweepRowsDoNotDependOnTheNumberOfJobs)
{
    const char* sweeps[] = {
        "sweep --wafer 150 --edge 3 --area 50 --ratio 0.5:2.0:0.05 --step 500",
        "sweep --item 2 --chips 1000x2000,2000x1000,3000x3000,2540x2540 --step 100,250 --json-lines",
        "sweep --item 2 --area 8 --ratio 1:2:1 --step 200 --text",
    };
    for (const char* sweep : sweeps) {
        SCOPED_TRACE(sweep);
        const Ran one = run(words(sweep) + QStringList{"--jobs", "1"});
        const Ran four = run(words(sweep) + QStringList{"--jobs", "4"});
        ASSERT_EQ(one.status, 0) << one.err;
        EXPECT_EQ(one.out, four.out);
        EXPECT_FALSE(one.out.empty());
    }
    const Ran csv = run(words(sweeps[0]));
    // From 0.5 to 2.0 in steps of 0.05 there are 30 steps and so 31 ratios. Losing the last one to
    // rounding in the sum would show here, and so would a header nobody asked for.
    EXPECT_EQ(lines(csv.out).size(), 31u);
    const Ran json = run(words(sweeps[1]));
    const std::vector<std::string> rows = lines(json.out);
    // Stops here on a wrong count, as rows[2] is read further down.
    ASSERT_EQ(rows.size(), 4u);
    for (const std::string& row : rows) EXPECT_TRUE(jsonOf(row).contains("bestWholeChips"));
    // Each row is the optimize of its chip size.
    const QJsonObject opt = jsonOf(run(words("optimize --item 2 --chip 3000x3000 --step 100,250 --json")).out);
    // The third size in the list is 3000x3000, the one optimize was just run for with the same
    // steps.
    const QJsonObject third = jsonOf(rows[2]);
    for (const char* key : {"bestWholeChips", "bestOffsetXUm", "bestOffsetYUm", "candidates"})
        EXPECT_EQ(third[key], opt[key]) << key;
    // Area 8 at ratio 2: 2000 x 4000, as the window's area/ratio button gives it.
    const std::vector<std::string> table = lines(run(words(sweeps[2])).out);
    // Guards the fixed indexes below, which rely on the layout of the whole table.
    ASSERT_EQ(table.size(), 10u);
    EXPECT_EQ(table[2], "Steps       200, 200 um");
    EXPECT_EQ(table[9].substr(0, 6), "Best: ");
    // Columns are padded with spaces, so empty parts are skipped and only the first three values
    // compared. The ratio is Y to X: 2 x 4 mm is 8 mm2, and 4 / 2 = 2.
    EXPECT_EQ(QString::fromStdString(table[7]).split(' ', Qt::SkipEmptyParts).mid(0, 3),
              (QStringList{"2", "2000", "4000"}));
}

// Each bad command line must leave standard output empty, so that a program reading it gets no
// half result, and must explain itself on standard error.
TEST(Program, EveryBadInputGivesOneLineAndItsStatus)
{
    // Status 2 goes with input that is wrong in itself, status 1 with output that could not be
    // written. The message is given without the program's name and the line end; a null one stands
    // for the general help.
    struct Bad {
        const char* args;
        int status;
        const char* message;
    };
    // Some numbers are worked out. A chip of 32670 um with a scribe lane of 20000 has a pitch of
    // 52670, so step 1 gives 52671 offsets an axis and 52671 x 52671 = 2774234241, above the
    // largest signed 32-bit number. Area 1000 at ratio 10.5 makes Y the root of 10500, 102.470 mm,
    // just past the 100 mm wafer, while ratio 10 still fits exactly. /dev/full refuses writes with
    // "No space left on device", and /dev/zero never gives a line end.
    const Bad cases[] = {
        {"", 2, nullptr},
        {"frobnicate", 2, "no command \"frobnicate\" (see vantle-cli --help)"},
        {"count --frob", 2, "unknown option \"--frob\" for count (see vantle-cli count --help)"},
        {"count -w 300", 2, "unknown option \"-w\" for count (see vantle-cli count --help)"},
        {"map --out - -caption", 2, "unknown option \"-caption\" for map (see vantle-cli map --help)"},
        {"count -", 2, "unexpected argument \"-\" (see vantle-cli count --help)"},
        {"help count optimize", 2, "unexpected argument \"optimize\" (see vantle-cli --help)"},
        {"--help map dies", 2, "unexpected argument \"dies\" (see vantle-cli --help)"},
        {"count --offset 1mm,2", 2,
         "--offset: \"1mm,2\" has a unit on X only; write it after Y too (\"1mm,2mm\") or after Y alone (\"1,2mm\")"},
        {"count --chip 10mmx10", 2,
         "--chip: \"10mmx10\" has a unit on X only; write it after Y too (\"10mmx10mm\") or after Y alone (\"10x10mm\")"},
        {"count --gif x.gif", 2, "unknown option \"--gif\" for count (see vantle-cli count --help)"},
        {"count 100", 2, "unexpected argument \"100\" (see vantle-cli count --help)"},
        {"count --wafer", 2, "--wafer needs a value (see vantle-cli count --help)"},
        {"count --wafer 1O0", 2, "--wafer: \"1O0\" is not a decimal number"},
        {"count --wafer 76.25", 2, "--wafer: \"76.25\" is finer than 0.1 mm"},
        {"count --wafer 0.5", 2, "--wafer: 0.5 mm is too small (1..32670 mm)"},
        {"count --wafer -100", 2, "--wafer: -100 mm is too small (1..32670 mm)"},
        {"count --wafer -1O0", 2, "--wafer: \"-1O0\" is not a decimal number"},
        {"count --wafer 40000", 2, "--wafer: 40000 mm is too large (1..32670 mm)"},
        {"count --item 7", 2, "--item: 7 is too large (0..6)"},
        {"count --align robust --offset 0,0", 2, "--align robust and --offset exclude each other"},
        {"count --step 100", 2, "--step and --jobs go with --align best or robust"},
        {"map --align best --out x.png", 2, "--align best and robust go with count only"},
        {"optimize --align robust", 2, "--align best and robust go with count only"},
        {"optimize --placements", 2, "--placements goes with --csv only"},
        {"optimize --chip 1000 --offset 1001,0", 2, "--offset: X 1001 is too large (0..1000 um)"},
        {"count --item 2 --wafer 100", 2, "--wafer and --item exclude each other"},
        {"count --edge 1.5004", 2, "--edge: \"1.5004\" is not a whole number of micrometres"},
        {"count --edge 51", 2, "--edge: 51 is too large (0..50 mm)"},
        {"count --edge -1", 2, "--edge: -1 is too small (0..50 mm)"},
        {"count --item 0 --edge 26", 2, "--edge: 26 is too large (0..25 mm)"},
        {"count --wafer 123 --edge 62", 2, "--edge: 62 is too large (0..61 mm)"},  // 61.5 in extended lies below
        {"count --wafer 101.4 --edge 50.8", 2, "--edge: 50.8 is too large (0..50.7 mm)"},  // not the rounded 51
        {"count --wafer 1.1 --edge 1", 2, "--edge: 1 is too large (0..0.55 mm)"},
        {"count --chip 1000x", 2, "--chip: \"1000x\" is not a length in um or mm"},
        {"count --chip 9x1000", 2, "--chip: X 9 is too small (10..100000 um)"},
        {"count --chip 1000x100001", 2, "--chip: Y 100001 is too large (10..100000 um)"},
        {"count --wafer 20 --chip 25000", 2, "--chip: X 25000 is too large (10..20000 um)"},
        {"count --offset 1001,0", 2, "--offset: X 1001 is too large (0..1000 um)"},
        {"count --offset 0,-1", 2, "--offset: Y -1 is too small (0..1000 um)"},
        {"count --yield 101", 2, "--yield: 101 is too large (0..100 %)"},
        {"count --yield 99999999999", 2, "--yield: \"99999999999\" is too large"},
        {"optimize --step 0,100", 2, "--step: X 0 is too small (1..1000 um)"},
        {"optimize --chip 50x50", 2, "--step: X 100 (the default) is too large (1..50 um)"},
        {"optimize --wafer 300 --chip 32670 --scribe 20000 --step 1", 2,
         "--step: 1,1 on chip of 32670 x 32670 um gives 2774234241 offsets, more than the search can count"},
        {"sweep --wafer 300 --chips 1000x1000,32670x32670 --scribe 20000 --step 1", 2,
         "--step: 1,1 on chip of 32670 x 32670 um gives 2774234241 offsets, more than the search can count"},
        {"optimize --jobs 0", 2, "--jobs: 0 is too small (1..1024 threads)"},
        {"optimize --jobs many", 2, "--jobs: \"many\" is not a whole number"},
        {"count --chip 10x10", 2,
         "chip of 10 x 10 um on a usable diameter of 100 mm needs more than 5000 columns or rows, more than the chip "
         "map holds"},
        {"count --wafer 20 --edge 10", 2, "the usable wafer (0 mm) is too small for one chip of 1000 x 1000 um"},
        {"count --edge 50", 2, "the usable wafer (0 mm) is too small for one chip of 1000 x 1000 um"},
        {"count --wafer 20 --edge 5 --chip 15000", 2,
         "the usable wafer (10 mm) is too small for one chip of 15000 x 15000 um"},
        {"count --json --csv", 2, "--json and --csv exclude each other"},
        {"count --header", 2, "--header goes with CSV output only"},
        {"count --append", 2, "--append needs --output FILE"},
        {"count --output /nonexistent-dir/out.csv", 1, "cannot write \"/nonexistent-dir/out.csv\": No such file or directory"},
        {"count --output /dev/full", 1, "cannot write \"/dev/full\": No space left on device"},
        {"count --settings /nonexistent-dir/v.ini", 2, "--settings: cannot read \"/nonexistent-dir/v.ini\": No such file or directory"},
        {"count --settings /", 2, "--settings: cannot read \"/\": Is a directory"},
        {"count --settings /dev/zero", 2, "--settings: cannot read \"/dev/zero\": a line is longer than 65536 bytes"},
        {"sweep --step 100", 2, "sweep needs --area and --ratio, or --chips (see vantle-cli sweep --help)"},
        {"sweep --area 50 --ratio 1:2:1 --chips 1000x1000", 2, "--chips excludes --area and --ratio"},
        {"sweep --area 10001 --ratio 1:2:1", 2, "--area: 10001 is too large (1..10000 mm2)"},
        {"sweep --area 1.5 --ratio 1:2:1", 2, "--area: \"1.5\" is not a whole number"},
        {"sweep --area 50 --ratio 1:2", 2, "--ratio: \"1:2\" is not a range FROM:TO:STEP"},
        {"sweep --area 50 --ratio 2:1:0.1", 2, "--ratio: the range ends before it starts"},
        {"sweep --area 1000 --ratio 0.5:20:0.5", 2, "--ratio: chip Y 102470 from ratio 10.5 is too large (10..100000 um)"},
        {"sweep --wafer 32670 --area 1067328900 --ratio 0.000001:1:1", 2,  // beyond 32 bits
         "--ratio: chip X 32670000000 from ratio 0.000001 is too large (10..32670000 um)"},
        {"sweep --wafer 0.5 --area 1 --ratio 1:1:1", 2, "--wafer: 0.5 mm is too small (1..32670 mm)"},
        {"sweep --chips 1000x2000,5x1000", 2, "--chips: X 5 in 5x1000 is too small (10..100000 um)"},
        {"map", 2, "map needs --out FILE (see vantle-cli map --help)"},
        {"map --gif /nonexistent-dir/m.gif", 1, "cannot write \"/nonexistent-dir/m.gif\": No such file or directory"},
        {"map --gif /dev/full", 1, "cannot write \"/dev/full\": No space left on device"},
        {"map --out /dev/full --format svg", 1, "cannot write \"/dev/full\": No space left on device"},
        {"map --out m.gif --gif m.gif", 2, "--out and --gif exclude each other"},
        {"map --out m --format jpeg", 2, "--format: \"jpeg\" is not png, svg or gif"},
        {"map --gif m.gif --size 5000", 2, "--size: 5000 is too large (10..4096 pixels)"},
        {"map --out m.svg --window-picture", 2, "--window-picture is the window's bitmap: PNG or GIF, not SVG"},
        {"map --gif m.gif --csv", 2, "unknown option \"--csv\" for map (see vantle-cli map --help)"},
        {"sweep --chips 1000x2000,1000", 2, "--chips: \"1000\" is not a chip size XxY"},
        // Echoed values are escaped and shortened; "--" ends the options.
        {"count --wafer 1\x1b[2J\n", 2, "--wafer: \"1\\x1B[2J\\n\" is not a decimal number"},
        {"count --chip 1234567890123456789012345678901234567890123456789012345678901234567890", 2,
         "--chip: \"123456789012345678901234567890123456789012345678901234567890...\" is too large"},
        {"count -- --chip 10", 2, "unexpected argument \"--chip\" (see vantle-cli count --help)"},
    };
    for (const Bad& b : cases) {
        SCOPED_TRACE(b.args);
        const Ran r = run(words(b.args));
        // EXPECT and not ASSERT, so one wrong case does not hide those after it.
        EXPECT_EQ(r.status, b.status);
        EXPECT_TRUE(r.out.empty()) << r.out;
        // The prefix and the single line end are added here, so a second line of output would fail
        // the comparison.
        if (b.message)
            EXPECT_EQ(r.err, "vantle-cli: "s + b.message + "\n");
        else
            EXPECT_EQ(r.err, run({"--help"}).out);  // no command: the general help, as an error
    }
}

// Runs of blanks and line ends as one space, as a reader takes the help.
std::string flowed(const std::string& text)
{
    // Blanks at the very start are dropped because nothing stands before them, while a run at the
    // end leaves one space: " a \n  b\n" becomes "a b ".
    std::string out;
    // isspace takes only values of an unsigned char or EOF; a plain char may be negative for text
    // beyond ASCII, hence the cast in the loop.
    for (const char c : text)
        if (!std::isspace(static_cast<unsigned char>(c))) out += c;
        else if (!out.empty() && out.back() != ' ') out += ' ';
    return out;
}

// The help is wrapped and set in columns, so a sentence may be broken at any blank. Flowing it
// first lets the phrases below be written on one line, and a new wrap width does not break the
// test.
TEST(Program, HelpSaysWhereTheGridLiesAndTheLimits)
{
    // Pairs a command with phrases its help must hold. They tell the user the limits that the
    // program enforces on bad input.
    const std::pair<const char*, std::vector<const char*>> says[] = {
        {"count",
         {"--offset X,Y grid offset in micrometres (0 to the chip size, or the pitch with a scribe lane): where the "
          "grid's first lines lie, measured from the bottom left corner of the usable circle's bounding square",
          "The offset from center is how far the wafer centre lies to the right of and above the nearest grid lines",
          "--chip XxY chip size in micrometres (10 to the wafer diameter)", "X,Y for each axis its own, e.g. die,street. Any but corner excludes --offset",
          "um (1 to the wafer diameter less 1 um)", "um (1 to the wafer radius)",
          "or --settings and the keys of values read from a settings file"}},
        {"dies", {"usable circle's bounding square", "um (1 to the wafer diameter less 1 um)", "um (1 to the wafer radius)"}},
        {"sweep", {"(1 to the square of the wafer diameter in mm", "um (1 to the wafer radius)"}},
        {"optimize", {"(DieCentred, StreetCentred)"}},
    };
    for (const auto& [command, phrases] : says) {
        const std::string help = flowed(run({"help", command}).out);
        for (const char* phrase : phrases) EXPECT_NE(help.find(phrase), std::string::npos) << command << ": " << phrase;
    }
}

// Both spellings, "count --help" and "help count", must print the same text to standard output
// with status 0; asking for help is not an error.
TEST(Program, HelpForEveryCommand)
{
    for (const char* command : {"count", "optimize", "sweep", "map", "dies"}) {
        const Ran r = run({command, "--help"});
        EXPECT_EQ(r.status, 0);
        // rfind with position 0 can only match at the start, so this checks that the usage line
        // comes first.
        EXPECT_EQ(r.out.rfind("Usage: vantle-cli "s + command, 0), 0u) << r.out;
        EXPECT_TRUE(r.err.empty());
        EXPECT_EQ(run({"help", command}).out, r.out);
        EXPECT_EQ(run({command, "--chip", "9", "--help"}).out, r.out);  // help wins over a bad value
    }
    // As --help, anywhere among a command's options, where the completion offers it.
    for (const QStringList& args : {QStringList{"--version"}, QStringList{"count", "--version"},
                                    QStringList{"map", "--chip", "9", "--version"}}) {
        const Ran version = run(args);
        EXPECT_EQ(version.status, 0);
        // VANTLE_VERSION has to be a string literal, as it is joined with its neighbours when
        // compiled.
        EXPECT_EQ(version.out, "vantle-cli " VANTLE_VERSION "\n");
    }
    const Ran general = run({"--help"});
    EXPECT_EQ(general.status, 0);
    EXPECT_NE(general.out.find("Commands:"), std::string::npos);
    EXPECT_NE(run({"sweep", "--help"}).out.find("area/ratio button"), std::string::npos);
}

} // namespace
