#include "cli/output.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <utility>

#include <QJsonDocument>

#include "calc/datalog.h"
#include "planning/dieyield.h"
#include "cli/lengths.h"
#include "cli/logrecord.h"

namespace vantle::cli {

namespace {

std::string decimalText(Extended v, int decimals)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*Lf", decimals, v);
    return text;
}

// Up to 9 decimals, without trailing zeros: as a decimal option was given.
std::string shortText(Extended v)
{
    std::string text = decimalText(v, 9);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
    return text;
}

std::string pair(int32_t x, int32_t y, const char* separator) { return std::to_string(x) + separator + std::to_string(y); }

using Lines = std::vector<std::pair<std::string, std::string>>;

std::string aligned(const Lines& lines)
{
    size_t width = 0;
    for (const auto& [caption, value] : lines) width = std::max(width, caption.size());
    std::string text;
    for (const auto& [caption, value] : lines) text += caption + std::string(width + 2 - caption.size(), ' ') + value + "\n";
    return text;
}

std::string chipSizeText(const Layout& l)
{
    std::string text = pair(l.chipXUm, l.chipYUm, " x ") + " um";
    if (l.scribeXUm || l.scribeYUm) text += " (pitch " + pair(l.pitchXUm(), l.pitchYUm(), " x ") + " um)";
    return text;
}

Lines inputLines(const Layout& l)
{
    Lines lines = {{"Wafer size", millimetreText(l.waferUm) + " mm"},
                   {"Edge loss", millimetreText(l.edgeUm) + " mm"},
                   {"Chip size", chipSizeText(l)},
                   {"Yield", std::to_string(l.yieldPercent) + " %"}};
    // The window's inputs keep their places; the planning inputs follow.
    if (l.scribeXUm || l.scribeYUm) lines.push_back({"Scribe lane", pair(l.scribeXUm, l.scribeYUm, ", ") + " um"});
    if (l.keepout == Keepout::Flat) lines.push_back({"Flat", millimetreText(l.keepoutUm) + " mm"});
    if (l.keepout == Keepout::Notch) lines.push_back({"Notch keep-out", millimetreText(l.keepoutUm) + " mm"});
    if (l.defects) {
        std::string model = yieldModelName(l.defects->model);
        if (l.defects->model == YieldModel::NegativeBinomial) model += ", cluster " + shortText(l.defects->cluster);
        lines.push_back({"Defect density", shortText(l.defects->defectsPerCm2) + " per cm2 (" + model + ")"});
    }
    if (l.waferCost) lines.push_back({"Wafer cost", decimalText(*l.waferCost, 2)});
    return lines;
}

QJsonObject inputJson(const Layout& l)
{
    QJsonObject o{{"waferSizeMm", l.waferUm / 100 / 10.0}, {"edgeLossMm", l.edgeUm / 1000.0},
                  {"chipSizeXUm", l.chipXUm},              {"chipSizeYUm", l.chipYUm},
                  {"yieldPercent", l.yieldPercent}};
    o["scribeXUm"] = l.scribeXUm;
    o["scribeYUm"] = l.scribeYUm;
    o["pitchXUm"] = l.pitchXUm();
    o["pitchYUm"] = l.pitchYUm();
    if (l.keepout == Keepout::Flat) o["flatMm"] = l.keepoutUm / 1000.0;
    if (l.keepout == Keepout::Notch) o["notchKeepoutMm"] = l.keepoutUm / 1000.0;
    if (l.defects) {
        o["defectDensityPerCm2"] = double(l.defects->defectsPerCm2);
        o["yieldModel"] = yieldModelName(l.defects->model);
        if (l.defects->model == YieldModel::NegativeBinomial) o["cluster"] = double(l.defects->cluster);
    }
    if (l.waferCost) o["waferCost"] = double(*l.waferCost);
    return o;
}

// The planning results after a count's own lines.
Lines planningLines(const Layout& l, const PlanningFigures& f)
{
    Lines lines = {{"Partial dies", std::to_string(f.partialDies)}, {"Dies across the edge", std::to_string(f.edgeDies)}};
    if (f.dieYield) {
        lines.push_back({"Die yield", decimalText(*f.dieYield * 100, 2) + " %"});
        lines.push_back({"Good dies", std::to_string(f.goodDies)});
    }
    if (l.waferCost) {
        lines.push_back({"Cost per die", f.costPerDie ? decimalText(*f.costPerDie, 4) : "-"});
        lines.push_back({"Cost per good die", f.costPerGoodDie ? decimalText(*f.costPerGoodDie, 4) : "-"});
    }
    return lines;
}

void addPlanningJson(QJsonObject& o, const PlanningFigures& f)
{
    o["partialDies"] = f.partialDies;
    o["edgeDies"] = f.edgeDies;
    o["goodDies"] = f.goodDies;
    if (f.dieYield) o["dieYieldPercent"] = double(*f.dieYield * 100);
    if (f.costPerDie) o["costPerDie"] = double(*f.costPerDie);
    if (f.costPerGoodDie) o["costPerGoodDie"] = double(*f.costPerGoodDie);
}

// The window's log record stays as it is; planning inputs add their columns after it.
bool planningColumns(const Layout& l)
{
    return !l.windowsGeometry() || l.defects || l.waferCost;
}

const std::vector<std::string> kPlanningHeader = {"ScribeX",     "ScribeY",       "PitchX",      "PitchY",
                                                  "Keepout",     "KeepoutLength", "PartialDies", "EdgeDies",
                                                  "DieYield",    "GoodDies",      "CostPerDie",  "CostPerGoodDie"};
const std::vector<std::string> kAlignedHeader = {"DieCentred", "StreetCentred"};

std::vector<std::string> planningCsv(const Layout& l, const PlanningFigures& f)
{
    const std::string kind = l.keepout == Keepout::Flat ? "flat" : l.keepout == Keepout::Notch ? "notch" : "";
    return {std::to_string(l.scribeXUm),
            std::to_string(l.scribeYUm),
            std::to_string(l.pitchXUm()),
            std::to_string(l.pitchYUm()),
            kind,
            kind.empty() ? "" : millimetreText(l.keepoutUm),
            std::to_string(f.partialDies),
            std::to_string(f.edgeDies),
            f.dieYield ? decimalText(*f.dieYield * 100, 4) : "",
            std::to_string(f.goodDies),
            f.costPerDie ? decimalText(*f.costPerDie, 6) : "",
            f.costPerGoodDie ? decimalText(*f.costPerGoodDie, 6) : ""};
}

void addPlanningCsv(std::vector<std::string>& csv, const Layout& l, const PlanningFigures& f)
{
    if (!planningColumns(l)) return;
    const std::vector<std::string> more = planningCsv(l, f);
    csv.insert(csv.end(), more.begin(), more.end());
}

// The planning columns of a search's record, with what the two alignments give.
void addSearchPlanningCsv(std::vector<std::string>& csv, const OptimizeReport& r)
{
    if (!planningColumns(r.layout)) return;
    addPlanningCsv(csv, r.layout, r.planning);
    csv.insert(csv.end(), {std::to_string(r.dieAligned.wholeDies), std::to_string(r.streetAligned.wholeDies)});
}

void addSearchPlanningHeader(std::vector<std::string>& header, const Layout& l)
{
    if (!planningColumns(l)) return;
    header.insert(header.end(), kPlanningHeader.begin(), kPlanningHeader.end());
    header.insert(header.end(), kAlignedHeader.begin(), kAlignedHeader.end());
}

std::string compact(const QJsonObject& o) { return QJsonDocument(o).toJson(QJsonDocument::Compact).toStdString(); }

QJsonObject optimizeJson(const OptimizeReport& r)
{
    QJsonObject o = inputJson(r.layout);
    if (!r.ratio.empty()) o["ratio"] = QString::fromStdString(r.ratio);
    o["stepXUm"] = r.layout.stepXUm;
    o["stepYUm"] = r.layout.stepYUm;
    o["bestWholeChips"] = r.best;
    o["numberOfChips"] = std::stoi(r.numberOfChips);
    o["bestOffsetXUm"] = r.layout.offsetXUm;
    o["bestOffsetYUm"] = r.layout.offsetYUm;
    o["candidates"] = r.candidates;
    o["candidatesAtBest"] = r.candidatesAtBest;
    o["marginMinusXUm"] = r.margins.minusXUm;
    o["marginPlusXUm"] = r.margins.plusXUm;
    o["marginMinusYUm"] = r.margins.minusYUm;
    o["marginPlusYUm"] = r.margins.plusYUm;
    o["effectiveWaferSizeMm"] = std::stod(r.effectiveWaferSize);
    o["effectiveWaferAreaMm2"] = std::stoi(r.effectiveWaferArea);
    addPlanningJson(o, r.planning);
    o["dieCentredWholeDies"] = r.dieAligned.wholeDies;
    o["dieCentredOffsetXUm"] = r.dieAligned.offsetXUm;
    o["dieCentredOffsetYUm"] = r.dieAligned.offsetYUm;
    o["streetCentredWholeDies"] = r.streetAligned.wholeDies;
    o["streetCentredOffsetXUm"] = r.streetAligned.offsetXUm;
    o["streetCentredOffsetYUm"] = r.streetAligned.offsetYUm;
    return o;
}

std::string alignedText(const AlignedCount& a)
{
    return std::to_string(a.wholeDies) + " at " + pair(a.offsetXUm, a.offsetYUm, ", ") + " um";
}

// The window's log record is one field list joined as it is.
std::vector<std::string> oneField(std::string record) { return {std::move(record)}; }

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

// Half micrometres as millimetres, exactly: "-12.500", "3.0005"; three
// decimals unless the half micrometre needs a fourth. By hand, as millions
// of them may be written.
std::string millimetresOfHalves(int64_t halves)
{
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
    if (fraction % 10) *end++ = char('0' + fraction % 10);
    return std::string(text, end);
}

constexpr const char* kDieRowFormat = "%7s %7s  %-7s %11s %11s %11s %11s %11s %11s\n";

constexpr const char* kSweepRowFormat = "%8s %9s %9s %10s %8s %8s %8s %10s\n";
// The window's columns, then the dies at the rim, the good dies and the two alignments.
constexpr const char* kPlanningSweepRowFormat = "%8s %9s %9s %10s %8s %8s %8s %10s %8s %8s %10s %10s %10s\n";

} // namespace

