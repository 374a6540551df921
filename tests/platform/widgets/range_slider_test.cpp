/*
 * Drives a two-handled slider through its setters and through mouse, key and wheel events sent
 * straight to the widget, then checks the value pair and the emitted signals. ColourScale holds
 * the slider and translates values into widget positions, so the drags follow the handle geometry
 * of whichever style is active. Each test, or each case in a loop, builds its own ColourScale,
 * because the slider remembers which handle was used last. A QApplication must exist before one is
 * built.
 */
#include "platform/widgets/range_slider.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QWheelEvent>
#include <utility>

namespace {

using Pair = std::pair<int, int>;

// The slider as the colour scale uses it: range 0–50, handles 0 and 25.
struct ColourScale {
    RangeSlider slider;
    ColourScale() {
        slider.resize(300, 30);
        slider.setRange(0, 50);
        slider.setValue(0, 25);
        slider.setTickInterval(1);
    }
    // Widget x where a handle at this value is centred.
    int xOf(int value) const {
        // Describes an ordinary one-handle slider standing at the value and asks the style for its
        // handle rectangle. Any value in the range can be located this way, whether or not a
        // handle is there.
        QStyleOptionSlider option;
        option.initFrom(&slider);
        option.orientation = Qt::Horizontal;
        option.minimum = slider.minimum();
        option.maximum = slider.maximum();
        option.sliderPosition = value;
        option.sliderValue = value;
        return slider.style()
            ->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, &slider)
            .center()
            .x();
    }
    // `held` is the button state after the event: the left button during press and move, none at
    // release. sendEvent() returns once the slider has handled the event, so results can be
    // checked at once.
    void mouse(QEvent::Type type, int x, Qt::MouseButtons held) {
        const QPointF at(x, slider.height() / 2);
        QMouseEvent event(type, at, slider.mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(&slider, &event);
    }
    // The start is a slider value but the end is a widget x, which lets a test drag beyond the
    // widget's edge.
    void drag(int fromValue, int toX) {
        mouse(QEvent::MouseButtonPress, xOf(fromValue), Qt::LeftButton);
        mouse(QEvent::MouseMove, toX, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, toX, Qt::NoButton);
    }
};

}  // namespace

TEST(RangeSlider, SetValueSortsAndClampsIntoTheRange) {
    struct Case {
        int low, high;
        Pair expected;
    };
    // Covers ordered, swapped, both ends outside, both above the maximum, and equal values. For 70
    // and 80 both handles end on 50.
    const Case cases[] = {
        {10, 20, {10, 20}}, {30, 5, {5, 30}}, {-7, 60, {0, 50}}, {70, 80, {50, 50}}, {12, 12, {12, 12}}};
    for (const Case& c : cases) {
        ColourScale scale;
        scale.slider.setValue(c.low, c.high);
        EXPECT_EQ(scale.slider.value(), c.expected) << c.low << "," << c.high;
    }
}

TEST(RangeSlider, NarrowingTheRangeClampsTheHandlesAndSaysSo) {
    ColourScale scale;
    scale.slider.setValue(10, 40);
    // Created after setValue(), so the spy counts only signals caused by the range changes.
    QSignalSpy changed(&scale.slider, qOverload<int, int>(&RangeSlider::valueChanged));
    scale.slider.setMaximum(30);
    EXPECT_EQ(scale.slider.value(), Pair(10, 30));
    // Moves both handles at once, 10 up to 20 and 30 down to 25, yet counts as one signal: two
    // range changes give two signals in all.
    scale.slider.setRange(20, 25);
    EXPECT_EQ(scale.slider.value(), Pair(20, 25));
    ASSERT_EQ(changed.size(), 2);
    EXPECT_EQ(changed.last(), QVariantList({20, 25}));
}

