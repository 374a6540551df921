/*
 * Checks how an axes turns data units into pixels and how it picks its limits and margins. The
 * expected numbers are worked out by hand from the figure size, the dpi and the box fractions, so
 * a case shows both the arithmetic and the rule. Limits come from the artists unless they are set,
 * and the transform is taken after the limits, inversion and aspect are in place, since it depends
 * on them. The last test lets the tick labels decide the box.
 */
#include "platform/plot/axes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/plot/figure.h"

namespace {

const plot::ColorMap kMap({"#ffffff", "#ff0000"});

void expectNear(const QPointF& actual, const QPointF& expected, double tolerance, const char* what) {
    EXPECT_NEAR(actual.x(), expected.x(), tolerance) << what;
    EXPECT_NEAR(actual.y(), expected.y(), tolerance) << what;
}

}  // namespace

TEST(Axes, DataAndPixelsMapBothWaysForEveryBoxKind) {
    struct Case {
        const char* name;
        double width, height;  // inches, at 100 dpi
        plot::Limits x, y;
        bool inverted, equal;
        QRectF box;  // expected pixel box of a (0.1, 0.1, 0.8, 0.8) axes
    };
    const Case cases[] = {
        {"square", 4, 4, {0, 10}, {0, 10}, false, true, {40, 40, 320, 320}},
        {"inverted", 4, 4, {-0.5, 9.5}, {-0.5, 9.5}, true, false, {40, 40, 320, 320}},
        // 640 × 320 box, 1:1 data: the box narrows to 320 about its centre.
        {"equal aspect, wide box", 8, 4, {0, 10}, {0, 10}, true, true, {240, 40, 320, 320}},
        // 320 × 640 box, 20 × 10 data: the box flattens to 160 about its centre.
        {"equal aspect, tall box", 4, 8, {0, 20}, {0, 10}, false, true, {40, 320, 320, 160}},
        {"free aspect", 8, 4, {0, 100}, {0, 10}, false, false, {80, 40, 640, 320}},
    };
    for (const Case& c : cases) {
        plot::Figure figure(c.width, c.height, 100);
        // The fractions scale with the figure: 4 inches at 100 dpi are 400 pixels, so the box
        // starts at 0.1 × 400 = 40 and is 0.8 × 400 = 320 long.
        plot::Axes& ax = figure.addAxes({0.1, 0.1, 0.8, 0.8});
        ax.setXLimits(c.x.lo, c.x.hi);
        ax.setYLimits(c.y.lo, c.y.hi);
        ax.setYInverted(c.inverted);
        ax.setAspectEqual(c.equal);
        const plot::AxesTransform t = ax.transform();
        EXPECT_EQ(t.box(), c.box) << c.name;

        // Pixels grow downward, so the top edge of the box shows the high y limit normally and the
        // low one when inverted.
        const double top = c.inverted ? c.y.lo : c.y.hi;
        const double bottom = c.inverted ? c.y.hi : c.y.lo;
        expectNear(t.toPixel({c.x.lo, top}), c.box.topLeft(), 1e-9, c.name);
        expectNear(t.toPixel({c.x.hi, bottom}), c.box.bottomRight(), 1e-9, c.name);
        // Both points lie off the centre of the box, and the round trip is made through the
        // transform and through the axes' own methods, which must agree with it.
        for (const QPointF data :
             {QPointF(c.x.lo + 1.25, c.y.lo + 0.5), QPointF(c.x.hi - 0.3, c.y.hi - 2.0)}) {
            expectNear(t.toData(t.toPixel(data)), data, 1e-9, c.name);
            expectNear(ax.pixelToData(ax.dataToPixel(data)), data, 1e-9, c.name);
        }
        // A QTransform for drawing in data units agrees with the point mapping.
        expectNear(t.dataToPixel().map(QPointF(c.x.lo + 2, c.y.lo + 3)), t.toPixel({c.x.lo + 2, c.y.lo + 3}),
                   1e-9, c.name);
    }
}

