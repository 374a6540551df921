/*
 * Scales each axis's limits linearly onto the box to map data to figure pixels, and back again in
 * toData. The matrix form takes its offsets from pixelX and pixelY, so it agrees with the point
 * mapping.
 */
#include "platform/plot/axes_transform.h"

#include <algorithm>
#include <cmath>

namespace plot {

bool Limits::contains(double v) const {
    // For limits 0 to 10 the tolerance is 1e-9, so a tick computed as 10.0000000005 still counts.
    const double tolerance = 1e-10 * std::max(std::abs(lo), std::abs(hi));
    return v >= lo - tolerance && v <= hi + tolerance;
}

AxesTransform::AxesTransform(const QRectF& box, Limits x, Limits y, bool yInverted)
    : box_(box), x_(x), y_(y), yInverted_(yInverted) {}

double AxesTransform::pixelX(double x) const { return box_.left() + (x - x_.lo) / x_.span() * box_.width(); }

double AxesTransform::pixelY(double y) const {
    const double fraction = (y - y_.lo) / y_.span();
    return yInverted_ ? box_.top() + fraction * box_.height() : box_.bottom() - fraction * box_.height();
}

QPointF AxesTransform::toPixel(const QPointF& data) const { return {pixelX(data.x()), pixelY(data.y())}; }

QPointF AxesTransform::toData(const QPointF& pixel) const {
    const double fx = (pixel.x() - box_.left()) / box_.width();
    const double fy =
        yInverted_ ? (pixel.y() - box_.top()) / box_.height() : (box_.bottom() - pixel.y()) / box_.height();
    return {x_.lo + fx * x_.span(), y_.lo + fy * y_.span()};
}

QTransform AxesTransform::dataToPixel() const {
    const double sx = box_.width() / x_.span();
    // Pixel y grows downward, so the scale is negative unless y is inverted.
    const double sy = (yInverted_ ? 1.0 : -1.0) * box_.height() / y_.span();
    return {sx, 0.0, 0.0, sy, pixelX(0.0), pixelY(0.0)};
}

}  // namespace plot
