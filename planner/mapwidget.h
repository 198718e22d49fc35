#pragma once
// The planner's map: one scale for X and Y, zoomed with the wheel or + and -,
// panned by dragging or the arrow keys, fitted again with 0; a legend, and
// the die under the pointer named by the hovered signal.
#include <memory>

#include <QFutureWatcher>
#include <QImage>
#include <QWidget>

#include "planner/mappicture.h"
#include "planner/plannerreport.h"
#include "planning/reports.h"

namespace vantle::planner {

class MapWidget : public QWidget {
    Q_OBJECT
public:
    explicit MapWidget(QWidget* parent = nullptr);
    ~MapWidget() override;

    void show(std::shared_ptr<const PlannerOutcome> outcome);
    // The offsets at a search's best in a corner of the map; none with nullptr.
    void showPlateau(std::shared_ptr<const planning::OptimizeReport> search);
    // Where the plateau's picture is painted: its pixels are plateauPicture's.
    QRect plateauRect() const;
    void fit();
    void zoomBy(double factor, QPoint about);
    void panBy(QPoint by);
    double zoom() const { return zoom_; }
    MapPlacement placement() const { return placeMap(size(), zoom_, pan_); }
    QSize sizeHint() const override { return {480, 480}; }

signals:
    void hovered(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    // What the dies' picture was painted for.
    struct LayerKey {
        const PlannerOutcome* outcome = nullptr;
        QSize size;
        int32_t mapSize = 0;
        QPoint corner;
        QRgb background = 0;
        bool operator==(const LayerKey&) const = default;
    };
    LayerKey layerKey() const;
    void updateLayer();
    void layerRendered();
    void paintLegend(QPainter& painter, const planning::Layout& layout);
    void paintPlateau(QPainter& painter);
    MapScene scene() const;

    std::shared_ptr<const PlannerOutcome> outcome_;
    double zoom_ = 1;
    QPoint pan_;
    QPoint dragFrom_;
    QImage layer_;
    LayerKey layerKey_, rendering_;
    QFutureWatcher<QImage> renderer_;
    std::shared_ptr<const planning::OptimizeReport> plateau_;
};

} // namespace vantle::planner
