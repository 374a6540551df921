/*
 * Drives the canvas widget with synthetic mouse and wheel events and checks what it reports: the
 * axes under the pointer, the position in that axes' data units, the button and the wheel
 * direction. A recorder connected to the canvas's signals keeps the events in order, so a test
 * sends input first and reads the lists afterwards. The last test compares the painted widget with
 * the figure's own image and checks that a subclass can add to the painting and the mouse
 * handling.
 */
#include "platform/plot/figure_canvas.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>
#include <QWheelEvent>
#include <vector>

namespace {

// 200 × 200 pixels: a main axes over the whole figure (x 0..10, y 0..10 upward) and a colour bar on top
// of its top-left corner, as in the triangle view.
std::shared_ptr<plot::Figure> twoAxesFigure() {
    auto figure = std::make_shared<plot::Figure>(4, 4, 50);
    plot::Axes& main = figure->addAxes({0, 0, 1, 1});
    main.setXLimits(0, 10);
    main.setYLimits(0, 10);
    main.scatter(QPolygonF({QPointF(5, 5)}));
    // The fractions count from the bottom: on 200 pixels the bar covers x 20..40 and, measured
    // from the top, y 20..60, for the values 0..8.
    figure->addColorBar({0.1, 0.7, 0.1, 0.2}, plot::ColorMap({"white", "red"}), 0, 8);
    return figure;
}

// The connections capture this, so a recorder must stay where it was built and outlive the events
// the canvas sends.
struct Recorder {
    std::vector<plot::MouseEvent> pressed, released, moved, scrolled;
    explicit Recorder(plot::FigureCanvas& canvas) {
        QObject::connect(&canvas, &plot::FigureCanvas::pressed,
                         [this](const plot::MouseEvent& e) { pressed.push_back(e); });
        QObject::connect(&canvas, &plot::FigureCanvas::released,
                         [this](const plot::MouseEvent& e) { released.push_back(e); });
        QObject::connect(&canvas, &plot::FigureCanvas::moved,
                         [this](const plot::MouseEvent& e) { moved.push_back(e); });
        QObject::connect(&canvas, &plot::FigureCanvas::scrolled,
                         [this](const plot::MouseEvent& e) { scrolled.push_back(e); });
    }
};

void sendWheel(QWidget& widget, const QPoint& at, int delta) {
    // The turn is given as an angle delta, with 120 for one notch of a common wheel and a positive
    // value away from the user; the pixel delta stays empty.
    QWheelEvent wheel(QPointF(at), QPointF(widget.mapToGlobal(at)), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // Delivered at once, without the event loop, so the recorder has the result as soon as this
    // returns.
    QApplication::sendEvent(&widget, &wheel);
}

// What a derived canvas (with a selection rectangle) does: the figure first, then its own drawing.
class OverlayCanvas : public plot::FigureCanvas {
  public:
    using plot::FigureCanvas::FigureCanvas;
    int presses = 0;

  protected:
    void paintEvent(QPaintEvent* event) override {
        // The figure has to be painted first, or it would cover the black square.
        plot::FigureCanvas::paintEvent(event);
        QPainter(this).fillRect(QRect(0, 0, 10, 10), Qt::black);
    }
    void mousePressEvent(QMouseEvent* event) override {
        // The base handler sends the pressed signal; an override that left it out would silence
        // the listeners.
        plot::FigureCanvas::mousePressEvent(event);
        ++presses;
    }
};

}  // namespace

TEST(FigureCanvas, ReportsButtonsWithDataCoordinatesOfTheAxesUnderThePointer) {
    auto figure = twoAxesFigure();
    plot::FigureCanvas canvas(figure);
    EXPECT_EQ(canvas.size(), QSize(200, 200));
    EXPECT_EQ(&canvas.figure(), figure.get());
    Recorder events(canvas);

    QTest::mouseClick(&canvas, Qt::LeftButton, Qt::NoModifier, QPoint(150, 60));
    ASSERT_EQ(events.pressed.size(), 1u);
    ASSERT_EQ(events.released.size(), 1u);
    // This refers into the recorder's vector and may dangle once another press is appended, so it
    // is used only before the next click.
    const plot::MouseEvent& press = events.pressed.front();
    EXPECT_EQ(press.inaxes, figure->axes()[0].get());
    ASSERT_TRUE(press.data);
    // Ten units over 200 pixels are 20 pixels each: 150 / 20 = 7.5.
    EXPECT_NEAR(press.data->x(), 7.5, 1e-9);
    EXPECT_NEAR(press.data->y(), 7.0, 1e-9);  // y grows upward: 140 of 200 pixels from the bottom
    EXPECT_EQ(press.button, Qt::LeftButton);
    EXPECT_FALSE(press.dblclick);
    EXPECT_EQ(events.released.front().button, Qt::LeftButton);

    // The colour bar lies over the main axes and, added last, takes the pointer: its own data units.
    QTest::mouseClick(&canvas, Qt::RightButton, Qt::NoModifier, QPoint(30, 40));
    const plot::MouseEvent& onBar = events.pressed.back();
    EXPECT_EQ(onBar.inaxes, figure->axes()[1].get());
    ASSERT_TRUE(onBar.data);
    // The bar's bottom is at pixel 60 and it is 40 pixels high, so pixel 40 is halfway up, the
    // value 4.
    EXPECT_NEAR(onBar.data->y(), 8.0 * (60 - 40) / 40.0, 1e-9);
    EXPECT_EQ(onBar.button, Qt::RightButton);

    QTest::mouseDClick(&canvas, Qt::LeftButton, Qt::NoModifier, QPoint(20, 180));
    // A double click arrives through the same signal as a press, with dblclick set; pixel (20,
    // 180) is one unit from the left and from the bottom.
    const plot::MouseEvent& twice = events.pressed.back();
    EXPECT_TRUE(twice.dblclick);
    ASSERT_TRUE(twice.data);
    EXPECT_NEAR(twice.data->x(), 1.0, 1e-9);
    EXPECT_NEAR(twice.data->y(), 1.0, 1e-9);
}

TEST(FigureCanvas, ReportsMotionAndWheelAndNothingOutsideTheAxes) {
    auto figure = std::make_shared<plot::Figure>(4, 4, 50);
    plot::Axes& ax = figure->addAxes({0.25, 0.25, 0.5, 0.5});  // pixels 50..150 both ways
    ax.setXLimits(0, 1);
    ax.setYLimits(0, 1);
    ax.setYInverted();
    plot::FigureCanvas canvas(figure);
    Recorder events(canvas);

    QMouseEvent move(QEvent::MouseMove, QPointF(75, 125), QPointF(canvas.mapToGlobal(QPoint(75, 125))),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&canvas, &move);
    ASSERT_EQ(events.moved.size(), 1u);
    ASSERT_TRUE(events.moved[0].data);
    // The axes is 100 pixels wide from pixel 50: (75 − 50) / 100 = 0.25.
    EXPECT_NEAR(events.moved[0].data->x(), 0.25, 1e-9);
    EXPECT_NEAR(events.moved[0].data->y(), 0.75, 1e-9);  // inverted: y grows downward

    QMouseEvent outside(QEvent::MouseMove, QPointF(10, 10), QPointF(canvas.mapToGlobal(QPoint(10, 10))),
                        Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&canvas, &outside);
    // Motion outside the axes is still reported, but with no axes and no data position, so a
    // listener must test data before using it.
    EXPECT_EQ(events.moved[1].inaxes, nullptr);
    EXPECT_FALSE(events.moved[1].data);

    sendWheel(canvas, QPoint(100, 100), 120);
    // A turn of two notches gives one event, not two: only the direction is reported, and three
    // sends make three events.
    sendWheel(canvas, QPoint(100, 100), -240);
    sendWheel(canvas, QPoint(5, 5), 120);
    ASSERT_EQ(events.scrolled.size(), 3u);
    EXPECT_EQ(events.scrolled[0].step, plot::WheelStep::Up);
    EXPECT_EQ(events.scrolled[1].step, plot::WheelStep::Down);
    ASSERT_TRUE(events.scrolled[1].data);
    EXPECT_NEAR(events.scrolled[1].data->x(), 0.5, 1e-9);
    // The wheel at (5, 5) is outside the axes, so the event comes without a position.
    EXPECT_FALSE(events.scrolled[2].data);
}

TEST(FigureCanvas, PaintsTheRenderedFigureAndLetsSubclassesDrawOverIt) {
    auto figure = twoAxesFigure();
    OverlayCanvas canvas(figure);
    Recorder events(canvas);
    // Grabbing paints the widget into a pixmap through its paintEvent, so the canvas need not be
    // shown on a screen.
    const QImage shown = canvas.grab().toImage();
    const QImage rendered = figure->toImage();
    // The points stay clear of the overlay's 10 × 10 corner: the scatter marker in the centre, the
    // colour bar, the far corner and an empty spot.
    for (const QPoint p : {QPoint(100, 100), QPoint(30, 40), QPoint(199, 199), QPoint(120, 80)}) {
        EXPECT_EQ(shown.pixelColor(p), rendered.pixelColor(p)) << p.x() << "," << p.y();
    }
    EXPECT_EQ(shown.pixelColor(5, 5), QColor(Qt::black));

    QTest::mouseClick(&canvas, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    // One click must reach both the subclass's counter and the listeners of the base class, each
    // exactly once.
    EXPECT_EQ(canvas.presses, 1);
    EXPECT_EQ(events.pressed.size(), 1u);
}
