#pragma once
// A slider with two handles whose value is a pair of whole numbers (low, high), low ≤ high.
// The part of the groove between the handles is painted in barColor, which style sheets can set:
// "QSlider{qproperty-barColor: #836eaa}".
#include <QColor>
#include <QSlider>
#include <optional>
#include <utility>

class QStyleOptionSlider;

class RangeSlider : public QSlider {
    Q_OBJECT
    Q_PROPERTY(QColor barColor READ barColor WRITE setBarColor)

  public:
    explicit RangeSlider(QWidget* parent = nullptr);
    explicit RangeSlider(Qt::Orientation orientation, QWidget* parent = nullptr);

    // Both handles; they start at the ends of the range (0 and 99, as a QSlider's range).
    std::pair<int, int> value() const { return {low_, high_}; }
    // Sorted, then clamped into the range.
    void setValue(int low, int high);

    QColor barColor() const { return barColor_; }
    void setBarColor(const QColor& colour);

  signals:
    // While a handle is dragged with the mouse (after a press on the groove too), as QSlider's.
    void sliderMoved(int low, int high);
    // Whenever the pair changes: mouse, keyboard, setValue or a range that clamps it.
    void valueChanged(int low, int high);
    // sliderPressed() and sliderReleased() are QAbstractSlider's.

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // Arrows move the handle last used by one single step, Page Up/Down by a page step, Home/End to the ends.
    void keyPressEvent(QKeyEvent* event) override;
    // Each wheel notch moves the handle last used by one single step, up or right raising it.
    void wheelEvent(QWheelEvent* event) override;
    void sliderChange(SliderChange change) override;

  private:
    enum class Handle { Low, High };

    QStyleOptionSlider styleOption(int position) const;
    QRect handleRect(int position) const;
    double along(const QPointF& point) const;  // the coordinate along the groove
    int valueAt(double pixel) const;
    void move(Handle handle, int target, bool byMouse);
    void setPair(int low, int high, bool byMouse);

    int low_ = 0;
    int high_ = 99;
    QColor barColor_{0x83, 0x6e, 0xaa};
    Handle active_ = Handle::High;
    std::optional<Handle> dragged_;
    bool undecided_ = false;  // pressed on both handles at once: the first move picks one
    double grabOffset_ = 0.0;
};
