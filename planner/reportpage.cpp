/*
 * Gathers the report's texts first and paints them afterwards, so that painting needs nothing but
 * a ReportContent. All positions and font sizes are in hundredths of the page's width, vertical
 * ones too, which keeps the proportions at any resolution. The blocks are placed by flow:
 * paintRows returns its bottom, and the next block starts from there. reportPdf runs the same
 * painting into a PDF held in memory.
 */
#include "planner/reportpage.h"

#include <algorithm>

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>

#include "planner/searchtexts.h"
#include "plotdraw/mapcolours.h"
#include "plotdraw/mapraster.h"
#include "plotdraw/maptext.h"

namespace vantle::planner {

namespace {

QString q(const std::string& text) { return QString::fromStdString(text); }

// A hundredth of the page's width: every length of the page is in it.
struct Page {
    QPainter& painter;
    QRect area;
    double unit() const { return area.width() / 100.0; }
    int at(double units) const { return int(units * unit()); }
    void font(double units, bool bold = false)
    {
        QFont f(kMapFontFamily);
        // Sized in pixels, so that text scales with the page and not with the device's resolution;
        // at least 1, because Qt refuses a pixel size of zero.
        f.setPixelSize(std::max(1, at(units)));
        f.setBold(bold);
        // No ligatures: a PDF's text is searched and copied letter by letter.
        f.setStyleStrategy(QFont::PreferNoShaping);
        painter.setFont(f);
    }
};

// In page units: the font's size and the distance from one row to the next.
constexpr double kText = 1.5, kLine = 2.3;

// A heading and caption-value rows from `top`, in the columns from `left` of `width` units; returns the bottom.
double paintRows(Page& page, double left, double width, double top, const QString& heading,
                 const std::vector<ResultRow>& rows)
{
    page.font(kText * 1.2, true);
    page.painter.drawText(QRect(page.at(left), page.at(top), page.at(width), page.at(kLine * 1.2)),
                          Qt::AlignLeft | Qt::AlignVCenter, heading);
    top += kLine * 1.4;
    page.font(kText);
    int captions = 0;
    // Measured in the font set just above; the values then line up two units right of the widest
    // caption.
    for (const ResultRow& r : rows) captions = std::max(captions, page.painter.fontMetrics().horizontalAdvance(q(r.caption)));
    for (const ResultRow& r : rows) {
        const QRect line(page.at(left), page.at(top), page.at(width), page.at(kLine));
        page.painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, q(r.caption));
        page.painter.drawText(line.adjusted(captions + page.at(2), 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, q(r.text));
        top += kLine;
    }
    return top;
}

// Needs at least two columns, as their number less one is the divisor. With six columns each of
// the first five is 76 / 5 = 15.2 units wide, and the last runs from 76 to 100. Returns the
// table's bottom.
double paintTable(Page& page, double top, const std::vector<std::string>& columns,
                  const std::vector<std::vector<std::string>>& rows)
{
    // The first column left-aligned, the numbers right-aligned; the last takes what the others leave.
    const double width = 76.0 / double(columns.size() - 1);
    const auto line = [&](const std::vector<std::string>& cells, bool bold) {
        page.font(kText, bold);
        for (size_t c = 0; c < cells.size(); ++c) {
            const double left = c * width, right = c + 1 == cells.size() ? 100 : left + width;
            // One unit less than the column's width, so that a right-aligned number does not touch
            // the next column.
            page.painter.drawText(QRect(page.at(left), page.at(top), page.at(right - left - 1), page.at(kLine)),
                                  (c == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter, q(cells[c]));
        }
        top += kLine;
    };
    line(columns, true);
    // The heading line has already moved top on, so the rule falls between the headings and the
    // first row.
    page.painter.drawLine(page.area.left(), page.at(top), page.area.right(), page.at(top));
    for (const auto& row : rows) line(row, false);
    return top;
}

} // namespace

ReportContent reportContent(const PlannerInputs& inputs, const PlannerReport& report,
                            const planning::OptimizeReport* search)
{
    // The values follow the order of ReportContent's fields. Without a search both the search rows
    // and the placements stay empty; paintReport tells the case by the placements.
    ReportContent c{report.count.layout, inputRows(inputs), resultRows(report), {}, placementColumns(), {}};
    if (search) {
        c.search = searchRows(*search);
        c.placements = placementRows(*search);
    }
    return c;
}

void paintReport(QPainter& painter, const QRect& area, const ReportContent& c)
{
    // Pairs with the restore at the end: the caller's transformation, pen and font come back
    // unchanged.
    painter.save();
    painter.translate(area.topLeft());
    Page page{painter, QRect(QPoint(0, 0), area.size())};
    painter.setPen(Qt::black);
    page.font(kText * 1.8, true);
    painter.drawText(QRect(0, 0, page.at(100), page.at(4)), Qt::AlignLeft | Qt::AlignVCenter,
                     QObject::tr("Vantle die-per-wafer plan"));
    const double mapTop = 6, mapSide = 54;
    // The map is rendered near the size it is shown at; where the limits change that size,
    // drawImage scales it.
    const int pixels = std::clamp(page.at(mapSide), kMinimumMapSize, kMaximumMapSize);
    const QImage map = withTextBand(drawMap(c.layout, pixels),
                                    layoutTextBand(pixels, mapLegend(c.layout.keepout != Keepout::None || c.layout.notch, c.layout.field.has_value()), ""));
    const QSizeF shown = QSizeF(map.size()).scaled(page.at(mapSide), page.at(mapSide) * 1.3, Qt::KeepAspectRatio);
    painter.drawImage(QRectF(QPointF(0, page.at(mapTop)), shown), map);
    const double right = mapSide + 3, rightWidth = 100 - right;
    const double inputsEnd = paintRows(page, right, rightWidth, mapTop, QObject::tr("Inputs"), c.inputs);
    const double resultsEnd = paintRows(page, right, rightWidth, inputsEnd + 2, QObject::tr("Results"), c.results);
    // Continues below the longer of the two columns. The map's height is in pixels and is divided
    // back into units: 1200 pixels at 20 pixels a unit are 60 units, so the map ends at 66 and the
    // next block starts at 69 or lower.
    double top = std::max(resultsEnd, mapTop + shown.height() / page.unit()) + 3;
    if (c.placements.empty()) {
        page.font(kText);
        painter.drawText(QRect(0, page.at(top), page.at(100), page.at(kLine)), Qt::AlignLeft | Qt::AlignVCenter,
                         QObject::tr("Best offset: no search of these inputs"));
    } else {
        top = paintRows(page, 0, 100, top, QObject::tr("Best offset"), c.search) + 1.5;
        paintTable(page, top, c.placementColumns, c.placements);
    }
    painter.restore();
}

std::string reportPdf(const ReportContent& content)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner block ends the painter and then the writer before the buffer is read; the PDF
        // is complete only after that.
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
        // Must come before the painter starts and before the page is measured in pixels. The 180
        // mm between the margins are about 2126 pixels at 300 dpi, so a page unit is about 21
        // pixels.
        writer.setResolution(300);
        writer.setTitle(QObject::tr("Vantle die-per-wafer plan"));
        writer.setCreator(QStringLiteral("Vantle"));
        QPainter painter(&writer);
        // The writer's painter has its origin inside the margins already, so only the size of the
        // paint rectangle is passed on.
        paintReport(painter, QRect(QPoint(), writer.pageLayout().paintRectPixels(writer.resolution()).size()), content);
    }
    return buffer.data().toStdString();
}

} // namespace vantle::planner
