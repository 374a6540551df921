#pragma once
// The mapping between an axes' data coordinates and figure pixels, fixed once the axes is laid out.
#include <QPointF>
#include <QRectF>
#include <QTransform>

namespace plot {

// A closed data interval, lo < hi.
struct Limits {
    double lo = 0.0;
    double hi = 1.0;
    double span() const { return hi - lo; }
    bool contains(double v) const;  // with a relative tolerance of 1e-10, as tick placement needs
};

class AxesTransform {
  public:
    // box: the axes rectangle in figure pixels (y downward). With yInverted the lowest y is at the top.
    AxesTransform(const QRectF& box, Limits x, Limits y, bool yInverted);

    const QRectF& box() const { return box_; }
    const Limits& xLimits() const { return x_; }
    const Limits& yLimits() const { return y_; }
    bool yInverted() const { return yInverted_; }

    double pixelX(double x) const;
    double pixelY(double y) const;
    QPointF toPixel(const QPointF& data) const;
    QPointF toData(const QPointF& pixel) const;
    // The same mapping as a QTransform, for drawing in data units.
    QTransform dataToPixel() const;

  private:
    QRectF box_;
    Limits x_;
    Limits y_;
    bool yInverted_;
};

}  // namespace plot
