// The built program, run as a user runs it.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include "tests/cli/runcli.h"

using namespace std::string_literals;

namespace {

using vantle::test::Ran;
using vantle::test::run;
using vantle::test::words;

std::string textValue(const std::string& out, const std::string& caption)
{
    const size_t at = out.find(caption + "  ");
    if (at == std::string::npos) return "(no " + caption + ")";
    const size_t start = out.find_first_not_of(' ', at + caption.size());
    return out.substr(start, out.find('\n', start) - start);
}

QJsonObject jsonOf(const std::string& line)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(line), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << line;
    EXPECT_TRUE(doc.isObject()) << line;
    return doc.object();
}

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

TEST(Program, CountAgreesWithTheWindowInEveryFormat)
{
    struct Example {
        const char* args;
        int whole, shown;
        const char* record;
    };
    const Example examples[] = {
        {"", 7644, 7644, "100,1000,1000,0,100,0,0,100,7854,7644,"},
        {"--chip 10000x10000 --yield 85", 60, 51, "100,10000,10000,0,85,0,0,100,7854,51,"},
        {"--chip 10000 --edge 3", 52, 52, "100,10000,10000,3,100,0,0,94,6940,52,"},
        {"--wafer 50.8 --chip 2540x2540", 272, 272, "51,2540,2540,0,100,0,0,51,2027,272,"},
        {"--item 0 --chip 2540x2540", 272, 272, "51,2540,2540,0,100,0,0,51,2027,272,"},
        {"--chip 10000x10000 --offset 3000,3000", 62, 62, "100,10000,10000,0,100,3000,3000,100,7854,62,"},
    };
    for (const Example& e : examples) {
        SCOPED_TRACE(e.args);
        const QStringList args = QStringList{"count"} + words(e.args);
        const Ran text = run(args);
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
        EXPECT_EQ(csv.out, e.record + "\n"s);
        EXPECT_TRUE(csv.err.empty()) << csv.err;
    }
}

TEST(Program, CountShowsTheWindowsDerivedValues)
{
    const Ran r = run(words("count --item 1 --edge 3 --chip 3000x1000 --offset 2500,0"));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(textValue(r.out, "Wafer size"), "76.2 mm");  // the 3-inch item, as the window computes it
    EXPECT_EQ(textValue(r.out, "Effective wafer size"), "70 mm");
    EXPECT_EQ(textValue(r.out, "Effective wafer area"), "3870 mm2");
    EXPECT_EQ(textValue(r.out, "Offset from center"), "(2600,100) um");
    EXPECT_EQ(textValue(r.out, "Columns x rows"), "23 x 70");
    const QJsonObject o = jsonOf(run(words("count --item 1 --json")).out);
    EXPECT_EQ(o["waferSizeMm"].toDouble(), 76.2);
}

TEST(Program, OptimizeAgreesWithTheWindow)
{
    const QStringList args = words("optimize --chip 10000x10000 --step 1000,1000");
    const Ran text = run(args);
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_EQ(textValue(text.out, "Best whole chips"), "62");
    EXPECT_EQ(textValue(text.out, "Best offset"), "3000, 3000 um");
    EXPECT_EQ(textValue(text.out, "Candidates"), "121");
    EXPECT_NE(textValue(text.out, "Time").find(" s"), std::string::npos);

    for (const char* jobs : {"1", "4"}) {
        const QJsonObject o = jsonOf(run(args + QStringList{"--json", "--jobs", jobs}).out);
        EXPECT_EQ(o["bestWholeChips"].toInt(), 62);
        EXPECT_EQ(o["bestOffsetXUm"].toInt(), 3000);
        EXPECT_EQ(o["bestOffsetYUm"].toInt(), 3000);
        EXPECT_EQ(o["candidates"].toInt(), 121);
        EXPECT_TRUE(o["seconds"].isDouble());
    }
    // The window's log after an Optimize: the best offset, the optimised result in its last field; then
    // the plateau: four candidates reach 62, none of them next to the first.
    const Ran csv = run(args + QStringList{"--csv", "--yield", "85"});
    EXPECT_EQ(csv.out, "100,10000,10000,0,85,3000,3000,100,7854,,52,4,0,0,0,0\n");
    EXPECT_TRUE(csv.err.empty()) << csv.err;  // no progress bar off a terminal
}

