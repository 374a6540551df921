/*
 * Collects artists, limits, ticks and spines and paints them as one axes area. The plotting
 * methods wrap their data in artists; limits that were not set explicitly are worked out from the
 * artists' extents on request. transform() combines limits, layout box and aspect into one
 * mapping, which draw() and drawnBounds() take as an argument, so both need the same one to agree.
 * Drawing then slots the artists between background, ticks and frame by their z-order.
 */
#include "platform/plot/axes.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/plot/axis_decorations.h"
#include "platform/plot/figure.h"

namespace plot {

namespace {

constexpr double kMargin = 0.05;
// Comes to 10.8 points, kept free along each figure edge in the tight layout.
constexpr double kTightPadPoints = 1.08 * 10.0;

// A zero-width range widened as matplotlib widens it: ±5 % of the value, or ±0.05 around zero.
Limits nonsingular(double lo, double hi) {
    if (hi - lo > 1e-12 * std::max(std::abs(lo), std::abs(hi))) {
        return {lo, hi};
    }
    const double v = (lo + hi) / 2.0;
    const double widen = v == 0.0 ? kMargin : kMargin * std::abs(v);
    return {v - widen, v + widen};
}

// An absent kind of artist arrives as +infinity for its low and -infinity for its high, so min and
// max ignore it. A matrix over 0..10 with an annotation over 2..12 gives 0..12.6: the margin is
// 0.05 * 12 = 0.6 and only the high side gets it. An annotation over 0..10 alone gets both
// margins, -0.5..10.5.
Limits autoscale(double matrixLo, double matrixHi, double annotationLo, double annotationHi) {
    double lo = std::min(matrixLo, annotationLo);
    double hi = std::max(matrixHi, annotationHi);
    // With no extent at all lo is +infinity and hi is -infinity; the unit range stands in.
    if (!(lo <= hi)) {
        return {0.0, 1.0};
    }
    // A span of zero would yield a zero margin and later a division by zero when the aspect is
    // computed.
    if (hi - lo <= 1e-12 * std::max(std::abs(lo), std::abs(hi))) {
        return nonsingular(lo, hi);
    }
    // Taken before either side moves, so both margins are equal.
    const double margin = kMargin * (hi - lo);
    // A matrix edge is sticky: the margin goes only where an annotation reaches beyond it.
    if (annotationLo < matrixLo) {
        lo -= margin;
    }
    if (annotationHi > matrixHi) {
        hi += margin;
    }
    return {lo, hi};
}

// Reduces one side of the box and keeps it centred, so a data unit is equally long in x and y. A
// 400 x 300 box with equal spans wants ratio 1, becomes 300 wide and starts 50 pixels further
// right. Both spans must be non-zero.
QRectF shrinkToEqualAspect(const QRectF& box, const Limits& x, const Limits& y) {
    const double wanted = y.span() / x.span();  // height over width
    if (box.height() / box.width() > wanted) {
        const double height = box.width() * wanted;
        return {box.left(), box.center().y() - height / 2.0, box.width(), height};
    }
    const double width = box.height() / wanted;
    return {box.center().x() - width / 2.0, box.top(), width, box.height()};
}

QStringList labelsFor(const std::vector<double>& positions, QStringList labels) {
    // An empty list asks for default labels, so ticks without text need one empty string per
    // position.
    if (labels.isEmpty()) {
        for (double p : positions) {
            labels.push_back(QString::asprintf("%g", p));
        }
    }
    if (static_cast<std::size_t>(labels.size()) != positions.size()) {
        throw std::invalid_argument("Tick labels and tick positions differ in number.");
    }
    return labels;
}

// Viewers that smooth an embedded bitmap blend transparent pixels' colour into their neighbours; white
// (the figure's background) keeps that invisible where premultiplied black would leave grey seams.
QImage whiteBehindTransparent(const QImage& image) {
    // Straight alpha is required: a premultiplied pixel with alpha 0 cannot hold white. Partly
    // transparent pixels keep their colour.
    QImage straight = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < straight.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(straight.scanLine(y));
        for (int x = 0; x < straight.width(); ++x) {
            if (qAlpha(line[x]) == 0) {
                line[x] = qRgba(255, 255, 255, 0);
            }
        }
    }
    return straight;
}

// Limits given backwards are swapped, not treated as a flipped axis; setYInverted does the
// flipping for y. NaN passes the inequality test and is caught by isfinite.
Limits ordered(double lo, double hi) {
    if (!(lo != hi) || !std::isfinite(lo) || !std::isfinite(hi)) {
        throw std::invalid_argument("Axis limits must be two different finite numbers.");
    }
    return {std::min(lo, hi), std::max(lo, hi)};
}

}  // namespace

// The two kinds stay apart because autoscale has to know which of them reaches further on each
// side.
struct Axes::Extents {
    Bounds matrix;
    Bounds annotation;
};

Axes::Axes(const Figure& figure, const Position& position) : figure_(figure), position_(position) {
    yTicks_.side = Side::Left;
}

Axes::~Axes() = default;

