#pragma once
// One Discovery figure on screen, with the rectangle the user drags over it to select a region.
#include <QRect>
#include <memory>
#include <optional>

#include "platform/plot/figure_canvas.h"

class HeatMapCanvas : public plot::FigureCanvas {
    Q_OBJECT
public:
    explicit HeatMapCanvas(std::shared_ptr<plot::Figure> fig, QWidget* parent = nullptr);

    // Where the drag began, in whole widget pixels.
    int start_x = 0;
    int start_y = 0;
    bool press = false;
    // The dragged rectangle from the start corner; width and height are negative toward the left or top.
    // Null while no button is held.
    std::optional<QRect> rect;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    // Leaves the last rectangle on screen until the next paint: the window that asks what to do with
    // the selection usually opens at that moment.
    void mouseReleaseEvent(QMouseEvent* event) override;
};
