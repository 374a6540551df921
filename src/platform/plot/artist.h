#pragma once
// The base of everything an axes draws: a data extent for autoscaling, a drawing order and a paint step.
#include <QRectF>
#include <algorithm>
#include <limits>
#include <optional>

#include "platform/plot/axes_transform.h"

class QPainter;

namespace plot {

// A data-space extent (x and y ranges); empty until something is included.
struct Bounds {
    double xmin = std::numeric_limits<double>::infinity();
    double xmax = -std::numeric_limits<double>::infinity();
    double ymin = std::numeric_limits<double>::infinity();
    double ymax = -std::numeric_limits<double>::infinity();

    bool empty() const { return xmin > xmax || ymin > ymax; }
    void include(double x, double y) {
        xmin = std::min(xmin, x);
        xmax = std::max(xmax, x);
        ymin = std::min(ymin, y);
        ymax = std::max(ymax, y);
    }
    void include(const Bounds& other) {
        if (!other.empty()) {
            include(other.xmin, other.ymin);
            include(other.xmax, other.ymax);
        }
    }
};

// What an artist's extent does to autoscaled limits: a matrix sets them flush, an annotation with a
// 5 % margin on the sides it reaches beyond everything else, text not at all.
enum class LimitRole { None, Matrix, Annotation };

struct DrawContext {
    const AxesTransform& transform;
    double dpi;
    double px(double points) const { return points * dpi / 72.0; }
};

class Artist {
  public:
    virtual ~Artist() = default;
    Artist(const Artist&) = delete;
    Artist& operator=(const Artist&) = delete;

    // Painter in figure pixels; clipping to the axes is set up by the caller when clipped() is true.
    virtual void draw(QPainter& painter, const DrawContext& context) const = 0;
    virtual Bounds dataBounds() const { return {}; }
    virtual LimitRole limitRole() const { return LimitRole::Annotation; }
    // Pixels covered outside the axes box by an unclipped artist (for the tight crop).
    virtual std::optional<QRectF> outsideExtent(const DrawContext&) const { return std::nullopt; }
    virtual bool clipped() const { return true; }
    // Kept as a bitmap at the figure's dpi even in vector output.
    virtual bool rasterized() const { return false; }

    // Lower orders are drawn first (matplotlib's defaults: images 0, patches and markers 1, lines 2,
    // text 3); equal orders keep the order of addition.
    double zorder() const { return zorder_; }
    void setZorder(double zorder) { zorder_ = zorder; }

  protected:
    explicit Artist(double zorder) : zorder_(zorder) {}

  private:
    double zorder_;
};

}  // namespace plot