TEST(Axes, LimitsFitArtistsWithMarginsOnlyWhereAnnotationsReachBeyondTheMatrix) {
    const double cells[12] = {};
    const plot::MatrixView matrix(cells, 3, 4);  // x −0.5..3.5, y −0.5..2.5
    struct Case {
        const char* name;
        // A plain function pointer holds only lambdas without captures, which is why the matrix is
        // handed in as an argument.
        void (*build)(plot::Axes&, const plot::MatrixView&);
        plot::Limits x, y;
    };
    const Case cases[] = {
        {"nothing", [](plot::Axes&, const plot::MatrixView&) {}, {0, 1}, {0, 1}},
        {"matrix only",
         [](plot::Axes& ax, const plot::MatrixView& m) { ax.imshow(m, kMap, 0, 1); },
         {-0.5, 3.5},
         {-0.5, 2.5}},
        // A band below the matrix (y 2.5..6.5): only the bottom gets 5 % of the 7-unit range.
        {"annotation below",
         [](plot::Axes& ax, const plot::MatrixView& m) {
             ax.imshow(m, kMap, 0, 1);
             // The rectangle spans x 0..2, inside the matrix, so x gains no margin. In y it ends
             // at 4 + 2.5 = 6.5, and 5 % of the range −0.5..6.5 adds 0.35.
             ax.rectangle(0, 4, 2, 2.5);
         },
         {-0.5, 3.5},
         {-0.5, 6.5 + 0.35}},
        {"annotation on the matrix edge is flush",
         [](plot::Axes& ax, const plot::MatrixView& m) {
             ax.imshow(m, kMap, 0, 1);
             // The line ends exactly on the matrix edges at −0.5 and 3.5; touching an edge is not
             // reaching beyond it, so no margin is added.
             ax.plot(QPolygonF({QPointF(-0.5, 0), QPointF(3.5, 0)}));
         },
         {-0.5, 3.5},
         {-0.5, 2.5}},
        {"annotations only",
         [](plot::Axes& ax, const plot::MatrixView&) {
             // With no matrix to be flush with, both ends get the margin: 5 % of 20 is 1, which
             // turns 0..20 into −1..21 and 10..30 into 9..31.
             ax.scatter(QPolygonF({QPointF(0, 10), QPointF(20, 30)}));
         },
         {-1, 21},
         {9, 31}},
        {"text never counts",
         [](plot::Axes& ax, const plot::MatrixView& m) {
             ax.imshow(m, kMap, 0, 1);
             ax.text(100, -100, "far away");
         },
         {-0.5, 3.5},
         {-0.5, 2.5}},
        {"triangle with a band under the base",
         [](plot::Axes& ax, const plot::MatrixView&) {
             const double square[16] = {};
             ax.triangle(plot::MatrixView(square, 4, 4), kMap, 0, 1);
             // The band reaches down to −2 while the triangle's top is at 4: 5 % of that range of
             // 6 adds 0.3 below, and the top stays flush.
             ax.fillBetween({0, 2, 4}, {-1, -2, -1}, -1);
         },
         {0, 4},
         {-2 - 0.3, 4}},
    };
    for (const Case& c : cases) {
        plot::Figure figure(4, 4, 100);
        plot::Axes& ax = figure.addAxes();
        c.build(ax, matrix);
        EXPECT_NEAR(ax.xLimits().lo, c.x.lo, 1e-12) << c.name;
        EXPECT_NEAR(ax.xLimits().hi, c.x.hi, 1e-12) << c.name;
        EXPECT_NEAR(ax.yLimits().lo, c.y.lo, 1e-12) << c.name;
        EXPECT_NEAR(ax.yLimits().hi, c.y.hi, 1e-12) << c.name;
    }
}

TEST(Axes, SetLimitsWinAndRefuseAnEmptyRange) {
    plot::Figure figure(4, 4, 100);
    plot::Axes& ax = figure.addAxes();
    ax.scatter(QPolygonF({QPointF(0, 0), QPointF(5, 5)}));
    // Limits given in reverse are put in order, and they replace the 0..5 that the scatter would
    // ask for.
    ax.setXLimits(3, -1);
    EXPECT_EQ(ax.xLimits().lo, -1);
    EXPECT_EQ(ax.xLimits().hi, 3);
    // Equal limits span nothing, and the mapping to pixels would have to divide by that zero
    // length.
    EXPECT_THROW(ax.setYLimits(2, 2), std::invalid_argument);
    EXPECT_THROW(ax.setXTicks({1, 2}, {"one"}), std::invalid_argument);
}

TEST(Axes, TightLayoutKeepsEveryTickLabelInsideTheFigure) {
    plot::Figure figure(6.4, 4.8, 160);
    plot::Axes& ax = figure.addAxes();
    ax.setTightLayout();
    const double cells[100 * 100] = {};
    ax.imshow(plot::MatrixView(cells, 100, 100), kMap, 0, 1);
    // Long slanted labels above the box and wide ones at its left need far more room than the bare
    // frame, so the layout has to shrink the box to fit them.
    ax.xTicks().side = plot::Side::Top;
    ax.xTicks().label.rotation = 45;
    ax.setXTicks({0, 50, 99}, {"chromosome 1", "chr2", "chrX"});
    ax.setYTicks({0, 50, 99}, {"chromosome 1", "chr2", "chrX"});

    const plot::AxesTransform t = ax.transform();
    const QRectF figureRect(QPointF(0, 0), figure.pixelSize());
    const QRectF drawn = ax.drawnBounds(t);
    const double pad = figure.px(10.8);
    // Each side is allowed one pixel of slack beyond the padding.
    EXPECT_TRUE(figureRect.adjusted(pad - 1, pad - 1, 1 - pad, 1 - pad).contains(drawn))
        << drawn.left() << " " << drawn.top() << " " << drawn.right() << " " << drawn.bottom();
    // The labels set the margins: the side with labels is the one that touches the padding.
    EXPECT_NEAR(drawn.top(), pad, 1.0);
    // The box starts well inside the padding because the y labels stand between the two.
    EXPECT_GT(t.box().left(), pad + 20);
    // Equal aspect keeps cells square after the layout.
    EXPECT_NEAR(t.box().width(), t.box().height(), 1e-9);
}
