#pragma once
// The results as aligned text, CSV, one JSON document or JSON lines, written
// as they arrive: each result goes out as soon as it is known.
#include <optional>
#include <string>
#include <vector>

#include <QJsonObject>

#include "cli/outputfile.h"
#include "planning/dielist.h"
#include "planning/layout.h"
#include "planning/reports.h"

namespace vantle::cli {

enum class Format { Text, Csv, Json, JsonLines };

struct OutputStyle {
    Format format = Format::Text;
    bool header = false;  // CSV: the header line first
    bool crlf = false;    // CSV: CR LF line ends, as the window's log has them
};

// One result in every form.
struct ResultItem {
    std::vector<std::string> csv;  // the fields of its record
    QJsonObject json;
    std::string text;  // whole lines
    // Ready-made forms, for items too many to build as above.
    std::string csvRecord, jsonObject;
};

// The head of a list: the CSV header's fields, the text above the rows.
struct ResultHead {
    std::vector<std::string> csv;
    std::string text;
};

class ResultStream {
public:
    // A list is one JSON array; otherwise the stream takes exactly one item.
    ResultStream(OutputFile& out, const OutputStyle& style, bool list, const ResultHead& head);
    void add(const ResultItem& item);
    // Many small items: written in blocks instead of one by one.
    void batch() { batch_ = true; }
    // Ends the document and lets the file replace the old one.
    void finish();
    const OutputStyle& style() const { return style_; }

private:
    OutputFile& out_;
    OutputStyle style_;
    bool list_;
    std::string lineEnd_;
    size_t items_ = 0;
    bool batch_ = false;
    std::string pending_;
};

ResultItem countItem(const planning::CountReport& report);
// A log line (CR LF records, the window's log exactly) leaves the plateau's CSV columns out.
ResultItem optimizeItem(const planning::OptimizeReport& report, double seconds, bool logLine = false);
// The window's log header, for count; planning inputs in use add their columns.
ResultHead logHead(const planning::Layout& layout);
ResultHead optimizeHead(const planning::Layout& layout, bool logLine = false);  // the same, then the plateau's columns
// The placements of a search as CSV rows, one a placement.
ResultHead placementHead();
std::vector<ResultItem> placementItems(const planning::OptimizeReport& report);
// The columns of a sweep's rows: those of one layout's planning inputs, and
// in the text the wafer, edge loss and scribe lane where they vary.
struct SweepTable {
    planning::Layout columns;
    bool wafers = false, edges = false, scribes = false;
    bool flats = false;  // the flat's length varies: the standard one of each wafer
};
ResultItem sweepItem(const planning::OptimizeReport& report, const SweepTable& table);
ResultHead sweepHead(const SweepTable& table);
// The text's closing line: the row with the most whole chips, the first of equals.
ResultItem sweepSummary(const planning::OptimizeReport& best);
// Only the form of `format` is filled in.
// With a field, each die's field and its place in it follow.
ResultItem dieItem(const planning::Die& die, Format format, const std::optional<planning::ExposureField>& field = std::nullopt);
ResultHead dieHead(bool fields = false);

} // namespace vantle::cli
