/*
 * Paints small figures into a QImage and checks single pixels against the colours the data should
 * give. The sample points come from the axes' own dataToPixel(), so painting and coordinate
 * mapping are tested together. The picture is taken with toImage() only after data, limits and
 * ticks are set, since later changes would not show in it. Two tests share one 4 × 4 matrix and
 * colour map; the others look for dark marks on a light ground.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/plot/figure.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
const plot::ColorMap kMap({"#0000ff", "#00ff00", "#ff0000"});

// Symmetric, with a NaN on the diagonal and values below, inside and above [0, 3].
const std::vector<double> kCells{0, 1,    2,   3,  //
                                 1, kNaN, 2,   3,  //
                                 2, 2,    0.5, 1,  //
                                 3, 3,    1,   -1};
// Holds the pointer taken from kCells, so it has to be defined after that vector: objects in one
// file are initialised in the order they are written.
const plot::MatrixView kMatrix(kCells.data(), 4, 4);

// NaN cells are expected to be white. Other colours come from the map in premultiplied form and
// are converted back, because QColor stores plain channels.
QColor expected(double v, double vmin, double vmax) {
    return std::isnan(v) ? QColor(Qt::white) : QColor::fromRgba(qUnpremultiply(kMap.rgba(v, vmin, vmax)));
}

// toPoint() rounds to the nearest whole pixel, so samples should lie well inside a shape and not
// on its edge.
QColor pixelAt(const QImage& image, const QPointF& p) { return image.pixelColor(p.toPoint()); }

// A 200 × 200 pixel figure whose only axes fills it, without frame or ticks.
plot::Axes& bareAxes(plot::Figure& figure) {
    plot::Axes& ax = figure.addAxes({0, 0, 1, 1});
    ax.setAxisOn(false);
    return ax;
}

// The threshold leaves room for antialiasing: a pixel half covered by black on white has a grey
// near 127 and still counts as dark.
bool dark(const QColor& c) { return qGray(c.rgb()) < 160; }

}  // namespace

TEST(Render, ImageCellsShowTheirColourAtTheirCentres) {
    // The second range has no width, the case where scaling by vmax - vmin would divide by zero.
    for (const auto& [vmin, vmax] : {std::pair{0.0, 3.0}, std::pair{1.0, 1.0}}) {
        plot::Figure figure(4, 4, 50);
        plot::Axes& ax = bareAxes(figure);
        ax.imshow(kMatrix, kMap, vmin, vmax);
        const QImage image = figure.toImage();
        for (int r = 0; r < 4; ++r) {
            for (int c = 0; c < 4; ++c) {
                // Row 0 on top: cell (r, c) is centred on data (c, r).
                EXPECT_EQ(pixelAt(image, ax.dataToPixel({double(c), double(r)})),
                          expected(kCells[r * 4 + c], vmin, vmax))
                    << "cell " << r << "," << c << " range " << vmin << ".." << vmax;
            }
        }
        // Names the colour outright for the empty range. expected() asks the same map as the
        // painter, so on its own it would agree with whatever colour the map chose.
        EXPECT_EQ(pixelAt(image, ax.dataToPixel({0, 0})),
                  vmin == vmax ? QColor("#0000ff") : expected(0, vmin, vmax));
    }
}

TEST(Render, TriangleCellsAreDiamondsOverTheBaseLineAndNothingElseIsPainted) {
    plot::Figure figure(4, 4, 50);
    plot::Axes& ax = bareAxes(figure);
    ax.triangle(kMatrix, kMap, 0, 3);
    ax.setYLimits(-1, 4);  // leave room under the base line, where the lower triangle must not show
    const QImage image = figure.toImage();
    for (int i = 0; i < 4; ++i) {
        for (int j = i + 1; j < 4; ++j) {
            // Cell (i, j) sits over the middle of its span at a height equal to its distance from
            // the diagonal: cell (0, 3) is centred on (2, 3) and cell (1, 2) on (2, 1).
            const QPointF centre((i + j + 1) / 2.0, j - i);
            EXPECT_EQ(pixelAt(image, ax.dataToPixel(centre)), expected(kCells[i * 4 + j], 0, 3))
                << "diamond " << i << "," << j;
            // Half a unit above and below the centre is still the same diamond (height 2).
            EXPECT_EQ(pixelAt(image, ax.dataToPixel(centre + QPointF(0, 0.6))),
                      expected(kCells[i * 4 + j], 0, 3));
            EXPECT_EQ(pixelAt(image, ax.dataToPixel(centre - QPointF(0, 0.6))),
                      expected(kCells[i * 4 + j], 0, 3));
        }
        // Diagonal cells are triangles standing on the base from x = i to i + 1 (cell 1 holds NaN).
        EXPECT_EQ(pixelAt(image, ax.dataToPixel({i + 0.5, 0.35})), expected(kCells[i * 5], 0, 3))
            << "diagonal " << i;
    }
    // The first two points lie under the base line. The others lie beside the slopes, which run
    // from (0, 0) and (4, 0) up to (2, 4): at height 2 the right slope is at x = 3, so 3.8 is
    // outside.
    for (const QPointF outside :
         {QPointF(1.5, -0.5), QPointF(3.5, -0.2), QPointF(0.3, 3.5), QPointF(3.8, 2.0)}) {
        EXPECT_EQ(pixelAt(image, ax.dataToPixel(outside)), QColor(Qt::white))
            << outside.x() << "," << outside.y();
    }
}

TEST(Render, MarkerDiameterIsSqrtOfItsAreaInPointsAtAnyDpi) {
    for (const double dpi : {72.0, 144.0}) {
        plot::Figure figure(1, 1, dpi);
        plot::Axes& ax = bareAxes(figure);
        ax.setXLimits(0, 10);
        ax.setYLimits(0, 10);
        ax.scatter(QPolygonF({QPointF(5, 5)}), {400.0, Qt::black, 1.0});
        const QImage image = figure.toImage();
        const int row = static_cast<int>(ax.dataToPixel({5, 5}).y());
        // The ring crosses the centre row twice; the midlines of the two crossings are one diameter apart.
        std::vector<int> darkColumns;
        for (int x = 0; x < image.width(); ++x) {
            if (dark(image.pixelColor(x, row))) {
                darkColumns.push_back(x);
            }
        }
        // A blank picture stops here, before the divisions by the two counts.
        ASSERT_GE(darkColumns.size(), 2u);
        const double centre = ax.dataToPixel({5, 5}).x();
        double left = 0, right = 0;
        int leftCount = 0, rightCount = 0;
        // Averages the pixel centres on each side. Dark columns 25 and 26, for example, give a
        // midline at (25.5 + 26.5) / 2 = 26.
        for (int x : darkColumns) {
            (x < centre ? left : right) += x + 0.5;
            ++(x < centre ? leftCount : rightCount);
        }
        const double diameter = right / rightCount - left / leftCount;
        // A point is 1/72 inch, so an area of 400 gives a diameter of 20 pixels at 72 dpi and 40
        // at 144 dpi.
        EXPECT_NEAR(diameter, std::sqrt(400.0) * dpi / 72.0, 1.0) << "dpi " << dpi;
    }
}

TEST(Render, TicksSitOnAMovedAxisLineAndOnlyWithinTheLimits) {
    plot::Figure figure(4, 4, 72);
    plot::Axes& ax = figure.addAxes({0.1, 0.1, 0.8, 0.8});
    ax.setXLimits(0, 4);
    ax.setYLimits(-1, 4);
    ax.spine(plot::Side::Bottom).position = 0.0;
    // With the axis lines hidden, dark pixels at the sampled places can only come from tick marks.
    for (plot::Side side : {plot::Side::Left, plot::Side::Right, plot::Side::Bottom, plot::Side::Top}) {
        ax.spine(side).visible = false;
    }
    // The tick at 9 lies beyond the x limit of 4 and must not be painted.
    ax.setXTicks({2, 9}, {"", ""});
    // At 72 dpi a point equals a pixel, so the sample 5 pixels below the line falls half-way along
    // the mark.
    ax.xTicks().length = 10;
    ax.xTicks().width = 3;
    const QImage image = figure.toImage();
    // Pixel y grows downwards: adding to it moves below the axis line, subtracting moves above.
    const QPointF base = ax.dataToPixel({2, 0});
    EXPECT_TRUE(dark(pixelAt(image, base + QPointF(0, 5)))) << "mark under the moved line";
    EXPECT_FALSE(dark(pixelAt(image, base + QPointF(0, -3)))) << "marks point outward";
    EXPECT_FALSE(dark(pixelAt(image, {base.x(), ax.transform().box().bottom() + 5})))
        << "nothing at the box edge";
    EXPECT_FALSE(dark(pixelAt(image, base + QPointF(10, 5)))) << "only one mark";
}
