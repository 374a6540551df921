// Tick labels at a region's two ends: centred on their ticks they run past the axis and into the labels of the
// other axis at the corner; asked to end inside, they stay within the axis's span.
#include "platform/plot/axis_decorations.h"

#include <gtest/gtest.h>

#include "platform/plot/axes.h"

namespace plot {
namespace {

Ticks region_ticks(Side side, double rotation) {
    Ticks ticks;
    ticks.side = side;
    ticks.positions = {-0.5, 99.5};
    ticks.labels = {"100Mb", "248Mb"};
    ticks.label = TextStyle(5, true, {}, Qt::black, 1.0, rotation);
    ticks.endsInside = true;
    return ticks;
}

TEST(AxisDecorations, EndLabelsStayWithinTheAxisAndClearOfTheCorner) {
    const QRectF box(50, 50, 400, 400);
    const AxesTransform transform(box, Limits{-0.5, 99.5}, Limits{-0.5, 99.5}, true);
    const std::array<Spine, 4> spines{};
    for (bool inside : {false, true}) {
        SCOPED_TRACE(inside ? "ends inside" : "centred");
        Ticks x = region_ticks(Side::Top, 0), y = region_ticks(Side::Left, 90);
        x.endsInside = y.endsInside = inside;
        const Decorations decorations = decorate(transform, spines, x, y, 100);
        ASSERT_EQ(decorations.labels.size(), 4u);
        const QRectF x_first = decorations.labels[0].bounds(), x_last = decorations.labels[1].bounds();
        const QRectF y_top = decorations.labels[2].bounds(), y_bottom = decorations.labels[3].bounds();
        const bool within = x_first.left() >= box.left() - 0.5 && x_last.right() <= box.right() + 0.5 &&
                            y_top.top() >= box.top() - 0.5 && y_bottom.bottom() <= box.bottom() + 0.5;
        EXPECT_EQ(within, inside);
        if (inside) {
            EXPECT_FALSE(x_first.intersects(y_top));
        }
    }
}

}  // namespace
}  // namespace plot
