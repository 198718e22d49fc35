#include "cli/output.h"

#include <cstdio>
#include <utility>

#include <QJsonDocument>
#include <QJsonObject>

#include "calc/datalog.h"
#include "calc/derivedvalues.h"
#include "cli/logrecord.h"

namespace vantle::cli {

namespace {

constexpr const char* kLineEnd = "\r\n";  // as the window writes its log

std::string csv(const std::string& record, const OutputStyle& style)
{
    return (style.header ? kDataLogHeader + kLineEnd : "") + record + kLineEnd;
}

std::string millimetres(int32_t um)
{
    const std::string whole = std::to_string(um / 1000);
    const int32_t tenths = um % 1000 / 100;
    return tenths ? whole + "." + std::to_string(tenths) : whole;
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

Lines inputLines(const Layout& l)
{
    return {{"Wafer size", millimetres(l.waferUm) + " mm"},
            {"Edge loss", std::to_string(l.edgeMm) + " mm"},
            {"Chip size", pair(l.chipXUm, l.chipYUm, " x ") + " um"},
            {"Yield", std::to_string(l.yieldPercent) + " %"}};
}

QJsonObject inputJson(const Layout& l)
{
    return {{"waferSizeMm", l.waferUm / 100 / 10.0}, {"edgeLossMm", l.edgeMm},
            {"chipSizeXUm", l.chipXUm},              {"chipSizeYUm", l.chipYUm},
            {"yieldPercent", l.yieldPercent}};
}

std::string jsonLine(const QJsonObject& o) { return QJsonDocument(o).toJson(QJsonDocument::Compact).toStdString() + "\n"; }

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
    o["effectiveWaferSizeMm"] = std::stoi(r.effectiveWaferSize);
    o["effectiveWaferAreaMm2"] = std::stoi(r.effectiveWaferArea);
    return o;
}

// The window's log after an Optimize: the offsets are the best one, and only
// the optimised result is filled in.
std::string optimizeRecord(const OptimizeReport& r) { return logRecord(r.layout, "", r.numberOfChips); }

std::string seconds(double s)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.3f s", s);
    return text;
}

} // namespace

std::string countOutput(const CountReport& r, const OutputStyle& style)
{
    const Layout& l = r.layout;
    switch (style.format) {
    case Format::Csv:
        return csv(logRecord(l, r.numberOfChips, ""), style);
    case Format::Json: {
        QJsonObject o = inputJson(l);
        o["offsetXUm"] = l.offsetXUm;
        o["offsetYUm"] = l.offsetYUm;
        o["wholeChips"] = r.wholeChips;
        o["numberOfChips"] = std::stoi(r.numberOfChips);
        o["effectiveWaferSizeMm"] = std::stoi(r.effectiveWaferSize);
        o["effectiveWaferAreaMm2"] = std::stoi(r.effectiveWaferArea);
        o["offsetFromCenterXUm"] = r.centerX;
        o["offsetFromCenterYUm"] = r.centerY;
        o["columns"] = r.columns;
        o["rows"] = r.rows;
        return jsonLine(o);
    }
    case Format::Text:
        break;
    }
    Lines lines = inputLines(l);
    lines.insert(lines.begin() + 3, {"Offset", pair(l.offsetXUm, l.offsetYUm, ", ") + " um"});
    lines.insert(lines.end(), {{"Whole chips", std::to_string(r.wholeChips)},
                               {"Number of chips", r.numberOfChips},
                               {"Effective wafer size", r.effectiveWaferSize + " mm"},
                               {"Effective wafer area", r.effectiveWaferArea + " mm2"},
                               {"Offset from center", centreOffsetText(l.waferUm, l.chipXUm, l.chipYUm, l.offsetXUm, l.offsetYUm) + " um"},
                               {"Columns x rows", pair(r.columns, r.rows, " x ")}});
    return aligned(lines);
}

std::string optimizeOutput(const OptimizeReport& r, double s, const OutputStyle& style)
{
    const Layout& l = r.layout;
    switch (style.format) {
    case Format::Csv:
        return csv(optimizeRecord(r), style);
    case Format::Json: {
        QJsonObject o = optimizeJson(r);
        o["seconds"] = s;
        return jsonLine(o);
    }
    case Format::Text:
        break;
    }
    Lines lines = inputLines(l);
    lines.insert(lines.begin() + 3, {"Steps", pair(l.stepXUm, l.stepYUm, ", ") + " um"});
    lines.insert(lines.end(), {{"Best whole chips", std::to_string(r.best)},
                               {"Number of chips", r.numberOfChips},
                               {"Best offset", pair(l.offsetXUm, l.offsetYUm, ", ") + " um"},
                               {"Candidates", std::to_string(r.candidates)},
                               {"Effective wafer size", r.effectiveWaferSize + " mm"},
                               {"Effective wafer area", r.effectiveWaferArea + " mm2"},
                               {"Time", seconds(s)}});
    return aligned(lines);
}

std::string sweepOutput(const std::vector<OptimizeReport>& rows, const OutputStyle& style)
{
    std::string out;
    switch (style.format) {
    case Format::Csv:
        if (style.header) out = kDataLogHeader + kLineEnd;
        for (const OptimizeReport& r : rows) out += optimizeRecord(r) + kLineEnd;
        return out;
    case Format::Json:
        for (const OptimizeReport& r : rows) out += jsonLine(optimizeJson(r));
        return out;
    case Format::Text:
        break;
    }
    if (!rows.empty()) {
        const Layout& l = rows.front().layout;
        out = aligned({{"Wafer size", millimetres(l.waferUm) + " mm"},
                       {"Edge loss", std::to_string(l.edgeMm) + " mm"},
                       {"Steps", pair(l.stepXUm, l.stepYUm, ", ") + " um"},
                       {"Yield", std::to_string(l.yieldPercent) + " %"}}) +
              "\n";
    }
    char line[160];
    std::snprintf(line, sizeof line, "%8s %9s %9s %10s %8s %8s %8s %10s\n", "Ratio", "ChipX", "ChipY", "Best",
                  "Shown", "OffsetX", "OffsetY", "Candidates");
    out += line;
    for (const OptimizeReport& r : rows) {
        const Layout& l = r.layout;
        std::snprintf(line, sizeof line, "%8s %9d %9d %10d %8s %8d %8d %10d\n", r.ratio.empty() ? "-" : r.ratio.c_str(),
                      l.chipXUm, l.chipYUm, r.best, r.numberOfChips.c_str(), l.offsetXUm, l.offsetYUm, r.candidates);
        out += line;
    }
    return out;
}

} // namespace vantle::cli
