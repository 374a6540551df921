/*
 * A slider with two handles that borrows the range, steps and style drawing of QSlider but keeps
 * its own pair, low_ and high_. Mouse, keys and wheel work out a target for one handle and pass it
 * to move(), which stops it at the other handle; setPair() then stores and announces the result.
 * Pixels and values are converted through the style's groove and handle rectangles, so hit tests
 * follow what is drawn. The handle last pressed or moved stays active: keys and the wheel act on
 * it.
 */
#include "platform/widgets/range_slider.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

RangeSlider::RangeSlider(QWidget* parent) : RangeSlider(Qt::Horizontal, parent) {}

RangeSlider::RangeSlider(Qt::Orientation orientation, QWidget* parent) : QSlider(orientation, parent) {
    low_ = minimum();
    high_ = maximum();
    setFocusPolicy(Qt::StrongFocus);
}

void RangeSlider::setValue(int low, int high) {
    // Arguments may come in either order: (80, 20) is stored as 20 and 80.
    if (low > high) {
        std::swap(low, high);
    }
    setPair(low, high, false);
}

void RangeSlider::setBarColor(const QColor& colour) {
    barColor_ = colour;
    update();
}

// Clamping low first, then high to at least low, keeps minimum ≤ low ≤ high ≤ maximum: in a range
// of 0 to 50, (60, 80) becomes 50 and 50. An unchanged pair emits nothing, so a handler that sets
// the same pair again does not loop.
void RangeSlider::setPair(int low, int high, bool byMouse) {
    low = std::clamp(low, minimum(), maximum());
    high = std::clamp(high, low, maximum());
    if (low == low_ && high == high_) {
        return;
    }
    low_ = low;
    high_ = high;
    update();
    if (byMouse) {
        emit sliderMoved(low_, high_);
    }
    emit valueChanged(low_, high_);
}

// The moved handle neither pushes nor crosses the other: with the pair at 20 and 50, a low target
// of 70 gives 50 and 50.
void RangeSlider::move(Handle handle, int target, bool byMouse) {
    active_ = handle;
    if (handle == Handle::Low) {
        setPair(std::min(target, high_), high_, byMouse);
    } else {
        setPair(low_, std::max(target, low_), byMouse);
    }
}

void RangeSlider::sliderChange(SliderChange change) {
    QSlider::sliderChange(change);
    // A new range can leave the pair outside it, so the pair is clamped again and announced if
    // that changes it.
    if (change == SliderRangeChange) {
        setPair(low_, high_, false);
    }
}

QStyleOptionSlider RangeSlider::styleOption(int position) const {
    QStyleOptionSlider option;
    initStyleOption(&option);
    // QSlider fills in its own single value; replacing it lets the style measure or draw a handle
    // at whichever value is asked for.
    option.sliderPosition = position;
    option.sliderValue = position;
    return option;
}

QRect RangeSlider::handleRect(int position) const {
    const QStyleOptionSlider option = styleOption(position);
    return style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
}

double RangeSlider::along(const QPointF& point) const {
    return orientation() == Qt::Horizontal ? point.x() : point.y();
}

// The handle's centre travels the groove's length less one handle, starting half a handle in. With
// a 210 pixel groove at 0, a 10 pixel handle and a range of 0 to 100, pixel 105 is 100 along a
// span of 200, so the value is 50. Pixels beyond the span give the end values.
int RangeSlider::valueAt(double pixel) const {
    const QStyleOptionSlider option = styleOption(minimum());
    const QRect groove = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
    const QRect handle = handleRect(minimum());
    const bool horizontal = orientation() == Qt::Horizontal;
    const int length = horizontal ? handle.width() : handle.height();
    const int start = (horizontal ? groove.x() : groove.y()) + length / 2;
    const int span = (horizontal ? groove.width() : groove.height()) - length;
    return QStyle::sliderValueFromPosition(minimum(), maximum(), static_cast<int>(std::lround(pixel)) - start,
                                           span, option.upsideDown);
}

