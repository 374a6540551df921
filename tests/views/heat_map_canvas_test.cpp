// The selection rectangle over a Discovery figure, driven by real mouse events.
#include "views/heat_map_canvas.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <array>

#include "platform/plot/color_map.h"
#include "platform/plot/figure.h"

namespace {

// Counts the paints the canvas receives, to tell a repaint at once from none.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

class HeatMapCanvasTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto figure = std::make_shared<plot::Figure>(3, 3, 50);  // 150 × 150 px
        figure->addAxes(plot::Position{0, 0, 1, 1})
            .imshow(plot::MatrixView(values.data(), 2, 2), plot::ColorMap({"#ffffff", "#ff0000"}), 0, 4);
        canvas = std::make_unique<HeatMapCanvas>(figure);
        canvas->installEventFilter(&counter);
        canvas->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(canvas.get()));
    }

    // The pen is 2 px wide around the edge, so one of the two pixels at the edge must be black.
    bool black_at_edge(const QImage& image, int x, int y, bool vertical_edge) const {
        const QPoint first(x, y);
        const QPoint second = vertical_edge ? QPoint(x - 1, y) : QPoint(x, y - 1);
        return image.pixelColor(first) == Qt::black || image.pixelColor(second) == Qt::black;
    }

    std::array<double, 4> values{1, 2, 3, 4};
    PaintCounter counter;
    std::unique_ptr<HeatMapCanvas> canvas;
};

TEST_F(HeatMapCanvasTest, DragDrawsARectangleThatFollowsThePointerInAnyDirection) {
    EXPECT_FALSE(canvas->press);
    EXPECT_FALSE(canvas->rect);
    EXPECT_EQ(canvas->size(), QSize(150, 150));

    counter.paints = 0;
    QTest::mousePress(canvas.get(), Qt::LeftButton, {}, QPoint(40, 40));
    EXPECT_GE(counter.paints, 1);  // repainted at once, before any event processing
    EXPECT_TRUE(canvas->press);
    EXPECT_EQ(canvas->start_x, 40);
    EXPECT_EQ(canvas->start_y, 40);
    EXPECT_EQ(canvas->rect, QRect(40, 40, 0, 0));

    counter.paints = 0;
    QTest::mouseMove(canvas.get(), QPoint(100, 90));
    EXPECT_GE(counter.paints, 1);
    EXPECT_EQ(canvas->rect, QRect(40, 40, 60, 50));
    QImage shown = canvas->grab().toImage();
    EXPECT_TRUE(black_at_edge(shown, 40, 65, true));
    EXPECT_TRUE(black_at_edge(shown, 100, 65, true));
    EXPECT_TRUE(black_at_edge(shown, 70, 40, false));
    EXPECT_TRUE(black_at_edge(shown, 70, 90, false));
    EXPECT_NE(shown.pixelColor(70, 65), Qt::black);

    // Back over the start toward the top left: negative sizes draw on that side.
    QTest::mouseMove(canvas.get(), QPoint(20, 30));
    EXPECT_EQ(canvas->rect->width(), -20);
    EXPECT_EQ(canvas->rect->height(), -10);
    shown = canvas->grab().toImage();
    EXPECT_TRUE(black_at_edge(shown, 20, 35, true));
    EXPECT_TRUE(black_at_edge(shown, 30, 30, false));
    EXPECT_NE(shown.pixelColor(100, 65), Qt::black);  // the earlier rectangle is gone

    counter.paints = 0;
    QTest::mouseRelease(canvas.get(), Qt::LeftButton, {}, QPoint(20, 30));
    EXPECT_EQ(counter.paints, 0);  // the last rectangle stays on screen until the next paint
    EXPECT_FALSE(canvas->press);
    EXPECT_FALSE(canvas->rect);
    shown = canvas->grab().toImage();
    EXPECT_NE(shown.pixelColor(20, 35), Qt::black);
    EXPECT_NE(shown.pixelColor(19, 35), Qt::black);
}

TEST_F(HeatMapCanvasTest, FigureHandlingRunsBeforeTheSelection) {
    std::vector<std::string> seen;
    QObject::connect(canvas.get(), &plot::FigureCanvas::pressed, [&](const plot::MouseEvent& event) {
        seen.push_back(std::string("press, selecting ") + (canvas->press ? "yes" : "no") +
                       (event.data ? ", in axes" : ", outside"));
    });
    QObject::connect(canvas.get(), &plot::FigureCanvas::moved, [&](const plot::MouseEvent&) {
        seen.push_back(std::string("move, rect ") +
                       (canvas->rect && canvas->rect->width() == 30 ? "new" : "old"));
    });
    QObject::connect(canvas.get(), &plot::FigureCanvas::released, [&](const plot::MouseEvent&) {
        seen.push_back(std::string("release, selecting ") + (canvas->press ? "yes" : "no"));
    });
    QTest::mousePress(canvas.get(), Qt::RightButton, {}, QPoint(50, 50));
    QTest::mouseMove(canvas.get(), QPoint(80, 70));
    QTest::mouseRelease(canvas.get(), Qt::RightButton, {}, QPoint(80, 70));
    EXPECT_EQ(seen, (std::vector<std::string>{"press, selecting no, in axes", "move, rect old",
                                              "release, selecting yes"}));

    // Without a button held a move reports to the figure but draws nothing.
    QTest::mouseMove(canvas.get(), QPoint(90, 90));
    EXPECT_FALSE(canvas->rect);
    EXPECT_EQ(seen.back(), "move, rect old");
}

}  // namespace
