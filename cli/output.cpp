/*
 * Shapes results as text, CSV or JSON and writes them to an output file. The head and item
 * functions fill ResultHead and ResultItem, mostly from shared field tables, and ResultStream
 * picks the form its style asks for. Its constructor writes the head, add takes the items in
 * order, and finish must come last, since it writes what is still pending and commits the file. A
 * head and its items have to be built with the same options, or the columns will not match.
 */
#include "cli/output.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include <QJsonDocument>

#include "calc/datalog.h"
#include "cli/lengths.h"
#include "cli/logrecord.h"
#include "cli/resultfields.h"
#include "planning/dierecords.h"
#include "planning/flattext.h"

namespace vantle::cli {

using namespace planning;

namespace {

std::string aligned(const Lines& lines)
{
    // Values start two spaces after the longest caption: if that has 10 characters, "Time" is
    // followed by 8 spaces.
    size_t width = 0;
    for (const auto& [caption, value] : lines) width = std::max(width, caption.size());
    std::string text;
    for (const auto& [caption, value] : lines) text += caption + std::string(width + 2 - caption.size(), ' ') + value + "\n";
    return text;
}

// The compact form has no line breaks, which JSON Lines needs to keep one object per line.
std::string compact(const QJsonObject& o) { return QJsonDocument(o).toJson(QJsonDocument::Compact).toStdString(); }

// Cells are joined as they stand, so any quoting must already be in them.
std::string joined(const std::vector<std::string>& fields)
{
    std::string line;
    for (size_t k = 0; k < fields.size(); ++k) line += (k ? "," : "") + fields[k];
    return line;
}

std::string seconds(double s)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.3f s", s);
    return text;
}


// Shared by the heading in dieHead and the rows in dieItem, which keeps them in line.
constexpr const char* kDieRowFormat = "%7s %7s  %-7s %11s %11s %11s %11s %11s %11s\n";


} // namespace

// CSV lines end in CRLF when the style asks for it or the output already ends that way, so that
// appended records match those before them. The JSON and text forms use a plain newline.
ResultStream::ResultStream(OutputFile& out, const OutputStyle& style, bool list, const ResultHead& head)
    : out_(out), style_(style), list_(list), lineEnd_(style.crlf || out.endsInCrLf() ? "\r\n" : "\n")
{
    switch (style_.format) {
    case Format::Csv:
        if (style_.header) out_.write(joined(head.csv) + lineEnd_);
        break;
    case Format::Json:
        // A single result is written as a bare object; the brackets belong to lists.
        if (list_) out_.write("[");
        break;
    case Format::JsonLines:
        break;
    case Format::Text:
        if (!head.text.empty()) out_.write(head.text);
        break;
    }
}

void ResultStream::add(const ResultItem& item)
{
    const bool first = items_++ == 0;
    switch (style_.format) {
    case Format::Csv:
        // A record that was prepared as a string, as dieItem does, is taken in preference to the
        // separate cells.
        pending_ += (item.csvRecord.empty() ? joined(item.csv) : item.csvRecord) + lineEnd_;
        break;
    case Format::Json:
        // In a list the separator goes in front of each item, since add cannot know which is the
        // last. Two items make "[", newline, the first, comma, newline, the second, and finish
        // adds the closing bracket on its own line.
        pending_ += (list_ ? (first ? "\n" : ",\n") : "") +
                    (item.jsonObject.empty() ? compact(item.json) : item.jsonObject) + (list_ ? "" : "\n");
        break;
    case Format::JsonLines:
        pending_ += (item.jsonObject.empty() ? compact(item.json) : item.jsonObject) + "\n";
        break;
    case Format::Text:
        pending_ += item.text;
        break;
    }
    constexpr size_t kBlock = 1 << 16;
    // Without batching each item is written at once. With it, items collect until 64 KiB are
    // pending, and a block ends at the end of an item.
    if (!batch_ || pending_.size() >= kBlock) {
        out_.write(pending_);
        pending_.clear();
    }
}

void ResultStream::finish()
{
    // An empty list closes directly after its opening bracket and gives "[]".
    if (style_.format == Format::Json && list_) pending_ += items_ ? "\n]\n" : "]\n";
    if (!pending_.empty()) out_.write(pending_);
    pending_.clear();
    // The commit follows the last write, so the pending items and the closing bracket are part of
    // what is committed.
    out_.commit();
}

ResultHead logHead(const Layout& l) { return {csvHeader(countForms().csv, l), ""}; }

// logLine must be the same here and in optimizeItem, as it selects the CSV columns in both.
ResultHead optimizeHead(const Layout& l, bool logLine)
{
    const SearchForms& forms = searchForms();
    return {csvHeader(logLine ? forms.logCsv : forms.csv, l), ""};
}