void RangeSlider::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The groove as for a handle at the minimum: styles that fill the groove up to the handle fill nothing.
    QStyleOptionSlider option = styleOption(minimum());
    option.subControls = QStyle::SC_SliderGroove;
    if (tickPosition() != NoTicks) {
        option.subControls |= QStyle::SC_SliderTickmarks;
    }
    option.activeSubControls = QStyle::SC_None;
    style()->drawComplexControl(QStyle::CC_Slider, &option, &painter, this);

    const QRect groove = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
    const QPoint lowCentre = handleRect(low_).center();
    const QPoint highCentre = handleRect(high_).center();
    const QRect bar =
        orientation() == Qt::Horizontal
            ? QRect(QPoint(lowCentre.x(), groove.top()), QPoint(highCentre.x(), groove.bottom()))
            : QRect(QPoint(groove.left(), lowCentre.y()), QPoint(groove.right(), highCentre.y()));
    // On a vertical or inverted slider the low handle can lie after the high one in pixels, which
    // would give a negative size without normalizing.
    painter.fillRect(bar.normalized(), barColor_);

    // The handle in use is drawn last so that it stays on top when the two meet. Each handle is clipped to
    // its own rectangle: a style sheet with a background repaints the whole widget on every call.
    const Handle other = active_ == Handle::Low ? Handle::High : Handle::Low;
    for (Handle handle : {other, active_}) {
        const int position = handle == Handle::Low ? low_ : high_;
        QStyleOptionSlider handleOption = styleOption(position);
        handleOption.subControls = QStyle::SC_SliderHandle;
        if (dragged_ == handle) {
            handleOption.activeSubControls = QStyle::SC_SliderHandle;
            handleOption.state |= QStyle::State_Sunken;
        }
        painter.save();
        painter.setClipRect(handleRect(position));
        style()->drawComplexControl(QStyle::CC_Slider, &handleOption, &painter, this);
        painter.restore();
    }
}

void RangeSlider::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || minimum() == maximum()) {
        event->ignore();
        return;
    }
    event->accept();
    const double x = along(event->position());
    const QRect lowRect = handleRect(low_);
    const QRect highRect = handleRect(high_);
    const double toLow = std::abs(x - along(lowRect.center()));
    const double toHigh = std::abs(x - along(highRect.center()));
    const Handle nearest = toLow < toHigh ? Handle::Low : Handle::High;
    // At equal distance, as when both handles share a value, High is provisional and the drag's
    // direction settles the choice.
    undecided_ = toLow == toHigh;
    dragged_ = nearest;
    active_ = nearest;
    const QRect& grabbed = nearest == Handle::Low ? lowRect : highRect;
    if (grabbed.contains(event->position().toPoint())) {
        // Keeping the pointer's distance from the centre stops the handle from jumping when
        // grabbed: a centre at 100 grabbed at 97 gives 3, which mouseMoveEvent adds back.
        grabOffset_ = along(grabbed.center()) - x;
    } else {
        grabOffset_ = 0.0;
        move(nearest, valueAt(x), true);
    }
    setSliderDown(true);
    update();
}

void RangeSlider::mouseMoveEvent(QMouseEvent* event) {
    if (!dragged_) {
        event->ignore();
        return;
    }
    event->accept();
    const int target = valueAt(along(event->position()) + grabOffset_);
    // With both handles at 50, a target of 50 leaves the choice open, 48 takes the low handle and
    // 53 the high one.
    if (undecided_ && target != low_) {
        dragged_ = target < low_ ? Handle::Low : Handle::High;
        undecided_ = false;
    }
    move(*dragged_, target, true);
}

void RangeSlider::mouseReleaseEvent(QMouseEvent* event) {
    // Releasing another button during a drag does not end it.
    if (!dragged_ || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept();
    dragged_.reset();
    undecided_ = false;
    setSliderDown(false);
    update();
}

void RangeSlider::keyPressEvent(QKeyEvent* event) {
    const int current = active_ == Handle::Low ? low_ : high_;
    // Targets may overshoot here; move() and setPair() limit them, so End on the low handle brings
    // it up to the high one.
    int target = current;
    switch (event->key()) {
        case Qt::Key_Left:
        case Qt::Key_Down:
            target = current - singleStep();
            break;
        case Qt::Key_Right:
        case Qt::Key_Up:
            target = current + singleStep();
            break;
        case Qt::Key_PageDown:
            target = current - pageStep();
            break;
        case Qt::Key_PageUp:
            target = current + pageStep();
            break;
        case Qt::Key_Home:
            target = minimum();
            break;
        case Qt::Key_End:
            target = maximum();
            break;
        default:
            QSlider::keyPressEvent(event);
            return;
    }
    event->accept();
    move(active_, target, false);
}

void RangeSlider::wheelEvent(QWheelEvent* event) {
    const QPoint delta = event->angleDelta();
    // Qt reports 120 for one notch of a common wheel. Division drops the remainder: 240 gives two
    // steps, while 60 gives none and the event is left for the parent.
    const int notches = (delta.y() != 0 ? delta.y() : delta.x()) / 120;
    if (notches == 0) {
        event->ignore();
        return;
    }
    event->accept();
    move(active_, (active_ == Handle::Low ? low_ : high_) + notches * singleStep(), false);
}
