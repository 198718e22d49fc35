#pragma once
// Every figure of a result named once: its caption in the text, its CSV
// column, its JSON key, and how each form shows it from the report's typed
// values. A form's list gives the order; a field leaves a form out where its
// formatter gives nothing.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QJsonObject>
#include <QJsonValue>

#include "planning/layout.h"
#include "planning/reports.h"

namespace vantle::cli {

template <typename R>
struct Field {
    std::string caption;  // of the text line
    std::string header;   // of the CSV column
    std::string key;      // in JSON
    std::function<std::optional<std::string>(const R&)> line = {};
    std::function<std::string(const R&)> cell = {};
    std::function<std::optional<QJsonValue>(const R&)> value = {};
    bool (*inCsv)(const planning::Layout&) = nullptr;  // a column only where this holds; always without
    std::string column = {};                 // its title in a table of rows
    int width = 0;
};

template <typename R>
using Fields = std::vector<Field<R>>;

// The window's log record stays as it is; planning inputs add their columns after it.
bool planningColumns(const planning::Layout& layout);
// Flats off the bottom or two of them: their angles are shown, and have CSV columns.
bool sidedFlats(const planning::Layout& layout);
// "57.5 mm", with " at 90" where the angles are shown.
std::string flatText(const planning::Layout& layout, const Flat& flat);

using Lines = std::vector<std::pair<std::string, std::string>>;

template <typename R>
Lines textLines(const Fields<R>& fields, const R& r)
{
    Lines lines;
    for (const Field<R>& f : fields)
        if (f.line)
            if (auto text = f.line(r)) lines.emplace_back(f.caption, std::move(*text));
    return lines;
}

template <typename R>
std::vector<std::string> csvCells(const Fields<R>& fields, const R& r, const planning::Layout& layout)
{
    std::vector<std::string> cells;
    for (const Field<R>& f : fields)
        if (f.cell && (!f.inCsv || f.inCsv(layout))) cells.push_back(f.cell(r));
    return cells;
}

template <typename R>
std::vector<std::string> csvHeader(const Fields<R>& fields, const planning::Layout& layout)
{
    std::vector<std::string> header;
    for (const Field<R>& f : fields)
        if (f.cell && (!f.inCsv || f.inCsv(layout))) header.push_back(f.header);
    return header;
}

template <typename R>
QJsonObject jsonObject(const Fields<R>& fields, const R& r)
{
    QJsonObject o;
    for (const Field<R>& f : fields)
        if (f.value)
            if (const auto v = f.value(r)) o[QString::fromStdString(f.key)] = *v;
    return o;
}

// A line of a table: each field's text right-aligned in its column.
template <typename R>
std::string tableLine(const Fields<R>& fields, const planning::Layout& layout, const std::function<std::string(const Field<R>&)>& text)
{
    std::string line;
    bool first = true;
    for (const Field<R>& f : fields) {
        if (f.inCsv && !f.inCsv(layout)) continue;
        const std::string t = text(f);
        line += (first ? "" : " ") + std::string(t.size() < size_t(f.width) ? size_t(f.width) - t.size() : 0, ' ') + t;
        first = false;
    }
    return line + "\n";
}

template <typename R>
std::string tableHead(const Fields<R>& fields, const planning::Layout& layout)
{
    return tableLine<R>(fields, layout, [](const Field<R>& f) { return f.column; });
}

// A row's cells as the CSV has them, an empty one as "-".
template <typename R>
std::string tableRow(const Fields<R>& fields, const R& r, const planning::Layout& layout)
{
    return tableLine<R>(fields, layout, [&](const Field<R>& f) {
        std::string cell = f.cell(r);
        return cell.empty() ? "-" : cell;
    });
}

// The forms of count's report.
struct CountForms {
    Fields<planning::CountReport> text, csv, json;
};
const CountForms& countForms();

// The forms of a search's report: optimize's, a line of the window's log
// after an Optimize, and the sweep's: its CSV columns, and its text, the
// inputs over a table of one row per chip size.
struct SearchForms {
    Fields<planning::OptimizeReport> text, csv, logCsv, json, sweepCsv, sweepRow;
    Fields<planning::Layout> sweepHeadText;
};
const SearchForms& searchForms();

// The columns of the placements table: the text's column heads, the CSV
// header, the JSON keys of each object of "placements".
const Fields<planning::PlacementCount>& placementFields();

} // namespace vantle::cli