ResultItem countItem(const CountReport& r)
{
    // All three forms are filled in, whatever the output format; the stream chooses among them
    // later.
    const CountForms& forms = countForms();
    ResultItem item;
    item.csv = csvCells(forms.csv, r, r.layout);
    item.json = jsonObject(forms.json, r);
    item.text = aligned(textLines(forms.text, r));
    return item;
}

namespace {

// The placements as a table under the results, the cost only with a wafer cost.
std::string placementTable(const OptimizeReport& r)
{
    // The head and every row use this one filtered list, so leaving out the cost column cannot
    // shift the cells.
    Fields<PlacementCount> columns;
    for (const Field<PlacementCount>& f : placementFields())
        if (f.key != "costPerGoodDie" || r.layout.waferCost) columns.push_back(f);
    std::string text = tableHead(columns, r.layout);
    for (const PlacementCount& p : r.placements) text += tableRow(columns, p, r.layout);
    return text;
}

} // namespace

// Pairs with placementItems, which fills in the CSV cells alone; the text form shows the
// placements through placementTable.
ResultHead placementHead() { return {csvHeader(placementFields(), Layout{}), ""}; }

std::vector<ResultItem> placementItems(const OptimizeReport& r)
{
    std::vector<ResultItem> items;
    for (const PlacementCount& p : r.placements) {
        ResultItem item;
        item.csv = csvCells(placementFields(), p, r.layout);
        items.push_back(item);
    }
    return items;
}

ResultItem optimizeItem(const OptimizeReport& r, double s, bool logLine)
{
    // The window's log after an Optimize: the offsets are the best one, and
    // only the optimised result is filled in. The plateau follows in columns
    // of its own, unless the record is to be a line of the window's log.
    const SearchForms& forms = searchForms();
    ResultItem item;
    item.csv = csvCells(logLine ? forms.logCsv : forms.csv, r, r.layout);
    item.json = jsonObject(forms.json, r);
    // The running time comes from the caller, not from the report, so it is added by hand to the
    // JSON and the text. The CSV record goes without it.
    item.json["seconds"] = s;
    Lines lines = textLines(forms.text, r);
    lines.emplace_back("Time", seconds(s));
    item.text = aligned(lines) + "\n" + placementTable(r);
    return item;
}

namespace {

// The wafer, edge loss and scribe lane columns in front, where they vary.
std::string sweepWaferCells(const SweepTable& t, const std::string& wafer, const std::string& edge, const std::string& scribe,
                            const std::string& flat)
{
    char line[100];
    std::string text;
    // A column that does not vary takes no space at all. The heading and the rows pass the same
    // table, so they drop the same columns.
    const auto cell = [&](bool shown, const char* format, const std::string& value) {
        if (!shown) return;
        std::snprintf(line, sizeof line, format, value.c_str());
        text += line;
    };
    cell(t.wafers, "%8s ", wafer);
    cell(t.edges, "%8s ", edge);
    cell(t.scribes, "%11s ", scribe);
    cell(t.flats, "%9s ", flat);
    return text;
}

// "57.5", "32.5@90" where the flats' angles are shown.
std::string flatCell(const Layout& l)
{
    return millimetreText(l.keepoutUm) + (sidedFlats(l) ? "@" + std::to_string(angleOf(l.flatSide)) : "");
}

} // namespace

ResultHead sweepHead(const SweepTable& t)
{
    const SearchForms& forms = searchForms();
    const Layout& l = t.columns;
    ResultHead head;
    // The columns come from the table's own layout, here and in sweepItem, because the layouts of
    // single rows may differ and the heading has to fit all of them.
    head.csv = csvHeader(forms.sweepCsv, l);
    Lines lines = textLines(forms.sweepHeadText, l);
    // What varies from row to row has a column instead.
    std::erase_if(lines, [&](const auto& line) {
        // Lines are matched by their caption, so these strings have to agree with the captions in
        // sweepHeadText; a renamed caption would show the value both above the table and in its
        // column.
        return (t.wafers && line.first == "Wafer size") || (t.edges && line.first == "Edge loss") ||
               (t.scribes && line.first == "Scribe lane") || (t.flats && line.first == "Flat");
    });
    head.text = aligned(lines) + "\n";
    head.text += sweepWaferCells(t, "Wafer", "EdgeLoss", "Scribe", "Flat") + tableHead(forms.sweepRow, l);
    return head;
}

