#pragma once
// The widget that shows a figure at its own pixel size and reports the pointer in data units.
#include <QPixmap>
#include <QPointF>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

#include "platform/plot/axes_transform.h"
#include "platform/plot/figure.h"

namespace plot {

enum class WheelStep { None, Up, Down };

// A pointer event in figure terms, as matplotlib reports it.
struct MouseEvent {
    QPointF pixel;                 // widget (= figure) pixels
    const Axes* inaxes = nullptr;  // the axes under the pointer, or none
    std::optional<QPointF> data;   // the pointer in inaxes' data coordinates; none outside every axes
    Qt::MouseButton button = Qt::NoButton;
    bool dblclick = false;
    WheelStep step = WheelStep::None;  // wheel events: "up" away from the user, "down" towards
};

class FigureCanvas : public QWidget {
    Q_OBJECT

  public:
    explicit FigureCanvas(std::shared_ptr<Figure> figure, QWidget* parent = nullptr);

    Figure& figure() { return *figure_; }
    const Figure& figure() const { return *figure_; }
    std::shared_ptr<Figure> sharedFigure() const { return figure_; }

    // Renders the figure again after it changed, and repaints.
    void draw();
    // The event for a pointer at a widget pixel, mapped with the geometry last rendered.
    MouseEvent eventAt(const QPointF& pixel) const;

  signals:
    void pressed(const plot::MouseEvent& event);  // also for double-clicks, with dblclick set
    void released(const plot::MouseEvent& event);
    void moved(const plot::MouseEvent& event);     // with or without a button held
    void scrolled(const plot::MouseEvent& event);  // one per wheel event, step up or down

  protected:
    // Subclasses that draw over the figure call these first.
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

  private:
    void ensureRendered() const;

    std::shared_ptr<Figure> figure_;
    mutable QPixmap cache_;
    mutable std::vector<std::pair<const Axes*, AxesTransform>> transforms_;
};

}  // namespace plot

Q_DECLARE_METATYPE(plot::MouseEvent)
