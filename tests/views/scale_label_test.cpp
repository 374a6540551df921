// The colour-scale label spreads its tab-separated values under the slider's ends and middle.
#include "views/scale_label.h"

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>

namespace {

// Columns holding any dark pixel, as a fraction of the width: where the text was drawn.
std::vector<double> inked_columns(QLabel& label) {
    const QImage image = label.grab().toImage();
    std::vector<double> columns;
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            if (qGray(image.pixel(x, y)) < 100) {
                columns.push_back(static_cast<double>(x) / image.width());
                break;
            }
        }
    }
    return columns;
}

TEST(ScaleLabel, TabSeparatedValuesSitAtTheEndsAndTheMiddle) {
    ScaleLabel label("0\t\t25\t\t50");
    label.resize(200, 20);
    EXPECT_LT(label.minimumSizeHint().width(), 100);  // fits under a slider in a narrow group
    const std::vector<double> inked = inked_columns(label);
    ASSERT_FALSE(inked.empty());
    EXPECT_LT(inked.front(), 0.05);
    EXPECT_GT(inked.back(), 0.95);
    EXPECT_TRUE(std::any_of(inked.begin(), inked.end(), [](double x) { return x > 0.45 && x < 0.55; }));
    EXPECT_FALSE(std::any_of(inked.begin(), inked.end(), [](double x) { return x > 0.15 && x < 0.4; }));
}

// A window too narrow for all three values keeps the two ends apart instead of printing the middle over them.
TEST(ScaleLabel, SqueezedValuesKeepTheirEndsApart) {
    ScaleLabel label("0\t\t148846\t\t297692");
    label.resize(label.fontMetrics().horizontalAdvance("0148846297692"), 20);
    const std::vector<double> inked = inked_columns(label);
    ASSERT_FALSE(inked.empty());
    // The ink right of the first value is the last value alone, not the middle one run into it.
    const double last_block = inked.back() - *std::find_if(inked.begin(), inked.end(), [&](double x) {
        return x > static_cast<double>(label.fontMetrics().horizontalAdvance("00")) / label.width();
    });
    EXPECT_LE(last_block * label.width(), label.fontMetrics().horizontalAdvance("297692") + 2);
}

TEST(ScaleLabel, TextWithoutTabsShowsAsAPlainLabel) {
    const QString text = "0                    12                    25";
    ScaleLabel spread(text);
    QLabel plain(text);
    for (QLabel* label : {static_cast<QLabel*>(&spread), &plain}) label->resize(300, 20);
    EXPECT_EQ(spread.sizeHint(), plain.sizeHint());
    EXPECT_EQ(spread.grab().toImage(), plain.grab().toImage());
}

}  // namespace
