/*
 * Paints the lines, polygons, circle markers and text of an axes. Each artist keeps its geometry
 * in data coordinates and maps it to pixels only when drawn, so one artist can be painted with
 * different transforms and resolutions. Bounds come from the stored points alone: line widths and
 * marker sizes do not count.
 */
#include "platform/plot/artists.h"

#include <QPainter>
#include <cmath>

namespace plot {

namespace {

// Multiplies rather than replaces: a colour at alpha 0.5 drawn with alpha 0.5 ends at 0.25.
QColor withAlpha(QColor colour, double alpha) {
    colour.setAlphaF(colour.alphaF() * alpha);
    return colour;
}

Bounds boundsOf(const QPolygonF& points) {
    Bounds bounds;
    for (const QPointF& p : points) {
        bounds.include(p.x(), p.y());
    }
    return bounds;
}

QPen outlinePen(const std::optional<QColor>& edge, double widthPx, double alpha) {
    // A zero width must become no pen, since Qt draws a zero-width pen as a one-pixel line.
    if (!edge || widthPx <= 0.0) {
        return Qt::NoPen;
    }
    QPen pen(withAlpha(*edge, alpha), widthPx);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

QBrush fillBrush(const std::optional<QColor>& face, double alpha) {
    return face ? QBrush(withAlpha(*face, alpha)) : QBrush(Qt::NoBrush);
}

}  // namespace

// Order 2 puts lines above the ticks (1.5) and below the frame (2.5) in Axes::draw.
LineArtist::LineArtist(QPolygonF points, LineStyle style)
    : Artist(2.0), points_(std::move(points)), style_(std::move(style)) {}

void LineArtist::draw(QPainter& painter, const DrawContext& context) const {
    QPen pen(withAlpha(style_.color, style_.alpha), context.px(style_.width));
    pen.setJoinStyle(Qt::RoundJoin);
    if (style_.dashes.empty()) {
        pen.setCapStyle(Qt::SquareCap);
    } else {
        // Square caps would lengthen each dash by half a line width at both ends and shrink a 1.6
        // gap to 0.6.
        pen.setCapStyle(Qt::FlatCap);
        // Qt measures dashes in pen widths, as the style does, so no conversion to pixels is
        // needed.
        pen.setDashPattern(QList<qreal>(style_.dashes.begin(), style_.dashes.end()));
    }
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(context.transform.dataToPixel().map(points_));
}

Bounds LineArtist::dataBounds() const { return boundsOf(points_); }

PolygonArtist::PolygonArtist(QPolygonF points, PatchStyle style)
    : Artist(1.0), points_(std::move(points)), style_(std::move(style)) {}

void PolygonArtist::draw(QPainter& painter, const DrawContext& context) const {
    painter.setPen(outlinePen(style_.edge, context.px(style_.edgeWidth), style_.alpha));
    painter.setBrush(fillBrush(style_.face, style_.alpha));
    painter.drawPolygon(context.transform.dataToPixel().map(points_));
}

Bounds PolygonArtist::dataBounds() const { return boundsOf(points_); }

MarkerArtist::MarkerArtist(QPolygonF centres, MarkerStyle style)
    : Artist(1.0), centres_(std::move(centres)), style_(std::move(style)) {}

void MarkerArtist::draw(QPainter& painter, const DrawContext& context) const {
    // An area of 36 gives a diameter of 6 points, hence a radius of 3 pixels at 72 dpi.
    const double radius = context.px(std::sqrt(style_.area)) / 2.0;
    painter.setPen(outlinePen(style_.edge, context.px(style_.edgeWidth), style_.alpha));
    painter.setBrush(fillBrush(style_.face, style_.alpha));
    for (const QPointF& centre : centres_) {
        // Only the centre is transformed; the radius is in pixels, so circles stay round when the
        // x and y scales differ.
        painter.drawEllipse(context.transform.toPixel(centre), radius, radius);
    }
}

Bounds MarkerArtist::dataBounds() const { return boundsOf(centres_); }

TextArtist::TextArtist(const QPointF& position, QString text, TextStyle style)
    : Artist(3.0), position_(position), text_(std::move(text)), style_(std::move(style)) {}

// Shared by draw and outsideExtent, so the reported extent belongs to the same placement that is
// painted.
PlacedText TextArtist::place(const DrawContext& context) const {
    return PlacedText(text_, style_, context.transform.toPixel(position_), context.dpi);
}

void TextArtist::draw(QPainter& painter, const DrawContext& context) const { place(context).draw(painter); }

std::optional<QRectF> TextArtist::outsideExtent(const DrawContext& context) const {
    return place(context).bounds();
}

}  // namespace plot
