#pragma once
// Geometry of an axes' frame lines, tick marks and tick labels for a laid-out box, shared by painting,
// the tight layout and the tight crop.
#include <QColor>
#include <QLineF>
#include <QRectF>
#include <array>
#include <vector>

#include "platform/plot/axes.h"
#include "platform/plot/text.h"

namespace plot {

struct Stroke {
    QLineF line;
    double width;  // pixels
    QColor color;
    Qt::PenCapStyle cap;
};

struct Decorations {
    std::vector<Stroke> spines;
    std::vector<Stroke> marks;
    std::vector<PlacedText> labels;

    QRectF bounds() const;  // empty rectangle when there is nothing
    void drawTicks(QPainter& painter) const;
    void drawSpines(QPainter& painter) const;
};

// spines in the order of Side (left, right, bottom, top).
Decorations decorate(const AxesTransform& transform, const std::array<Spine, 4>& spines, const Ticks& xTicks,
                     const Ticks& yTicks, double dpi);

}  // namespace plot