void Axes::setPosition(const Position& position) {
    position_ = position;
    // The tight layout ignores position_, so it has to be switched off for the new position to
    // take effect.
    tight_ = false;
}

void Axes::setTightLayout(bool tight) { tight_ = tight; }
void Axes::setAspectEqual(bool equal) { aspectEqual_ = equal; }
void Axes::setYInverted(bool inverted) { yInverted_ = inverted; }
void Axes::setXLimits(double lo, double hi) { xLimits_ = ordered(lo, hi); }
void Axes::setYLimits(double lo, double hi) { yLimits_ = ordered(lo, hi); }
void Axes::setAxisOn(bool on) { axisOn_ = on; }
// Indexes by the enum's numeric value, so the order of spines_ must follow that of Side.
Spine& Axes::spine(Side side) { return spines_[static_cast<int>(side)]; }

void Axes::setXTicks(std::vector<double> positions, QStringList labels) {
    // Labels come first: labelsFor still needs the positions before they are moved, and if it
    // throws, the old ticks remain unchanged.
    xTicks_.labels = labelsFor(positions, std::move(labels));
    xTicks_.positions = std::move(positions);
}

void Axes::setYTicks(std::vector<double> positions, QStringList labels) {
    yTicks_.labels = labelsFor(positions, std::move(labels));
    yTicks_.positions = std::move(positions);
}

// The equal aspect and the inverted y axis apply to the whole axes, including artists added before
// or after the image.
ImageArtist& Axes::imshow(const MatrixView& matrix, const ColorMap& map, double vmin, double vmax) {
    setAspectEqual(true);
    setYInverted(true);
    return add(ImageArtist::square(matrix, map, vmin, vmax));
}

// Unlike imshow, leaves aspect and y direction as the caller set them.
ImageArtist& Axes::triangle(const MatrixView& matrix, const ColorMap& map, double vmin, double vmax) {
    return add(ImageArtist::triangle(matrix, map, vmin, vmax));
}

LineArtist& Axes::plot(QPolygonF points, LineStyle style) {
    return add(std::make_unique<LineArtist>(std::move(points), std::move(style)));
}

PolygonArtist& Axes::fill(QPolygonF polygon, PatchStyle style) {
    return add(std::make_unique<PolygonArtist>(std::move(polygon), std::move(style)));
}

PolygonArtist& Axes::rectangle(double x, double y, double width, double height, PatchStyle style) {
    return fill(QPolygonF({QPointF(x, y), QPointF(x + width, y), QPointF(x + width, y + height),
                           QPointF(x, y + height)}),
                std::move(style));
}

PolygonArtist& Axes::fillBetween(const std::vector<double>& xs, const std::vector<double>& ys, double base,
                                 PatchStyle style) {
    if (xs.size() != ys.size()) {
        throw std::invalid_argument("fillBetween needs as many y values as x values.");
    }
    QPolygonF polygon;
    // For xs 1, 2, ys 4, 5 and base 0 the outline is (1,0), (1,4), (2,5), (2,0), two points more
    // than the data; the closing edge runs along the base. Empty input skips front() and back()
    // and gives a polygon that does not affect the limits.
    if (!xs.empty()) {
        polygon.reserve(static_cast<qsizetype>(xs.size()) + 2);
        polygon << QPointF(xs.front(), base);
        for (std::size_t i = 0; i < xs.size(); ++i) {
            polygon << QPointF(xs[i], ys[i]);
        }
        polygon << QPointF(xs.back(), base);
    }
    return fill(std::move(polygon), std::move(style));
}

MarkerArtist& Axes::scatter(QPolygonF centres, MarkerStyle style) {
    return add(std::make_unique<MarkerArtist>(std::move(centres), std::move(style)));
}

TextArtist& Axes::text(double x, double y, QString text, TextStyle style) {
    return add(std::make_unique<TextArtist>(QPointF(x, y), std::move(text), std::move(style)));
}

Axes::Extents Axes::extents() const {
    Extents extents;
    for (const auto& artist : artists_) {
        switch (artist->limitRole()) {
            case LimitRole::Matrix:
                extents.matrix.include(artist->dataBounds());
                break;
            case LimitRole::Annotation:
                extents.annotation.include(artist->dataBounds());
                break;
            case LimitRole::None:
                break;
        }
    }
    return extents;
}

Limits Axes::xLimits() const {
    if (xLimits_) {
        return *xLimits_;
    }
    // Computed on each call, so artists added since the last one are taken into account.
    const Extents e = extents();
    return autoscale(e.matrix.xmin, e.matrix.xmax, e.annotation.xmin, e.annotation.xmax);
}

Limits Axes::yLimits() const {
    if (yLimits_) {
        return *yLimits_;
    }
    const Extents e = extents();
    return autoscale(e.matrix.ymin, e.matrix.ymax, e.annotation.ymin, e.annotation.ymax);
}

