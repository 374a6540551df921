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
        ASSERT_EQ(fields.size(), 3);
        const int level = fields[1].toInt();
        EXPECT_EQ(hexOf(maps.at(fields[0]).table()[level]), fields[2])
            << fields[0].toStdString() << " " << level;
        ++checked;
    }
    EXPECT_EQ(checked, 2 * plot::ColorMap::kLevels);
}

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

TEST(ColorMap, ColorizeGivesOnePixelPerCellAndLeavesNaNTransparent) {
    const plot::ColorMap map({"#0000ff", "#ff0000"});
    // With a NaN the image needs a transparent colour; without, it may be stored differently.
    const std::vector<std::vector<double>> matrices{{0.0, 1.0, kNaN, 2.0, kInf, -1.0},
                                                    {0.0, 1.0, 0.5, 2.0, kInf, -1.0}};
    for (const auto& values : matrices) {
        for (const auto& [vmin, vmax] : {std::pair{0.0, 2.0}, std::pair{1.0, 1.0}}) {
            const QImage image = map.colorize(plot::MatrixView(values.data(), 2, 3), vmin, vmax);
            ASSERT_EQ(image.size(), QSize(3, 2));
            for (int r = 0; r < 2; ++r) {
                for (int c = 0; c < 3; ++c) {
                    const double v = values[r * 3 + c];
                    const QColor expected = std::isnan(v) ? QColor(Qt::transparent)
                                                          : map.color(plot::ColorMap::levelOf(v, vmin, vmax));
                    EXPECT_EQ(image.pixelColor(c, r), expected)
                        << r << "," << c << " in " << vmin << ".." << vmax;
                }
            }
        }
    }
    const std::vector<double> ends{0.0, 2.0};
    const QImage image = map.colorize(plot::MatrixView(ends.data(), 1, 2), 0.0, 2.0);
    EXPECT_EQ(image.pixelColor(0, 0), QColor("#0000ff"));
    EXPECT_EQ(image.pixelColor(1, 0), QColor("#ff0000"));
}

TEST(ColorMap, RefusesEmptyOrUnknownColours) {
    EXPECT_THROW(plot::ColorMap(QStringList{}), std::invalid_argument);
    EXPECT_THROW(plot::ColorMap(QStringList{"#ffffff", "notacolour"}), std::invalid_argument);
    EXPECT_EQ(plot::ColorMap({"Green"}).color(200), QColor("#008000"));
}
