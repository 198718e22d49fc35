// The planner's files as other programs read them: Pillow, rsvg-convert,
// Python's csv and json, poppler's pdfinfo, pdftotext and pdftoppm.
#include <gtest/gtest.h>

#include <fstream>

#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include "planner/exportbar.h"
#include "planner/plannerwindow.h"
#include "planner/reportpage.h"
#include "planner/searchpanel.h"
#include "planning/layoutinputs.h"
#include "planner/resulttexts.h"
#include "planner/searchtexts.h"
#include "plotdraw/mapcolours.h"
#include "plotdraw/mapraster.h"
#include "modaldriver.h"
#include "tempfolder.h"
#include "tests/ui/recorders.h"

using namespace vantle;
using namespace vantle::planner;

namespace {

// Lengths are in micrometres: a 60 mm wafer with a 2 mm edge, dies of 4 by 3 mm and a 4 mm notch
// keep-out. The map test needs inputs that give both whole and partial dies, so a change here has
// to keep both.
PlannerInputs notchedWafer()
{
    PlannerInputs in;
    in.waferUm = 60000;
    in.edgeUm = 2000;
    in.dieXUm = 4000;
    in.dieYUm = 3000;
    in.scribeXUm = in.scribeYUm = 100;
    in.keepout = Keepout::Notch;
    in.keepoutUm = 4000;
    return in;
}

// What the program printed; the test fails when it does not end well.
std::string run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    // These checks are not fatal, because gtest's ASSERT macros cannot be used in a function that
    // returns a value. After a failure the caller still gets whatever was printed and goes on.
    EXPECT_TRUE(p.waitForFinished(30000)) << program.toStdString();
    EXPECT_EQ(p.exitCode(), 0) << program.toStdString() << ": " << p.readAllStandardError().toStdString();
    // Error output is kept out of the result and shown in the exit code's message instead, so a
    // program's warnings cannot disturb the text that the tests parse.
    return p.readAllStandardOutput().toStdString();
}

// The script travels on the command line and finds the file as sys.argv[1]. A failed assert or an
// exception in it ends Python with a non-zero exit code, which run reports.
std::string python(const char* script, const std::string& file)
{
    return run("/usr/bin/python3", {"-c", script, QString::fromStdString(file)});
}

// "format width height whole partial": the picture's pixels of the whole and partial dies' colours.
constexpr const char* kPicture = R"(
import sys
from PIL import Image
im = Image.open(sys.argv[1])
f = im.format
im = im.convert('RGB')
colours = im.getcolors(1 << 24)
count = lambda rgb: sum(n for n, c in colours if c == rgb)
print(f, im.width, im.height, count((0, 0, 255)), count((255, 153, 0)))
)";

class PlannerExportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.show();
        // The window works out its plan after it is shown. If no current result arrives within 5
        // s, the fatal failure here keeps gtest from running the test body, which would go on to
        // use the report.
        ASSERT_TRUE(QTest::qWaitFor([&] { return window.model().current(); }, 5000));
    }
    std::string file(const std::string& name) { return (folder.path() / name).string(); }
    // Follows the pointers without a check, so it may be called once SetUp has seen a current
    // result, and while that result holds a report.
    const PlannerReport& report() { return *window.model().outcome()->report; }

    test::TempFolder folder;
    PlannerWindow window{notchedWafer()};
};

} // namespace

TEST_F(PlannerExportTest, TheMapIsAPictureInEachFormat)
{
    const int size = defaultMapSize(report().count.layout);
    for (const char* type : {"png", "gif", "svg"}) {
        const std::string name = file(std::string("map.") + type);
        window.exports()->saveMap(QString::fromStdString(name));
        std::string picture = name;
        // Pillow does not read SVG, so the drawing is first rendered to a PNG. That is why the
        // format expected below is PNG for the svg type as well.
        if (std::string(type) == "svg") {
            picture = file("svg.png");
            run("rsvg-convert", {"-o", QString::fromStdString(picture), QString::fromStdString(name)});
        }
        std::istringstream read(python(kPicture, picture));
        std::string format;
        // If the script prints nothing, the first read fails, the later ones do nothing and the
        // numbers stay 0, so the expectations fail on defined values.
        int width = 0, height = 0, whole = 0, partial = 0;
        read >> format >> width >> height >> whole >> partial;
        EXPECT_EQ(format, std::string(type) == "gif" ? "GIF" : "PNG") << type;
        EXPECT_EQ(width, size) << type;
        EXPECT_GT(height, size) << type << ": the legend and caption under the map";
        // The script counts exact matches of the two colours, so blended pixels at the edges of
        // dies are left out; it is enough that some pure ones remain.
        EXPECT_GT(whole, 0) << type;
        EXPECT_GT(partial, 0) << type;
    }
    // The format follows from the file name's ending, and one that is not supported is refused
    // instead of falling back to another format.
    EXPECT_THROW(window.exports()->saveMap(QString::fromStdString(file("map.bmp"))), planning::EInvalidInput);
}

