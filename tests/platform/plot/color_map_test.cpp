/*
 * Checks the colour map in three steps: the table of colours against Matplotlib's, the choice of a
 * level for a value, and the painting of whole matrices, which must agree with the first two cell
 * by cell. Values outside the range clamp to the end colours, NaN becomes transparent, and a range
 * of zero width sends the other values to level 0.
 */
#include "platform/plot/color_map.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTextStream>
#include <cmath>
#include <limits>
#include <map>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

const QStringList kInteraction{"#ffffff", "#ffcdcd", "#ff9b9b", "#ff6969", "#ff3737", "#ff0000"};
const QStringList kKeywords{"white", "green", "purple"};
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

QString hexOf(QRgb premultiplied) {
    // The table holds premultiplied colours, so they are converted back before the comparison; the
    // alpha is written last, as #rrggbbaa.
    const QRgb c = qUnpremultiply(premultiplied);
    return QString::asprintf("#%02x%02x%02x%02x", qRed(c), qGreen(c), qBlue(c), qAlpha(c));
}

}  // namespace

TEST(ColorMap, TableMatchesMatplotlibLevelForLevel) {
    QFile golden(CORVEX_SOURCE_DIR "/tests/platform/plot/golden/colormap_golden.txt");
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly | QIODevice::Text));
    const std::map<QString, plot::ColorMap> maps{{"interaction", plot::ColorMap(kInteraction)},
                                                 {"keywords", plot::ColorMap(kKeywords)}};
    QTextStream in(&golden);
    int checked = 0;
    while (!in.atEnd()) {
        const QStringList fields = in.readLine().split(' ');
        // A line is map name, level and colour. A blank or damaged line stops the test here,
        // before the fields are indexed.
        ASSERT_EQ(fields.size(), 3);
        const int level = fields[1].toInt();
        EXPECT_EQ(hexOf(maps.at(fields[0]).table()[level]), fields[2])
            << fields[0].toStdString() << " " << level;
        ++checked;
    }
    // Without this count a shortened or empty golden file would pass; both maps together have 2 ×
    // 256 = 512 levels.
    EXPECT_EQ(checked, 2 * plot::ColorMap::kLevels);
}

// The share of the range is scaled by 256 and rounded down: 0.0015 in 0..0.0025 is 0.6, times 256
// is 153.6, so level 153. Rounding to nearest would give 154.
TEST(ColorMap, LevelFollowsFloorOfTTimes256WithClamping) {
    struct Case {
        double v, vmin, vmax;
        int level;
    };
    const Case cases[] = {
        {-5.0, 0.0, 10.0, 0},                  // below vmin: first colour
        {0.0, 0.0, 10.0, 0},                   // at vmin
        {10.0 / 256.0, 0.0, 10.0, 1},          // first boundary
        {10.0 / 256.0 * 0.999, 0.0, 10.0, 0},  // just under it
        {5.0, 0.0, 10.0, 128},
        {9.99, 0.0, 10.0, 255},
        {10.0, 0.0, 10.0, 255},  // t = 1 is the last level, not one past it
        {11.0, 0.0, 10.0, 255},  // above vmax: last colour
        {kInf, 0.0, 10.0, 255},
        {-kInf, 0.0, 10.0, 0},
        {0.0015, 0.0, 0.0025, 153},  // balanced units
        {3.0, 3.0, 3.0, 0},          // vmin == vmax: every value takes the first colour
        {99.0, 3.0, 3.0, 0},
        {-99.0, 3.0, 3.0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(plot::ColorMap::levelOf(c.v, c.vmin, c.vmax), c.level)
            << c.v << " in [" << c.vmin << ", " << c.vmax << "]";
    }
}

TEST(ColorMap, ColorizeGivesEveryCellItsLevelColourAndLeavesNaNTransparent) {
    struct Matrix {
        std::vector<double> values;
        int rows, cols;
    };
    std::vector<double> ramp;  // one cell on every level of [0, 256], then a NaN
    for (int level = 0; level < plot::ColorMap::kLevels; ++level) {
        // Over 0..256 one unit is one level, and the half puts each value in the middle of its
        // level, away from boundaries where rounding could tip it over.
        ramp.push_back(level + 0.5);
    }
    ramp.push_back(kNaN);
    // The first two matrices differ only in their third cell, NaN against 0.5, so the same values
    // are painted with and without a transparent cell.
    const std::vector<Matrix> matrices{{{0.0, 1.0, kNaN, 2.0, kInf, -1.0}, 2, 3},
                                       {{0.0, 1.0, 0.5, 2.0, kInf, -1.0}, 2, 3},
                                       {ramp, 1, static_cast<int>(ramp.size())}};
    // The first map repeats colours between levels, the second has 256 different ones: NaN is stored
    // differently in the two.
    for (const QStringList& colours : {kInteraction, QStringList{"#0000ff", "#ff0000"}}) {
        const plot::ColorMap map(colours);
        for (const Matrix& m : matrices) {
            // The ramp needs 256 for its one-unit levels. The small matrices use 2, so that their
            // 2.0 falls exactly on vmax while infinity lies above the range and −1 below it.
            const double top = m.cols > 3 ? 256.0 : 2.0;
            // The second range has no width: the numbers take the first colour, and NaN must still
            // come out transparent.
            for (const auto& [vmin, vmax] : {std::pair{0.0, top}, std::pair{1.0, 1.0}}) {
                const QImage image =
                    map.colorize(plot::MatrixView(m.values.data(), m.rows, m.cols), vmin, vmax);
                ASSERT_EQ(image.size(), QSize(m.cols, m.rows));
                for (int r = 0; r < m.rows; ++r) {
                    for (int c = 0; c < m.cols; ++c) {
                        const double v = m.values[r * m.cols + c];
                        const QColor expected = std::isnan(v)
                                                    ? QColor(Qt::transparent)
                                                    : map.color(plot::ColorMap::levelOf(v, vmin, vmax));
                        // An image is addressed by column first and the matrix by row first;
                        // swapping them would transpose the picture.
                        ASSERT_EQ(image.pixelColor(c, r), expected)
                            << colours.size() << " colours, cell " << r << "," << c << " in " << vmin << ".."
                            << vmax;
                    }
                }
            }
        }
    }
}

TEST(ColorMap, RefusesEmptyOrUnknownColours) {
    EXPECT_THROW(plot::ColorMap(QStringList{}), std::invalid_argument);
    EXPECT_THROW(plot::ColorMap(QStringList{"#ffffff", "notacolour"}), std::invalid_argument);
    // A single colour fills the whole map, so level 200 is as green as level 0. The name is read
    // without regard to case, and green is #008000, not the full #00ff00.
    EXPECT_EQ(plot::ColorMap({"Green"}).color(200), QColor("#008000"));
}