ResultItem sweepItem(const OptimizeReport& r, const SweepTable& t)
{
    const Layout& l = r.layout;
    const SearchForms& forms = searchForms();
    ResultItem item;
    item.csv = csvCells(forms.sweepCsv, r, t.columns);
    item.json = jsonObject(forms.json, r);
    // The scribe lanes share one cell as "80,100". A layout without a flat keep-out passes an
    // empty flat cell, which is still padded to full width so that later columns stay in place.
    item.text = sweepWaferCells(t, millimetreText(l.waferUm), millimetreText(l.edgeUm),
                                std::to_string(l.scribeXUm) + "," + std::to_string(l.scribeYUm),
                                l.keepout == Keepout::Flat ? flatCell(l) : "") +
                tableRow(forms.sweepRow, r, t.columns);
    return item;
}

// A closing text line for the sweep, set off from the table by a blank line; the CSV and JSON
// forms are left empty.
ResultItem sweepSummary(const OptimizeReport& r)
{
    const Layout& l = r.layout;
    std::string text = "\nBest: " + std::to_string(r.best) + " whole chips, wafer " + millimetreText(l.waferUm) +
                       " mm, edge loss " + millimetreText(l.edgeUm) + " mm";
    // One lane above zero is enough for both to be named; with two zeros the clause is dropped.
    if (l.scribeXUm || l.scribeYUm) text += ", scribe " + std::to_string(l.scribeXUm) + "," + std::to_string(l.scribeYUm) + " um";
    text += outlineClauses(l) + ", chip " + std::to_string(l.chipXUm) + " x " + std::to_string(l.chipYUm) + " um";
    if (!r.ratio.empty()) text += " (ratio " + r.ratio + ")";
    text += ", offset " + std::to_string(l.offsetXUm) + "," + std::to_string(l.offsetYUm) + " um\n";
    ResultItem item;
    item.text = text;
    return item;
}

namespace {

constexpr const char* kFieldCellsFormat = " %8s %8s %8s %8s\n";

// The text line's field columns, in place of its line end.
std::string withFieldCells(std::string line, const std::vector<std::string>& cells)
{
    // Needs a line that ends in a newline, which is removed and supplied again by the format, and
    // at least four cells. At normal width the tail takes 37 characters.
    char tail[80];
    std::snprintf(tail, sizeof tail, kFieldCellsFormat, cells[0].c_str(), cells[1].c_str(), cells[2].c_str(), cells[3].c_str());
    line.pop_back();
    return line + tail;
}

} // namespace

ResultHead dieHead(bool fields)
{
    ResultHead head;
    head.csv = dieCsvHeader(fields);
    char line[160];
    std::snprintf(line, sizeof line, kDieRowFormat, "Column", "Row", "Status", "CenterX", "CenterY", "Left", "Bottom",
                  "Right", "Top");
    head.text = "Positions in mm from the wafer centre, x to the right, y up\n\n" + std::string(line);
    // The field headings replace the line end, so the text is put together again with the longer
    // line.
    if (fields) {
        head.text = "Positions in mm from the wafer centre, x to the right, y up\n\n" +
                    withFieldCells(line, {"FieldCol", "FieldRow", "InCol", "InRow"});
    }
    return head;
}

ResultItem dieItem(const Die& d, Format format, const std::optional<ExposureField>& field)
{
    // Just the requested format is built for a die, and the other two stay empty. The caller must
    // therefore pass the format the stream writes.
    ResultItem item;
    switch (format) {
    case Format::Json:
    case Format::JsonLines: item.jsonObject = dieJsonObject(d, field); return item;
    case Format::Csv: item.csvRecord = dieCsvRecord(d, field); return item;
    case Format::Text: break;
    }
    const std::string column = std::to_string(d.column), row = std::to_string(d.row);
    const std::string cx = millimetresOfHalves(d.centreX()), cy = millimetresOfHalves(d.centreY()),
                      left = millimetresOfHalves(d.left), bottom = millimetresOfHalves(d.bottom),
                      right = millimetresOfHalves(d.right), top = millimetresOfHalves(d.top);
    char line[200];
    std::snprintf(line, sizeof line, kDieRowFormat, column.c_str(), row.c_str(), d.whole ? "whole" : "partial",
                  cx.c_str(), cy.c_str(), left.c_str(), bottom.c_str(), right.c_str(), top.c_str());
    // Without a field the row is complete, its newline included.
    if (!field) {
        item.text = line;
        return item;
    }
    // The die's column and row are split into the field it belongs to and its place inside that
    // field, in the order of the headings in dieHead.
    const FieldPlace p = fieldPlace(*field, d.column, d.row);
    item.text = withFieldCells(line, {std::to_string(p.fieldColumn), std::to_string(p.fieldRow),
                                      std::to_string(p.inFieldColumn), std::to_string(p.inFieldRow)});
    return item;
}

} // namespace vantle::cli
