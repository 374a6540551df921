/*
 * Turns spines and ticks into strokes and placed labels in figure pixels, which can then be
 * measured or painted without further layout. decorate builds the frame lines first, then addTicks
 * runs once per axis and appends marks and labels to the same Decorations. Both take a spine's
 * place from spineCoordinate, so ticks follow a spine that has been moved. Sizes given in points
 * become pixels here, at 72 points to the inch.
 */
#include "platform/plot/axis_decorations.h"

#include <QPainter>
#include <QPen>
#include <algorithm>
#include <limits>

namespace plot {

namespace {

const Spine& spineOf(const std::array<Spine, 4>& spines, Side side) { return spines[static_cast<int>(side)]; }

// Pixel coordinate of a spine: x for left and right, y for bottom and top.
double spineCoordinate(const AxesTransform& t, const Spine& spine, Side side) {
    const QRectF& box = t.box();
    switch (side) {
        case Side::Left:
            return spine.position ? t.pixelX(*spine.position) : box.left();
        case Side::Right:
            return spine.position ? t.pixelX(*spine.position) : box.right();
        case Side::Bottom:
            return spine.position ? t.pixelY(*spine.position) : box.bottom();
        case Side::Top:
            return spine.position ? t.pixelY(*spine.position) : box.top();
    }
    return 0.0;
}

// Marks on the left and top run towards smaller coordinates, so the rectangle is normalized before
// it grows. Half the width is added at the ends too, which covers a square cap.
QRectF strokeBounds(const Stroke& stroke) {
    const double half = stroke.width / 2.0;
    return QRectF(stroke.line.p1(), stroke.line.p2()).normalized().adjusted(-half, -half, half, half);
}

void drawStrokes(QPainter& painter, const std::vector<Stroke>& strokes) {
    for (const Stroke& stroke : strokes) {
        QPen pen(stroke.color, stroke.width);
        pen.setCapStyle(stroke.cap);
        painter.setPen(pen);
        painter.drawLine(stroke.line);
    }
}

// Appends the marks and labels of one axis to out. Everything is computed as a pair: `along`, the
// pixel on the tick's own axis, and `across`, the distance from the spine; point() swaps them for
// the vertical axis.
void addTicks(Decorations& out, const AxesTransform& t, const std::array<Spine, 4>& spines,
              const Ticks& ticks, bool horizontal, double dpi) {
    const auto px = [dpi](double points) { return points * dpi / 72.0; };
    const double base = spineCoordinate(t, spineOf(spines, ticks.side), ticks.side);
    const bool outwardPositive = ticks.side == Side::Bottom || ticks.side == Side::Right;
    // Outward is towards larger pixels at the bottom and right, smaller at the left and top. At
    // 144 dpi a bottom tick of length 3.5 and pad 3.5 has a mark from base to base + 7 and its
    // label at base + 14.
    const double direction = outwardPositive ? 1.0 : -1.0;
    const double length = px(ticks.length);
    const double labelOffset = direction * (length + px(ticks.pad));
    // A copy, so the caller's style keeps its own alignment while the side's alignment replaces it
    // here.
    TextStyle style = ticks.label;
    switch (ticks.side) {
        case Side::Bottom:
            style.ha = HAlign::Center, style.va = VAlign::Top;
            break;
        case Side::Top:
            style.ha = HAlign::Center, style.va = VAlign::Bottom;
            break;
        case Side::Left:
            style.ha = HAlign::Right, style.va = VAlign::Center;
            break;
        case Side::Right:
            style.ha = HAlign::Left, style.va = VAlign::Center;
            break;
    }
    const Limits& limits = horizontal ? t.xLimits() : t.yLimits();
    const auto pixelAlong = [&](double position) { return horizontal ? t.pixelX(position) : t.pixelY(position); };
    // The outermost ticks are found in pixels, not data, so an inverted y needs no special case:
    // the first is the leftmost or topmost. Ticks outside the limits must not count, or no drawn
    // label would be turned inwards at that end.
    double firstPixel = std::numeric_limits<double>::infinity(), lastPixel = -firstPixel;
    for (double position : ticks.positions) {
        if (!limits.contains(position)) continue;
        firstPixel = std::min(firstPixel, pixelAlong(position));
        lastPixel = std::max(lastPixel, pixelAlong(position));
    }
    // The style of a label at `along`: the outermost ones turned inwards when asked to.
    const auto styleAt = [&](double along) {
        TextStyle placed = style;
        // A lone tick is both first and last, so it stays centred. The exact comparisons below
        // work because `along` comes from the same pixelAlong call as the two extremes.
        if (!ticks.endsInside || firstPixel == lastPixel) return placed;
        const bool first = along == firstPixel, last = along == lastPixel;
        if (horizontal && (first || last)) placed.ha = first ? HAlign::Left : HAlign::Right;
        if (!horizontal && (first || last)) placed.va = first ? VAlign::Top : VAlign::Bottom;
        return placed;
    };
    for (std::size_t i = 0; i < ticks.positions.size(); ++i) {
        const double position = ticks.positions[i];
        if (!limits.contains(position)) {
            continue;
        }
        const double along = pixelAlong(position);
        const auto point = [&](double across) {
            return horizontal ? QPointF(along, across) : QPointF(across, along);
        };
        // A length of zero drops the mark but keeps the label, then offset by the pad alone.
        if (length > 0.0) {
            out.marks.push_back({QLineF(point(base), point(base + direction * length)), px(ticks.width),
                                 ticks.color, Qt::FlatCap});
        }
        // The label list can be changed through Ticks without its positions, so a position beyond
        // its end gets a mark and no label.
        const QString label = i < static_cast<std::size_t>(ticks.labels.size()) ? ticks.labels[i] : QString();
        if (!label.isEmpty()) {
            out.labels.emplace_back(label, styleAt(along), point(base + labelOffset), dpi);
        }
    }
}

}  // namespace

QRectF Decorations::bounds() const {
    // Uniting with a null rectangle yields the other one, so the pixel origin is not drawn into
    // the bounds.
    QRectF united;
    for (const auto* strokes : {&spines, &marks}) {
        for (const Stroke& stroke : *strokes) {
            united |= strokeBounds(stroke);
        }
    }
    for (const PlacedText& label : labels) {
        united |= label.bounds();
    }
    return united;
}

void Decorations::drawTicks(QPainter& painter) const {
    drawStrokes(painter, marks);
    for (const PlacedText& label : labels) {
        label.draw(painter);
    }
}

void Decorations::drawSpines(QPainter& painter) const { drawStrokes(painter, spines); }

Decorations decorate(const AxesTransform& t, const std::array<Spine, 4>& spines, const Ticks& xTicks,
                     const Ticks& yTicks, double dpi) {
    Decorations out;
    const QRectF& box = t.box();
    for (Side side : {Side::Left, Side::Right, Side::Bottom, Side::Top}) {
        const Spine& spine = spineOf(spines, side);
        // Skips the line only; addTicks still reads the position of a hidden spine.
        if (!spine.visible || spine.width <= 0.0) {
            continue;
        }
        const double at = spineCoordinate(t, spine, side);
        const bool vertical = side == Side::Left || side == Side::Right;
        // A moved spine shifts sideways but still spans the full box.
        const QLineF line =
            vertical ? QLineF(at, box.top(), at, box.bottom()) : QLineF(box.left(), at, box.right(), at);
        // The square cap extends each end by half the width, which fills the corner where two
        // spines meet.
        out.spines.push_back({line, spine.width * dpi / 72.0, spine.color, Qt::SquareCap});
    }
    addTicks(out, t, spines, xTicks, true, dpi);
    addTicks(out, t, spines, yTicks, false, dpi);
    return out;
}

}  // namespace plot
