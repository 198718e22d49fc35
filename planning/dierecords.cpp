/*
 * Writes dies as CSV or JSON text. dieTexts formats the values for both, the record functions put
 * them in order, and the list functions append a record for each die forEachDie visits, so a whole
 * list is built in memory as one string. The CSV header and record must keep the same column
 * order, as only the position links them.
 */
#include "planning/dierecords.h"

#include <charconv>

#include "planning/fields.h"

namespace vantle::planning {

namespace {

struct DieTexts {
    std::string column, row, status, cx, cy, left, bottom, right, top;
    std::vector<std::string> place;  // with a field
};

DieTexts dieTexts(const Die& d, const std::optional<ExposureField>& field)
{
    // An excluded die has whole false and so reads partial here.
    DieTexts t{std::to_string(d.column), std::to_string(d.row), d.whole ? "whole" : "partial",
               millimetresOfHalves(d.centreX()), millimetresOfHalves(d.centreY()), millimetresOfHalves(d.left),
               millimetresOfHalves(d.bottom), millimetresOfHalves(d.right), millimetresOfHalves(d.top), {}};
    if (field) {
        const FieldPlace p = fieldPlace(*field, d.column, d.row);
        t.place = {std::to_string(p.fieldColumn), std::to_string(p.fieldRow), std::to_string(p.inFieldColumn),
                   std::to_string(p.inFieldRow)};
    }
    return t;
}

} // namespace

// By hand, as millions of them may be written.
std::string millimetresOfHalves(int64_t halves)
{
    // A half micrometre is five tenths of a micrometre, so integers carry the value without
    // rounding: -25000 halves become 125000 tenths, which is 12 whole millimetres and 5000 over,
    // written -12.500. The sign is written apart, as a value like -0.500 has a whole part of 0
    // that could not carry it.
    const uint64_t tenthsOfUm = uint64_t(halves < 0 ? -halves : halves) * 5;
    char text[32];
    char* end = text;
    if (halves < 0) *end++ = '-';
    end = std::to_chars(end, text + sizeof text, tenthsOfUm / 10000).ptr;
    const auto fraction = unsigned(tenthsOfUm % 10000);
    *end++ = '.';
    *end++ = char('0' + fraction / 1000);
    *end++ = char('0' + fraction / 100 % 10);
    *end++ = char('0' + fraction / 10 % 10);
    // The tenths are a multiple of five, so this digit is 5 or left out: 6001 halves give 30005
    // and 3.0005.
    if (fraction % 10) *end++ = char('0' + fraction % 10);
    return std::string(text, end);
}

std::vector<std::string> dieCsvHeader(bool fields)
{
    std::vector<std::string> head = {"Column", "Row", "Status", "CenterX", "CenterY", "Left", "Bottom", "Right", "Top"};
    if (fields) head.insert(head.end(), {"FieldColumn", "FieldRow", "InFieldColumn", "InFieldRow"});
    return head;
}

std::string dieCsvRecord(const Die& d, const std::optional<ExposureField>& field)
{
    const DieTexts t = dieTexts(d, field);
    std::string record = t.column + "," + t.row + "," + t.status + "," + t.cx + "," + t.cy + "," + t.left + "," +
                         t.bottom + "," + t.right + "," + t.top;
    for (const std::string& p : t.place) record += "," + p;
    return record;
}

// Written by hand: millions of dies, and every value a plain number.
std::string dieJsonObject(const Die& d, const std::optional<ExposureField>& field)
{
    const DieTexts t = dieTexts(d, field);
    std::string object = "{\"column\":" + t.column + ",\"row\":" + t.row + ",\"status\":\"" + t.status +
                         "\",\"centerXMm\":" + t.cx + ",\"centerYMm\":" + t.cy + ",\"leftMm\":" + t.left +
                         ",\"bottomMm\":" + t.bottom + ",\"rightMm\":" + t.right + ",\"topMm\":" + t.top;
    // The four places are filled exactly when a field is given, so the same test must guard the
    // indexing.
    if (field)
        object += ",\"fieldColumn\":" + t.place[0] + ",\"fieldRow\":" + t.place[1] + ",\"inFieldColumn\":" + t.place[2] +
                  ",\"inFieldRow\":" + t.place[3];
    return object + "}";
}

std::string dieListCsv(const Layout& layout)
{
    std::string text;
    for (const std::string& name : dieCsvHeader(layout.field.has_value())) text += (text.empty() ? "" : ",") + name;
    text += "\n";
    forEachDie(layout, [&](const Die& d) { text += dieCsvRecord(d, layout.field) + "\n"; });
    return text;
}

std::string dieListJson(const Layout& layout)
{
    std::string text = "[";
    // Text beyond the opening bracket means a record is there and a comma is due; the same test
    // below closes an empty list as [].
    forEachDie(layout, [&](const Die& d) { text += (text.size() > 1 ? ",\n" : "\n") + dieJsonObject(d, layout.field); });
    return text + (text.size() > 1 ? "\n]\n" : "]\n");
}

} // namespace vantle::planning