TEST(Program, CsvGoesToAFileAsTheWindowsLog)
{
    QTemporaryDir dir;
    const QString log = dir.filePath("vantle.log");
    ASSERT_EQ(run({"count", "--csv", "--crlf", "--header", "--output", log}).status, 0);
    // Appending keeps the file's CR LF line ends.
    ASSERT_EQ(run({"count", "--csv", "--header", "--output", log, "--append"}).status, 0);
    QFile f(log);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const std::string header =
        "WaferSize,ChipSizeX,ChipSizeY,Edgeloss,Yield,OffsetX,OffsetY,Eff.WaferSize,Eff.WaferArea,Numberofchips,"
        "Optimized Numberofchips";
    const std::string record = "100,1000,1000,0,100,0,0,100,7854,7644,";
    EXPECT_EQ(f.readAll().toStdString(), header + "\r\n" + record + "\r\n" + header + "\r\n" + record + "\r\n");
}

TEST(Program, OutputsGoToStandardOutputAndDevicesStayDevices)
{
    QTemporaryDir dir;
    const QString gif = dir.filePath("map.gif");
    const QStringList map{"map", "--chip", "10000", "--size", "50", "--gif"};
    ASSERT_EQ(run(map + QStringList{gif}).status, 0);
    QFile f(gif);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const std::string bytes = f.readAll().toStdString();
    for (const char* name : {"-", "/dev/stdout"}) {
        SCOPED_TRACE(name);
        const Ran r = run(map + QStringList{name});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, bytes);
    }
    EXPECT_EQ(run(map + QStringList{"/dev/null"}).status, 0);
    EXPECT_TRUE(QFileInfo("/dev/null").exists() && !QFileInfo("/dev/null").isFile());

    // Standard output sent on to a file: the map goes on in that file.
    const QString redirected = dir.filePath("redirected");
    {
        QFile out(redirected);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("before|");
    }
    QProcess p;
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
    EXPECT_FALSE(QFileInfo::exists("-"));
}

TEST(Program, SettingsFileGivesTheInputsTheWindowWouldHold)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath("vantle.ini");
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Settings]\r\nChipSizeX=10000\r\nChipSizeY=10000\r\nWaferSize=768\r\nEdgeloss=3\r\n"
            "OffsetX=3000\r\nOffsetY=3000\r\nYield=150\r\nLogIncludeHeader=1\r\n");
    f.close();
    const Ran fromFile = run({"count", "--csv", "--settings", ini});
    const Ran explicitly = run(words("count --csv --wafer 76.2 --chip 10000 --edge 3 --offset 3000,3000 --yield 100"));
    ASSERT_EQ(fromFile.status, 0) << fromFile.err;
    EXPECT_EQ(fromFile.out, explicitly.out);
    EXPECT_EQ(fromFile.out.substr(0, 24), "76,10000,10000,3,100,300");
    // Options win over the file.
    const Ran overridden = run({"count", "--csv", "--settings", ini, "--offset", "0,0", "--wafer", "100"});
    EXPECT_EQ(overridden.out.substr(0, 26), "100,10000,10000,3,100,0,0,");
}

// Bare, --settings reads the window's own file: here the one beside a copy
// of the programs in a folder of the user's.
TEST(Program, SettingsWithoutAFileAreTheWindows)
{
    QTemporaryDir dir;
    const QString cli = dir.filePath("vantle-cli");
    ASSERT_TRUE(QFile::copy(VANTLE_CLI, cli));
    QFile f(dir.filePath("vantle.ini"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Settings]\r\nChipSizeX=10000\r\nChipSizeY=10000\r\nEdgeloss=3\r\n");
    f.close();
    for (const QStringList& args : {QStringList{"count", "--csv", "--settings"}, {"count", "--settings", "--csv"}}) {
        SCOPED_TRACE(args.join(' ').toStdString());
        QProcess p;
        p.start(cli, args);
        ASSERT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        EXPECT_EQ(p.readAllStandardOutput().toStdString().substr(0, 20), "100,10000,10000,3,10");
    }
}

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
    EXPECT_EQ(lines(csv.out).size(), 31u);
    const Ran json = run(words(sweeps[1]));
    const std::vector<std::string> rows = lines(json.out);
    ASSERT_EQ(rows.size(), 4u);
    for (const std::string& row : rows) EXPECT_TRUE(jsonOf(row).contains("bestWholeChips"));
    // Each row is the optimize of its chip size.
    const QJsonObject opt = jsonOf(run(words("optimize --item 2 --chip 3000x3000 --step 100,250 --json")).out);
    const QJsonObject third = jsonOf(rows[2]);
    for (const char* key : {"bestWholeChips", "bestOffsetXUm", "bestOffsetYUm", "candidates"})
        EXPECT_EQ(third[key], opt[key]) << key;
    // Area 8 at ratio 2: 2000 x 4000, as the window's area/ratio button gives it.
    const std::vector<std::string> table = lines(run(words(sweeps[2])).out);
    ASSERT_EQ(table.size(), 8u);
    EXPECT_EQ(table[2], "Steps       200, 200 um");
    EXPECT_EQ(QString::fromStdString(table[7]).split(' ', Qt::SkipEmptyParts).mid(0, 3),
              (QStringList{"2", "2000", "4000"}));
}

