/*
 * Shows a wafer's dies with outline, legend and an optional search plateau, and turns wheel, keys
 * and dragging into zoom and pan. The setters store state and ask for a repaint; paintEvent then
 * lets updateLayer compare the cached picture of the dies with a key of outcome, size, placement
 * and background. A changed key is what makes the cache stale, so nothing has to clear it. Long
 * die lists are painted by a worker that ends in layerRendered, which repaints. Outline, legend
 * and plateau skip the cache and follow a pan at once, even while the dies lag behind.
 */
#include "planner/mapwidget.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <QKeyEvent>
#include <QtConcurrent/QtConcurrentRun>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include "planner/plateaupicture.h"
#include "planner/resulttexts.h"
#include "platform/application.h"

namespace vantle::planner {

namespace {

constexpr double kZoomStep = 1.25;
constexpr double kZoomMax = 4096;
// Up to this many dies the picture is painted at once; more are painted on a
// worker thread while the last picture stays shown.
constexpr size_t kDiesPaintedAtOnce = 1000000;

} // namespace

MapWidget::MapWidget(QWidget* parent) : QWidget(parent)
{
    // Key events go to the focused widget; this policy takes the focus by click as well as by Tab.
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, move events come only with a button held, and hovered would miss a bare
    // pointer.
    setMouseTracking(true);
    setMinimumSize(200, 200);
    setToolTip(tr("Wheel or + and -: zoom; drag or arrow keys: pan; 0: fit to the window"));
    connect(&renderer_, &QFutureWatcher<QImage>::finished, this, &MapWidget::layerRendered);
}

// A task of QtConcurrent::run cannot be cancelled, so closing waits for a picture still being
// painted.
MapWidget::~MapWidget() { renderer_.waitForFinished(); }

// Zoom and pan enter through the placement they give, so a change that leaves its size and corner
// alike repaints nothing.
MapWidget::LayerKey MapWidget::layerKey() const
{
    const MapPlacement p = placement();
    return {outcome_.get(), size(), p.size, p.corner, palette().color(QPalette::Base).rgb()};
}

void MapWidget::updateLayer()
{
    const LayerKey key = layerKey();
    // Nothing to do if the layer fits already, or if the worker is painting this very key.
    if (key == layerKey_ || (renderer_.isRunning() && key == rendering_)) return;
    const MapScene s = scene();
    if (!s.dies || s.dies->size() <= kDiesPaintedAtOnce) {
        layer_ = dieLayer(key.size, key.background, s, placement(), mapColours(key.background));
        layerKey_ = key;
        return;
    }
    if (renderer_.isRunning()) return;  // its end asks again
    // Kept apart from layerKey_, which goes on describing the picture shown until the new one is
    // ready.
    rendering_ = key;
    // The task holds its own shared_ptr: show() may replace outcome_ meanwhile, and the scene's
    // pointers lead into the outcome.
    renderer_.setFuture(QtConcurrent::run([outcome = outcome_, key, place = placement()] {
        return dieLayer(key.size, key.background, {&outcome->report->count.layout, &outcome->report->dies}, place,
                        mapColours(key.background));
    }));
}

void MapWidget::layerRendered()
{
    // The view may have moved on since the worker began. The picture is stored under the key it
    // was painted for, so the repaint asked for here finds any mismatch and paints again.
    layer_ = renderer_.result();
    layerKey_ = rendering_;
    update();
}

// Both pointers are set or both are null, so callers test either one. They borrow from outcome_
// and last until show() replaces it.
MapScene MapWidget::scene() const
{
    if (!outcome_ || !outcome_->report) return {};
    return {&outcome_->report->count.layout, &outcome_->report->dies};
}

// This hides QWidget::show() on a MapWidget; setVisible(true) makes the widget visible. Zoom and
// pan stay as they are.
void MapWidget::show(std::shared_ptr<const PlannerOutcome> outcome)
{
    outcome_ = std::move(outcome);
    update();
}

void MapWidget::showPlateau(std::shared_ptr<const planning::OptimizeReport> search)
{
    plateau_ = std::move(search);
    update();
}

namespace {

// The plateau's frame: a title above the picture, the marks' key below it.
struct PlateauBox {
    QRect frame, picture;
    int line;
};

QString plateauTitle() { return MapWidget::tr("Offsets at best"); }
QString plateauKey() { return MapWidget::tr("\u00d7 first best  \u25cb robust"); }

// Lays the frame 6 pixels from the right and bottom. In a 480 x 480 widget the side is 120; with a
// picture 120 high and a line of 18, the frame starts at y 310, is 164 high and ends at 474, and
// the picture starts at 332.
PlateauBox plateauBox(const planning::OptimizeReport& report, QSize widget, const QFontMetrics& metrics)
{
    const int side = std::clamp(std::min(widget.width(), widget.height()) / 4, 48, 200);
    const QSize picture = plateauSize(report, {side, side});
    const int line = metrics.height() + 2;
    const int width = std::max(picture.width(), std::max(metrics.horizontalAdvance(plateauTitle()), metrics.horizontalAdvance(plateauKey()))) + 12;
    const QRect frame(widget.width() - width - 6, widget.height() - picture.height() - 2 * line - 14, width,
                      picture.height() + 2 * line + 8);
    const QPoint corner(frame.left() + (width - picture.width()) / 2, frame.top() + 4 + line);
    return {frame, QRect(corner, picture), line};
}

} // namespace

QRect MapWidget::plateauRect() const
{
    if (!plateau_) return {};
    return plateauBox(*plateau_, size(), fontMetrics()).picture;
}

void MapWidget::fit()
{
    zoom_ = 1;
    pan_ = {};
    update();
}

void MapWidget::zoomBy(double factor, QPoint about)
{
    // The clamp may cut the factor short, so the shift below uses zoom / zoom_ and not factor.
    const double zoom = std::clamp(zoom_ * factor, 1.0, kZoomMax);
    const MapPlacement before = placement();
    // The point under `about` stays where it is.
    const QPointF centre = QPointF(before.corner) + QPointF(before.size, before.size) / 2;
    // With the centre at x 240, `about` at 340 and the zoom going from 1 to 2, the centre moves to
    // 340 - 100 * 2 = 140 and the pan changes by -100. The point once 100 right of the centre is
    // now 200 right of it, at 340 again.
    const QPointF moved = QPointF(about) - (QPointF(about) - centre) * (zoom / zoom_);
    zoom_ = zoom;
    pan_ += (moved - centre).toPoint();
    // Fully zoomed out means fitted, so an earlier pan is dropped. The exact comparison works
    // because the clamp returns the bound itself.
    if (zoom_ == 1) pan_ = {};
    update();
}

void MapWidget::panBy(QPoint by)
{
    pan_ += by;
    update();
}

void MapWidget::paintEvent(QPaintEvent*)
{
    guarded([&] {
        updateLayer();
        const MapScene s = scene();
        QPainter painter(this);
        // The layer can be null before a worker's first picture, or of the former size after a
        // resize; the fill covers what it leaves bare.
        painter.fillRect(rect(), palette().color(QPalette::Base));
        painter.drawImage(0, 0, layer_);
        if (s.layout) {
            paintOutline(painter, s, placement(), mapColours(palette().color(QPalette::Base).rgb()));
            paintLegend(painter, *s.layout);
        }
        if (plateau_) paintPlateau(painter);
        if (hasFocus()) {
            painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
            painter.drawRect(rect().adjusted(1, 1, -1, -1));
        }
    });
}

void MapWidget::paintLegend(QPainter& painter, const planning::Layout& layout)
{
    const MapColours c = mapColours(palette().color(QPalette::Base).rgb());
    struct Entry {
        QRgb colour;
        QString text;
        bool line;
    };
    std::vector<Entry> entries{{c.whole, tr("Whole die"), false}, {c.partial, tr("Partial die"), false},
                               {c.edge, tr("Across the edge"), false}};
    // Without a keep-out or a notch the legend leaves this status out.
    if (layout.keepout != Keepout::None || layout.notch) entries.push_back({c.excluded, tr("Excluded die"), false});
    entries.insert(entries.end(), {{c.outline, tr("Wafer edge"), true}, {c.usable, tr("Edge loss"), true},
                                   {c.keepout, tr("Keep-out"), true}});
    const QFontMetrics metrics(font());
    const int line = metrics.height() + 2, box = metrics.height() - 4;
    int width = 0;
    for (const auto& e : entries) width = std::max(width, metrics.horizontalAdvance(e.text));
    const QRect frame(6, 6, width + box + 18, line * int(entries.size()) + 8);
    painter.fillRect(frame, palette().color(QPalette::Window));
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(frame);
    int y = frame.top() + 4;
    for (const auto& e : entries) {
        const QRect swatch(frame.left() + 6, y + (line - box) / 2, box, box);
        // A line's swatch is a thin strip across the middle: a box of 14 loses 6 rows above and 6
        // below, leaving 2.
        if (e.line) painter.fillRect(swatch.adjusted(0, box / 2 - 1, 0, -box / 2 + 1), QColor(e.colour));
        else painter.fillRect(swatch, QColor(e.colour));
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(QRect(swatch.right() + 6, y, width + 4, line), Qt::AlignVCenter | Qt::AlignLeft, e.text);
        y += line;
    }
}

void MapWidget::paintPlateau(QPainter& painter)
{
    const PlateauBox box = plateauBox(*plateau_, size(), fontMetrics());
    const QColor base = palette().color(QPalette::Base), text = palette().color(QPalette::Text);
    painter.fillRect(box.frame, palette().color(QPalette::Window));
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(box.frame);
    painter.setPen(palette().color(QPalette::WindowText));
    const QRect title(box.frame.left() + 6, box.frame.top() + 2, box.frame.width() - 12, box.line);
    painter.drawText(title, Qt::AlignCenter, plateauTitle());
    // Moves the title's rectangle to 2 pixels below the picture's bottom.
    painter.drawText(title.translated(0, box.picture.height() + box.line + 4), Qt::AlignCenter, plateauKey());
    painter.drawImage(box.picture.topLeft(), plateauPicture(*plateau_, box.picture.size(), base.rgb(), mapColours().plateau));
    painter.setPen(text);
    // drawRect covers one pixel more than the rectangle's width and height, so this border lies
    // just outside the picture.
    painter.drawRect(box.picture.adjusted(-1, -1, 0, 0));
    const planning::OptimizeReport& r = *plateau_;
    const auto mark = [&](int32_t x, int32_t y) { return box.picture.topLeft() + offsetPixel(r, box.picture.size(), x, y); };
    // Keeps the clip and the antialiasing from reaching the focus border that paintEvent draws
    // afterwards.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipRect(box.picture);
    const int arm = std::max(3, box.line / 3);
    // A halo of the background keeps the marks apart from the plateau under them.
    for (const auto& [colour, width] : {std::pair{base, 4.0}, std::pair{text, 1.6}}) {
        // Both marks get their wide halo in the first pass and their thin stroke in the second, so
        // where they overlap no halo hides a stroke.
        painter.setPen(QPen(colour, width));
        const QPointF best = mark(r.layout.offsetXUm, r.layout.offsetYUm);
        painter.drawLine(best + QPointF(-arm, -arm), best + QPointF(arm, arm));
        painter.drawLine(best + QPointF(-arm, arm), best + QPointF(arm, -arm));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(QPointF(mark(r.robustOffsetXUm, r.robustOffsetYUm)), arm, arm);
    }
    painter.restore();
}

void MapWidget::wheelEvent(QWheelEvent* event)
{
    // A wheel notch is 120: a delta of 240 gives 2 steps and a zoom of 1.25 * 1.25 = 1.5625, one
    // of -120 gives 0.8.
    const int steps = event->angleDelta().y() / 120;
    if (steps != 0) zoomBy(std::pow(kZoomStep, steps), event->position().toPoint());
    event->accept();
}

void MapWidget::keyPressEvent(QKeyEvent* event)
{
    const QPoint centre = rect().center();
    const int step = std::max(8, width() / 10);
    switch (event->key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal: zoomBy(kZoomStep, centre); break;
    case Qt::Key_Minus: zoomBy(1 / kZoomStep, centre); break;
    case Qt::Key_0: fit(); break;
    // The arrows move the view, so the picture goes the other way: Left shifts it to the right.
    case Qt::Key_Left: panBy({step, 0}); break;
    case Qt::Key_Right: panBy({-step, 0}); break;
    case Qt::Key_Up: panBy({0, step}); break;
    case Qt::Key_Down: panBy({0, -step}); break;
    // Returns before accept(), so a key not used here can go on to the parent.
    default: QWidget::keyPressEvent(event); return;
    }
    event->accept();
}

void MapWidget::mousePressEvent(QMouseEvent* event) { dragFrom_ = event->position().toPoint(); }

void MapWidget::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (event->buttons() & Qt::LeftButton) {
        panBy(at - dragFrom_);
        // Each move pans by its own difference: a press at x 100 and moves to 110 and 115 pan by
        // 10, then 5.
        dragFrom_ = at;
    }
    const MapScene s = scene();
    // Looked up after the pan, with the placement the drag has just made. An empty text tells
    // listeners that no die is under the pointer.
    const auto die = s.layout ? dieAtPixel(s, placement(), at) : std::nullopt;
    emit hovered(die ? QString::fromStdString(dieText(*s.layout, (*s.dies)[*die])) : QString());
}

void MapWidget::leaveEvent(QEvent*) { emit hovered(QString()); }

} // namespace vantle::planner