TEST(RangeSlider, DraggingMovesTheNearestHandleWithinItsNeighbourAndSignalsLikeASlider) {
    ColourScale scale;
    QSignalSpy moved(&scale.slider, qOverload<int, int>(&RangeSlider::sliderMoved));
    QSignalSpy released(&scale.slider, &RangeSlider::sliderReleased);

    scale.drag(25, scale.xOf(40));
    EXPECT_EQ(scale.slider.value(), Pair(0, 40));
    ASSERT_FALSE(moved.isEmpty());
    EXPECT_EQ(moved.last(), QVariantList({0, 40}));
    EXPECT_EQ(released.size(), 1);

    // The high handle cannot pass the low one, nor leave the range.
    scale.slider.setValue(10, 40);
    // Position 2 lies below the low handle at 10, so the high handle stops there and both share
    // 10.
    scale.drag(40, scale.xOf(2));
    EXPECT_EQ(scale.slider.value(), Pair(10, 10));
    // Starts from the shared value and ends 50 pixels past the right edge; the high handle leaves
    // the low one and stops at the maximum.
    scale.drag(10, scale.slider.width() + 50);
    EXPECT_EQ(scale.slider.value(), Pair(10, 50));
    EXPECT_EQ(released.size(), 3);

    // A press on the groove brings the nearest handle there.
    scale.slider.setValue(10, 40);
    // 15 is 5 steps from the low handle and 25 from the high one, so the low handle jumps there
    // without a move event.
    scale.mouse(QEvent::MouseButtonPress, scale.xOf(15), Qt::LeftButton);
    scale.mouse(QEvent::MouseButtonRelease, scale.xOf(15), Qt::NoButton);
    EXPECT_EQ(scale.slider.value(), Pair(15, 40));
}

// A press on two stacked handles cannot tell which one is meant. The first movement decides: from
// 20, a drag to 40 moves the high handle and a drag to 5 the low one.
TEST(RangeSlider, HandlesOnOneValueSeparateInTheDirectionOfTheDrag) {
    for (const auto& [toValue, expected] : {std::pair{40, Pair(20, 40)}, std::pair{5, Pair(5, 20)}}) {
        ColourScale scale;
        scale.slider.setValue(20, 20);
        scale.drag(20, scale.xOf(toValue));
        EXPECT_EQ(scale.slider.value(), expected) << "to " << toValue;
    }
}

TEST(RangeSlider, KeysAndWheelMoveTheHandleLastUsed) {
    ColourScale scale;
    QSignalSpy changed(&scale.slider, qOverload<int, int>(&RangeSlider::valueChanged));
    // Before any drag the keys move the high handle, from 25 to 26.
    QTest::keyClick(&scale.slider, Qt::Key_Right);
    EXPECT_EQ(scale.slider.value(), Pair(0, 26));
    // Makes the low handle the current one, so the keys, the wheel and End below act on it.
    scale.drag(0, scale.xOf(5));
    QTest::keyClick(&scale.slider, Qt::Key_Left);
    QTest::keyClick(&scale.slider, Qt::Key_Left);
    EXPECT_EQ(scale.slider.value(), Pair(3, 26));
    // One wheel notch is an angle of 120, so -240 is two notches down and takes the low handle
    // from 3 to 1.
    QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -240), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&scale.slider, &wheel);
    EXPECT_EQ(scale.slider.value(), Pair(1, 26));
    // End goes as far as the low handle may go, which is the high handle at 26 and not the maximum
    // of 50.
    QTest::keyClick(&scale.slider, Qt::Key_End);
    EXPECT_EQ(scale.slider.value(), Pair(26, 26));
    EXPECT_EQ(changed.last(), QVariantList({26, 26}));
}

TEST(RangeSlider, StyleSheetSetsTheBarColourPaintedBetweenTheHandles) {
    ColourScale scale;
    scale.slider.setStyleSheet("QSlider{qproperty-barColor: #123456}");
    // Qt applies qproperty- values when the widget is polished. The slider is never shown here, so
    // polishing has to be forced.
    scale.slider.ensurePolished();
    EXPECT_EQ(scale.slider.barColor(), QColor("#123456"));
    scale.slider.setValue(10, 40);
    const QImage shown = scale.slider.grab().toImage();
    const int y = scale.slider.height() / 2;
    // 25 lies between the handles at 10 and 40 and shows the bar; 45 lies beyond the high handle
    // and must not.
    EXPECT_EQ(shown.pixelColor(scale.xOf(25), y), QColor("#123456"));
    EXPECT_NE(shown.pixelColor(scale.xOf(45), y), QColor("#123456"));
}
