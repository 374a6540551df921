/*
 * Owns the axes of a figure, paints them into an image and computes the rectangle to crop to. Each
 * axes is laid out anew through its transform() whenever the figure is rendered or measured, so
 * changes made in between take effect. Sizes are in inches until pixelSize multiplies them by the
 * dpi.
 */
#include "platform/plot/figure.h"

#include <QPainter>
#include <cmath>
#include <stdexcept>

namespace plot {

Figure::Figure(double widthInches, double heightInches, double dpi)
    : widthInches_(widthInches), heightInches_(heightInches), dpi_(dpi) {
    // Negating the whole test also rejects NaN, for which every comparison is false.
    if (!(widthInches > 0.0 && heightInches > 0.0 && dpi > 0.0)) {
        throw std::invalid_argument("A figure needs a positive size and dpi.");
    }
}

QSize Figure::pixelSize() const {
    return {static_cast<int>(std::lround(widthInches_ * dpi_)),
            static_cast<int>(std::lround(heightInches_ * dpi_))};
}

Axes& Figure::addAxes(const Position& position) {
    // The axes keeps a reference to this figure, so the figure must outlive it. Held by pointer,
    // the axes stays in place when more are added.
    axes_.push_back(std::make_unique<Axes>(*this, position));
    return *axes_.back();
}

Axes& Figure::addColorBar(const Position& position, const ColorMap& map, double vmin, double vmax) {
    Axes& bar = addAxes(position);
    QImage ramp(1, ColorMap::kLevels, QImage::Format_ARGB32_Premultiplied);
    for (int level = 0; level < ColorMap::kLevels; ++level) {
        ramp.setPixel(0, level, map.table()[level]);
    }
    // Level k fills [k, k + 1] / 256 of the range, from the bottom up.
    const double lo = std::min(vmin, vmax);
    // Equal bounds would give a zero span to divide by, so the range is widened: 5 becomes 5 to
    // 10, 0 becomes 0 to 1, and -3 becomes -3 to 0.
    const double hi =
        lo == std::max(vmin, vmax) ? lo + (lo == 0.0 ? 1.0 : std::abs(lo)) : std::max(vmin, vmax);
    Bounds extent;
    extent.include(0.0, lo);
    extent.include(1.0, hi);
    // Row k of the ramp starts at lo + k × (hi - lo) / 256; for 0 to 2, row 128 starts at 1.
    const QTransform cellToData(1.0, 0.0, 0.0, (hi - lo) / ColorMap::kLevels, 0.0, lo);
    bar.add(std::make_unique<ImageArtist>(std::move(ramp), cellToData, extent));
    bar.setXLimits(0.0, 1.0);
    bar.setYLimits(lo, hi);
    bar.yTicks().side = Side::Right;
    const std::vector<double> ticks =
        vmin == vmax ? std::vector<double>{vmin} : std::vector<double>{vmin, vmax};
    QStringList labels;
    for (double tick : ticks) {
        labels.push_back(QString::asprintf("%.3g", tick));
    }
    bar.setYTicks(ticks, labels);
    return bar;
}

QImage Figure::blankImage(const QSize& size, const QColor& fill) const {
    QImage image(size, fill.alpha() == 255 ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    // An inch is 0.0254 m, so 100 dpi is stored as 3937 dots per metre.
    const int dotsPerMeter = static_cast<int>(std::lround(dpi_ / 0.0254));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(fill);
    return image;
}

std::vector<AxesTransform> Figure::render(QPainter& painter) const {
    painter.fillRect(QRect(QPoint(0, 0), pixelSize()), Qt::white);
    std::vector<AxesTransform> transforms;
    for (const auto& axes : axes_) {
        // The transform used for drawing is the one returned, so callers can map pixels of this
        // very picture.
        transforms.push_back(axes->transform());
        axes->draw(painter, transforms.back());
    }
    return transforms;
}

QImage Figure::toImage() const {
    QImage image = blankImage(pixelSize(), Qt::white);
    QPainter painter(&image);
    render(painter);
    return image;
}

QRectF Figure::tightBounds() const {
    QRectF bounds;
    for (const auto& axes : axes_) {
        bounds |= axes->drawnBounds(axes->transform());
    }
    // With nothing drawn, the whole figure counts as the bounds.
    return bounds.isNull() ? QRectF(QPointF(0.0, 0.0), pixelSize()) : bounds;
}

QRect Figure::cropRect() const {
    const double pad = 0.1 * dpi_;
    const QRectF padded = tightBounds().adjusted(-pad, -pad, pad, pad);
    // Rounding outwards keeps partly covered pixels: padded edges 2.3 and 60.2 give 2 and 61, a
    // width of 59. The padding can take the rectangle beyond the figure, even to negative
    // coordinates.
    const QPoint topLeft(static_cast<int>(std::floor(padded.left())),
                         static_cast<int>(std::floor(padded.top())));
    const QPoint beyond(static_cast<int>(std::ceil(padded.right())),
                        static_cast<int>(std::ceil(padded.bottom())));
    return {topLeft, QSize(beyond.x() - topLeft.x(), beyond.y() - topLeft.y())};
}

}  // namespace plot