TEST(Program, EveryBadInputGivesOneLineAndItsStatus)
{
    struct Bad {
        const char* args;
        int status;
        const char* message;
    };
    const Bad cases[] = {
        {"", 2, nullptr},
        {"frobnicate", 2, "no command \"frobnicate\" (see vantle-cli --help)"},
        {"count --frob", 2, "unknown option \"--frob\" for count (see vantle-cli count --help)"},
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
        {"count --item 2 --wafer 100", 2, "--wafer and --item exclude each other"},
        {"count --edge 1.5004", 2, "--edge: \"1.5004\" is not a whole number of micrometres"},
        {"count --edge 51", 2, "--edge: 51 is too large (0..50 mm)"},
        {"count --edge -1", 2, "--edge: -1 is too small (0..50 mm)"},
        {"count --item 0 --edge 26", 2, "--edge: 26 is too large (0..25 mm)"},
        {"count --wafer 123 --edge 62", 2, "--edge: 62 is too large (0..61 mm)"},  // 61.5 in extended lies below
        {"count --wafer 101.4 --edge 50.8", 2, "--edge: 50.8 is too large (0..50.7 mm)"},  // not the rounded 51
        {"count --wafer 1.1 --edge 1", 2, "--edge: 1 is too large (0..0.55 mm)"},
        {"count --chip 1000x", 2, "--chip: \"1000x\" is not a length in um or mm"},
        {"count --chip 9x1000", 2, "--chip: X 9 is too small (10..32670 um)"},
        {"count --chip 1000x40000", 2, "--chip: Y 40000 is too large (10..32670 um)"},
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
        {"sweep --area 2148 --ratio 1:2:1", 2, "--area: 2148 is too large (1..2147 mm2)"},
        {"sweep --area 1.5 --ratio 1:2:1", 2, "--area: \"1.5\" is not a whole number"},
        {"sweep --area 50 --ratio 1:2", 2, "--ratio: \"1:2\" is not a range FROM:TO:STEP"},
        {"sweep --area 50 --ratio 2:1:0.1", 2, "--ratio: the range ends before it starts"},
        {"sweep --area 1000 --ratio 0.5:20:0.5", 2, "--ratio: chip X 44721 from ratio 0.5 is too large (10..32670 um)"},
        {"sweep --chips 1000x2000,5x1000", 2, "--chips: X 5 in 5x1000 is too small (10..32670 um)"},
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
        EXPECT_EQ(r.status, b.status);
        EXPECT_TRUE(r.out.empty()) << r.out;
        if (b.message)
            EXPECT_EQ(r.err, "vantle-cli: "s + b.message + "\n");
        else
            EXPECT_EQ(r.err, run({"--help"}).out);  // no command: the general help, as an error
    }
}

TEST(Program, HelpForEveryCommand)
{
    for (const char* command : {"count", "optimize", "sweep", "map", "dies"}) {
        const Ran r = run({command, "--help"});
        EXPECT_EQ(r.status, 0);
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
        EXPECT_EQ(version.out, "vantle-cli " VANTLE_VERSION "\n");
    }
    const Ran general = run({"--help"});
    EXPECT_EQ(general.status, 0);
    EXPECT_NE(general.out.find("Commands:"), std::string::npos);
    EXPECT_NE(run({"sweep", "--help"}).out.find("area/ratio button"), std::string::npos);
}

} // namespace