QRectF Axes::layoutBox(const Limits& x, const Limits& y) const {
    const QSizeF size = figure_.pixelSize();
    if (!tight_) {
        // Positions count from the figure's bottom and pixels from its top: bottom 0.2 and height
        // 0.7 put the upper edge at 0.1 of the height.
        return {position_.left * size.width(), (1.0 - position_.bottom - position_.height) * size.height(),
                position_.width * size.width(), position_.height * size.height()};
    }
    const double pad = figure_.px(kTightPadPoints);
    const QRectF inner = QRectF(QPointF(0.0, 0.0), size).adjusted(pad, pad, -pad, -pad);
    QRectF box = inner;
    // Twice: label positions along an edge depend on the box the first pass chose.
    for (int pass = 0; pass < 2; ++pass) {
        const QRectF used =
            decorate(AxesTransform(box, x, y, yInverted_), spines_, xTicks_, yTicks_, figure_.dpi())
                .bounds() |
            box;
        // Moves each edge inwards by what the decorations stick out there. Labels reaching 40
        // pixels left of the box shift its left edge by 40; on the right and bottom the difference
        // is negative, which also moves inwards.
        const QRectF next = inner.adjusted(box.left() - used.left(), box.top() - used.top(),
                                           box.right() - used.right(), box.bottom() - used.bottom());
        // If the decorations leave no room, the box from the previous step is kept.
        if (next.width() < 1.0 || next.height() < 1.0) {
            break;
        }
        box = next;
    }
    return box;
}

AxesTransform Axes::transform() const {
    const Limits x = xLimits();
    const Limits y = yLimits();
    QRectF box = layoutBox(x, y);
    // Comes after the layout, so the final box may be smaller than the one fitted around the
    // decorations.
    if (aspectEqual_) {
        box = shrinkToEqualAspect(box, x, y);
    }
    return {box, x, y, yInverted_};
}

void Axes::drawArtist(QPainter& painter, const Artist& artist, const AxesTransform& transform) const {
    const DrawContext context{transform, figure_.dpi()};
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    if (artist.clipped()) {
        // Intersecting keeps a clip already set on the painter in force; without one there is
        // nothing to intersect with.
        painter.setClipRect(transform.box(), painter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    }
    if (artist.rasterized() && painter.paintEngine()->type() != QPaintEngine::Raster) {
        // Vector output keeps the bitmap as painted on screen, at the figure's dpi.
        const QRect area = transform.box().toAlignedRect();
        // The aligned rectangle rounds outwards to whole pixels, so a box with fractional edges is
        // fully covered.
        QImage raster = figure_.blankImage(area.size(), Qt::transparent);
        QPainter rasterPainter(&raster);
        // Artists draw in figure pixels; the shift brings the box's corner to the image's origin.
        rasterPainter.translate(-area.topLeft());
        rasterPainter.setClipRect(transform.box());
        artist.draw(rasterPainter, context);
        rasterPainter.end();
        painter.drawImage(area.topLeft(), whiteBehindTransparent(raster));
    } else {
        artist.draw(painter, context);
    }
    painter.restore();
}

void Axes::draw(QPainter& painter, const AxesTransform& transform) const {
    // Sorts pointers, leaving artists_ in order of addition.
    std::vector<const Artist*> order;
    order.reserve(artists_.size());
    for (const auto& artist : artists_) {
        order.push_back(artist.get());
    }
    std::stable_sort(order.begin(), order.end(),
                     [](const Artist* a, const Artist* b) { return a->zorder() < b->zorder(); });

    Decorations decorations;
    if (axisOn_) {
        // Has to precede the artists, or it would paint over them.
        painter.fillRect(transform.box(), Qt::white);
        decorations = decorate(transform, spines_, xTicks_, yTicks_, figure_.dpi());
    }
    // Shared by the three drawBelow calls, each of which resumes where the last one stopped. Order
    // 1 is painted before the ticks, 2 between ticks and frame, 3 after the frame; an order of
    // exactly 1.5 comes after the ticks because the comparison is strict.
    auto next = order.begin();
    const auto drawBelow = [&](double zorder) {
        for (; next != order.end() && (*next)->zorder() < zorder; ++next) {
            drawArtist(painter, **next, transform);
        }
    };
    // matplotlib's layering: ticks at 1.5, frame at 2.5.
    drawBelow(1.5);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    decorations.drawTicks(painter);
    painter.restore();
    drawBelow(2.5);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    decorations.drawSpines(painter);
    painter.restore();
    drawBelow(std::numeric_limits<double>::infinity());
}

// Starts from the box and grows by the decorations and by artists that report an extent outside
// it, such as text. The transform should be the one used for drawing, or the bounds will not match
// the picture.
QRectF Axes::drawnBounds(const AxesTransform& transform) const {
    QRectF bounds = transform.box();
    if (axisOn_) {
        bounds |= decorate(transform, spines_, xTicks_, yTicks_, figure_.dpi()).bounds();
    }
    const DrawContext context{transform, figure_.dpi()};
    for (const auto& artist : artists_) {
        if (const auto extent = artist->outsideExtent(context)) {
            bounds |= *extent;
        }
    }
    return bounds;
}

}  // namespace plot