ResultStream::ResultStream(OutputFile& out, const OutputStyle& style, bool list, const ResultHead& head)
    : out_(out), style_(style), list_(list), lineEnd_(style.crlf || out.endsInCrLf() ? "\r\n" : "\n")
{
    switch (style_.format) {
    case Format::Csv:
        if (style_.header) out_.write(joined(head.csv) + lineEnd_);
        break;
    case Format::Json:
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
        pending_ += (item.csvRecord.empty() ? joined(item.csv) : item.csvRecord) + lineEnd_;
        break;
    case Format::Json:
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
    if (!batch_ || pending_.size() >= kBlock) {
        out_.write(pending_);
        pending_.clear();
    }
}

void ResultStream::finish()
{
    if (style_.format == Format::Json && list_) pending_ += items_ ? "\n]\n" : "]\n";
    if (!pending_.empty()) out_.write(pending_);
    pending_.clear();
    out_.commit();
}

ResultHead logHead(const Layout& l)
{
    ResultHead head{oneField(kDataLogHeader), ""};
    if (planningColumns(l)) head.csv.insert(head.csv.end(), kPlanningHeader.begin(), kPlanningHeader.end());
    return head;
}

ResultHead optimizeHead(const Layout& l, bool logLine)
{
    if (logLine) return logHead(l);
    ResultHead head{{kDataLogHeader, "CandidatesAtBest", "MarginMinusX", "MarginPlusX", "MarginMinusY", "MarginPlusY"}, ""};
    addSearchPlanningHeader(head.csv, l);
    return head;
}

ResultItem countItem(const CountReport& r)
{
    const Layout& l = r.layout;
    ResultItem item;
    item.csv = oneField(logRecord(l, r.numberOfChips, ""));
    addPlanningCsv(item.csv, l, r.planning);
    QJsonObject o = inputJson(l);
    o["offsetXUm"] = l.offsetXUm;
    o["offsetYUm"] = l.offsetYUm;
    o["wholeChips"] = r.wholeChips;
    o["numberOfChips"] = std::stoi(r.numberOfChips);
    o["effectiveWaferSizeMm"] = std::stod(r.effectiveWaferSize);
    o["effectiveWaferAreaMm2"] = std::stoi(r.effectiveWaferArea);
    o["offsetFromCenterXUm"] = r.centerX;
    o["offsetFromCenterYUm"] = r.centerY;
    o["columns"] = r.columns;
    o["rows"] = r.rows;
    addPlanningJson(o, r.planning);
    item.json = o;
    Lines lines = inputLines(l);
    lines.insert(lines.begin() + 3, {"Offset", pair(l.offsetXUm, l.offsetYUm, ", ") + " um"});
    lines.insert(lines.end(), {{"Whole chips", std::to_string(r.wholeChips)},
                               {"Number of chips", r.numberOfChips},
                               {"Effective wafer size", r.effectiveWaferSize + " mm"},
                               {"Effective wafer area", r.effectiveWaferArea + " mm2"},
                               {"Offset from center", "(" + pair(r.centerX, r.centerY, ",") + ") um"},
                               {"Columns x rows", pair(r.columns, r.rows, " x ")}});
    const Lines more = planningLines(l, r.planning);
    lines.insert(lines.end(), more.begin(), more.end());
    item.text = aligned(lines);
    return item;
}

ResultItem optimizeItem(const OptimizeReport& r, double s, bool logLine)
{
    const Layout& l = r.layout;
    ResultItem item;
    // The window's log after an Optimize: the offsets are the best one, and
    // only the optimised result is filled in. The plateau follows in columns
    // of its own, unless the record is to be a line of the window's log.
    const OffsetMargins& m = r.margins;
    item.csv = {logRecord(l, "", r.numberOfChips)};
    if (!logLine)
        item.csv.insert(item.csv.end(), {std::to_string(r.candidatesAtBest), std::to_string(m.minusXUm),
                                         std::to_string(m.plusXUm), std::to_string(m.minusYUm),
                                         std::to_string(m.plusYUm)});
    if (logLine) addPlanningCsv(item.csv, l, r.planning);
    else addSearchPlanningCsv(item.csv, r);
    item.json = optimizeJson(r);
    item.json["seconds"] = s;
    Lines lines = inputLines(l);
    lines.insert(lines.begin() + 3, {"Steps", pair(l.stepXUm, l.stepYUm, ", ") + " um"});
    lines.insert(lines.end(), {{"Best whole chips", std::to_string(r.best)},
                               {"Number of chips", r.numberOfChips},
                               {"Best offset", pair(l.offsetXUm, l.offsetYUm, ", ") + " um"},
                               {"Candidates", std::to_string(r.candidates)},
                               {"Candidates at best", std::to_string(r.candidatesAtBest)},
                               {"Margin", "-X " + std::to_string(m.minusXUm) + ", +X " + std::to_string(m.plusXUm) +
                                              ", -Y " + std::to_string(m.minusYUm) + ", +Y " +
                                              std::to_string(m.plusYUm) + " um"},
                               {"Effective wafer size", r.effectiveWaferSize + " mm"},
                               {"Effective wafer area", r.effectiveWaferArea + " mm2"}});
    const Lines more = planningLines(l, r.planning);
    lines.insert(lines.end(), more.begin(), more.end());
    lines.insert(lines.end(), {{"Die-centred", alignedText(r.dieAligned)},
                               {"Street-centred", alignedText(r.streetAligned)},
                               {"Time", seconds(s)}});
    item.text = aligned(lines);
    return item;
}

ResultHead sweepHead(const Layout& l)
{
    ResultHead head;
    head.csv = {"WaferSize",        "Edgeloss",     "Yield",       "Ratio",        "ChipSizeX",
                "ChipSizeY",        "StepX",        "StepY",       "Candidates",   "BestOffsetX",
                "BestOffsetY",      "WholeChips",   "Numberofchips", "CandidatesAtBest", "MarginMinusX",
                "MarginPlusX",      "MarginMinusY", "MarginPlusY"};
    const bool planning = planningColumns(l);
    addSearchPlanningHeader(head.csv, l);
    Lines lines = inputLines(l);
    lines.erase(std::remove_if(lines.begin(), lines.end(), [](const auto& line) { return line.first == "Chip size"; }),
                lines.end());
    lines.insert(lines.begin() + 2, {"Steps", pair(l.stepXUm, l.stepYUm, ", ") + " um"});
    head.text = aligned(lines) + "\n";
    char line[200];
    std::snprintf(line, sizeof line, planning ? kPlanningSweepRowFormat : kSweepRowFormat, "Ratio", "ChipX", "ChipY",
                  "Best", "Shown", "OffsetX", "OffsetY", "Candidates", "Partial", "Edge", "Good", "DieCtr", "StreetCtr");
    head.text += line;
    return head;
}

ResultItem sweepItem(const OptimizeReport& r)
{
    const Layout& l = r.layout;
    ResultItem item;
    item.csv = {millimetreText(l.waferUm),     millimetreText(l.edgeUm),      std::to_string(l.yieldPercent),
                r.ratio,                       std::to_string(l.chipXUm),     std::to_string(l.chipYUm),
                std::to_string(l.stepXUm),     std::to_string(l.stepYUm),     std::to_string(r.candidates),
                std::to_string(l.offsetXUm),   std::to_string(l.offsetYUm),   std::to_string(r.best),
                r.numberOfChips,               std::to_string(r.candidatesAtBest),
                std::to_string(r.margins.minusXUm), std::to_string(r.margins.plusXUm),
                std::to_string(r.margins.minusYUm), std::to_string(r.margins.plusYUm)};
    const bool planning = planningColumns(l);
    addSearchPlanningCsv(item.csv, r);
    item.json = optimizeJson(r);
    char line[200];
    std::snprintf(line, sizeof line, planning ? kPlanningSweepRowFormat : kSweepRowFormat, r.ratio.empty() ? "-" : r.ratio.c_str(),
                  std::to_string(l.chipXUm).c_str(), std::to_string(l.chipYUm).c_str(), std::to_string(r.best).c_str(),
                  r.numberOfChips.c_str(), std::to_string(l.offsetXUm).c_str(), std::to_string(l.offsetYUm).c_str(),
                  std::to_string(r.candidates).c_str(), std::to_string(r.planning.partialDies).c_str(),
                  std::to_string(r.planning.edgeDies).c_str(), std::to_string(r.planning.goodDies).c_str(),
                  std::to_string(r.dieAligned.wholeDies).c_str(), std::to_string(r.streetAligned.wholeDies).c_str());
    item.text = line;
    return item;
}

ResultHead dieHead()
{
    ResultHead head;
    head.csv = {"Column", "Row", "Status", "CenterX", "CenterY", "Left", "Bottom", "Right", "Top"};
    char line[160];
    std::snprintf(line, sizeof line, kDieRowFormat, "Column", "Row", "Status", "CenterX", "CenterY", "Left", "Bottom",
                  "Right", "Top");
    head.text = "Positions in mm from the wafer centre, x to the right, y up\n\n" + std::string(line);
    return head;
}

ResultItem dieItem(const Die& d, Format format)
{
    const char* status = d.whole ? "whole" : "partial";
    const std::string column = std::to_string(d.column), row = std::to_string(d.row);
    const std::string cx = millimetresOfHalves(d.centreX()), cy = millimetresOfHalves(d.centreY()),
                      left = millimetresOfHalves(d.left), bottom = millimetresOfHalves(d.bottom),
                      right = millimetresOfHalves(d.right), top = millimetresOfHalves(d.top);
    ResultItem item;
    switch (format) {
    case Format::Json:
    case Format::JsonLines:
        // Written by hand: millions of dies, and every value a plain number.
        item.jsonObject = "{\"column\":" + column + ",\"row\":" + row + ",\"status\":\"" + status +
                          "\",\"centerXMm\":" + cx + ",\"centerYMm\":" + cy + ",\"leftMm\":" + left +
                          ",\"bottomMm\":" + bottom + ",\"rightMm\":" + right + ",\"topMm\":" + top + "}";
        return item;
    case Format::Csv:
        item.csvRecord = column + "," + row + "," + status + "," + cx + "," + cy + "," + left + "," + bottom + "," +
                         right + "," + top;
        return item;
    case Format::Text:
        break;
    }
    char line[200];
    std::snprintf(line, sizeof line, kDieRowFormat, column.c_str(), row.c_str(), status, cx.c_str(), cy.c_str(),
                  left.c_str(), bottom.c_str(), right.c_str(), top.c_str());
    item.text = line;
    return item;
}

} // namespace vantle::cli