TEST_F(PlannerExportTest, TheDieListIsReadBackAsCsvJsonAndSinf)
{
    // Counted from the list of dies, while the total below comes from the report's own counts, so
    // the files are held against both. With 100 whole and 20 partial dies the text would be "120
    // 100".
    int32_t whole = 0;
    for (const planning::Die& d : report().dies) whole += d.whole;
    const std::string dies = std::to_string(report().count.wholeChips + report().count.planning.partialDies) + " " + std::to_string(whole);
    window.exports()->saveDieList(QString::fromStdString(file("dies.csv")));
    EXPECT_EQ(python(R"(
import csv, sys
rows = list(csv.DictReader(open(sys.argv[1])))
print(len(rows), sum(r['Status'] == 'whole' for r in rows), end='')
)", file("dies.csv")), dies);
    window.exports()->saveDieList(QString::fromStdString(file("dies.json")));
    EXPECT_EQ(python(R"(
import json, sys
dies = json.load(open(sys.argv[1]))
print(len(dies), sum(d['status'] == 'whole' for d in dies), end='')
)", file("dies.json")), dies);
    window.exports()->saveDieList(QString::fromStdString(file("dies.sinf")));
    // The header lines are split at their first colon and each RowData line into its cells. The
    // grid must have ROWCT rows of COLCT cells, and both the cells marked 01 and DIECT must equal
    // the number of whole dies, without the partial ones.
    EXPECT_EQ(python(R"(
import sys
lines = open(sys.argv[1]).read().splitlines()
head = dict(l.split(':', 1) for l in lines if not l.startswith('RowData:'))
rows = [l[8:].split(' ') for l in lines if l.startswith('RowData:')]
assert len(rows) == int(head['ROWCT']) and all(len(r) == int(head['COLCT']) for r in rows)
print(sum(r.count('01') for r in rows), head['DIECT'], end='')
)", file("dies.sinf")), std::to_string(whole) + " " + std::to_string(whole));
}

TEST_F(PlannerExportTest, TheReportIsOnePageWithTheMapInputsResultsAndPlacements)
{
    QTest::mouseClick(window.search()->button("search"), Qt::LeftButton);
    // Fatal, because the placements are read through this pointer further down. The report is
    // saved after the search so that it can list them.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.search()->searched() != nullptr; }, 30000));
    const std::string pdf = file("report.pdf");
    window.exports()->saveReport(QString::fromStdString(pdf));
    const std::string info = run("pdfinfo", {QString::fromStdString(pdf)});
    EXPECT_NE(info.find("Pages:"), std::string::npos) << info;
    // Skips the 6 characters of "Pages:"; stoi passes over the padding that follows and stops
    // after the number.
    EXPECT_EQ(std::stoi(info.substr(info.find("Pages:") + 6)), 1) << info;
    // With -layout the text keeps its place on the page, so captions and values of several words
    // stay together on a line; the "-" sends it to standard output.
    const std::string text = run("pdftotext", {"-layout", QString::fromStdString(pdf), "-"});
    const auto has = [&](const std::string& words) { EXPECT_NE(text.find(words), std::string::npos) << words << "\n" << text; };
    // The comma joins both checks into the loop's single statement, so each row is looked up by
    // its caption and its text.
    for (const ResultRow& row : inputRows(window.model().inputs())) has(row.caption), has(row.text);
    for (const ResultRow& row : resultRows(report())) has(row.caption), has(row.text);
    for (const auto& placement : placementRows(*window.search()->searched())) has(placement[0]), has(placement[1]), has(placement[2]);
    // With -singlefile no page number is added to the name, so the picture is page.png. At 50 dpi
    // few pixels keep the pure blue, hence the looser colour bounds in the script.
    run("pdftoppm", {"-r", "50", "-png", "-singlefile", QString::fromStdString(pdf), QString::fromStdString(file("page"))});
    // Scaled down, the dies' blue is blended with the grid's lines.
    EXPECT_GT(std::stoi(python(R"(
import sys
from PIL import Image
im = Image.open(sys.argv[1]).convert('RGB')
print(sum(1 for r, g, b in im.getdata() if b > 180 and r < 90 and g < 90))
)", file("page.png"))), 1000) << "the map's whole dies on the page";

    // Printed, the same page goes to the printer the print dialog was given.
    test::ModalDriver driver;
    // The step is queued before the click, because the click does not return until the modal
    // dialog has closed.
    driver.then<QPrintDialog>([&](QPrintDialog* dialog) {
        dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
        dialog->printer()->setOutputFileName(QString::fromStdString(file("printed.pdf")));
        dialog->QDialog::accept();  // past the dialog's own set-up of the printer from its fields
    });
    QTest::mouseClick(window.exports()->button("print"), Qt::LeftButton);
    // Nothing pending means that the dialog did open and its step ran.
    EXPECT_EQ(driver.pending(), 0);
    EXPECT_NE(run("pdftotext", {QString::fromStdString(file("printed.pdf")), "-"}).find("Whole dies"), std::string::npos);
}

TEST_F(PlannerExportTest, AFailedWriteOrPrintIsShownAndLeavesNoFile)
{
    test::AppRecorder recorder;
    // A path below a regular file cannot be created whatever the user's rights, so both writes
    // fail even for root.
    std::ofstream(file("plain")) << "a file, no folder";
    test::ModalDriver driver;
    // The steps stand in the order in which the dialogs will open: first the one for saving, then
    // the one for printing.
    driver.then<QFileDialog>([&](QFileDialog* dialog) {
        dialog->findChild<QLineEdit*>("fileNameEdit")->setText(QString::fromStdString(file("plain/map.png")));
        // QFileDialog's accept is protected, so it is called through the base class. The call is
        // virtual and still runs the file dialog's own version, unlike the qualified
        // QDialog::accept used for printing.
        static_cast<QDialog*>(dialog)->accept();
    });
    driver.then<QPrintDialog>([&](QPrintDialog* dialog) {
        dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
        dialog->printer()->setOutputFileName(QString::fromStdString(file("plain/report.pdf")));
        dialog->QDialog::accept();
    });
    window.exports()->button("save")->menu()->actions().front()->trigger();
    QTest::mouseClick(window.exports()->button("print"), Qt::LeftButton);
    EXPECT_EQ(driver.pending(), 0);
    // Fatal, since both entries are indexed next: the error from saving comes first, then the one
    // from printing.
    ASSERT_EQ(recorder.errors.size(), 2u);
    EXPECT_NE(recorder.errors[0].find("plain/map.png"), std::string::npos) << recorder.errors[0];
    EXPECT_EQ(recorder.errors[1], "Cannot print to " + file("plain/report.pdf"));
    EXPECT_FALSE(std::filesystem::exists(file("plain/map.png")));
}

TEST(PlannerReportPage, TheInputsNameTheFlatsAtTheirSidesAndTheNotch)
{
    PlannerInputs flats = notchedWafer();
    flats.keepout = Keepout::Flat;
    flats.keepoutUm = 30000;
    flats.flatSide = Side::Right;
    flats.secondaryFlat = Flat{15000, Side::Top};
    PlannerInputs notched = notchedWafer();
    notched.notch = Notch{180, 2500};
    // Sides are printed as angles clockwise from the top, so Right is 90 and Top is 0. The
    // captions "Secondary flat" and "V notch" are expected in both cases, even where the inputs
    // have none.
    const struct {
        PlannerInputs inputs;
        std::vector<std::string> words;
    } cases[] = {
        {flats, {"Keep-out", "flat 30 mm at 90", "Secondary flat", "15 mm at 0", "V notch"}},
        {notched, {"notch keep-out 4 mm", "Secondary flat", "V notch", "at 180, zone 2.5 mm"}},
    };
    test::TempFolder folder;
    const std::string pdf = (folder.path() / "report.pdf").string();
    for (const auto& c : cases) {
        const PlannerOutcome out = plan(c.inputs);
        ASSERT_TRUE(out.report) << out.error;
        const std::string bytes = reportPdf(reportContent(c.inputs, *out.report, nullptr));
        // The temporary stream is closed at the end of the statement, so pdftotext finds the whole
        // file. Each case overwrites the one before.
        std::ofstream(pdf, std::ios::binary) << bytes;
        const std::string text = run("pdftotext", {"-layout", QString::fromStdString(pdf), "-"});
        for (const std::string& words : c.words) EXPECT_NE(text.find(words), std::string::npos) << words << "\n" << text;
    }
}
