/*
 * Draws a selection rectangle over the figure: a press fixes the start corner, each move while
 * pressed rebuilds the rectangle from that corner, and the release drops it.
 */
#include "views/heat_map_canvas.h"

#include <QMouseEvent>
#include <QPainter>

HeatMapCanvas::HeatMapCanvas(std::shared_ptr<plot::Figure> fig, QWidget* parent)
    : plot::FigureCanvas(std::move(fig), parent) {}

void HeatMapCanvas::paintEvent(QPaintEvent* event) {
    // The figure is painted first, so the outline lies on top of it.
    plot::FigureCanvas::paintEvent(event);
    if (!press || !rect) return;
    QPainter painter(this);
    painter.setPen(QPen(Qt::black, 2));
    // A drag from (100, 80) to (60, 50) stores width -40 and height -30; normalizing gives the
    // corner (60, 50) with size 40 by 30.
    painter.drawRect(QRectF(rect->x(), rect->y(), rect->width(), rect->height()).normalized());
}

void HeatMapCanvas::mousePressEvent(QMouseEvent* event) {
    plot::FigureCanvas::mousePressEvent(event);
    start_x = static_cast<int>(event->position().x());
    start_y = static_cast<int>(event->position().y());
    press = true;
    rect = QRect(start_x, start_y, 0, 0);
    repaint();
}

void HeatMapCanvas::mouseMoveEvent(QMouseEvent* event) {
    plot::FigureCanvas::mouseMoveEvent(event);
    if (!press) return;
    const int x = static_cast<int>(event->position().x());
    const int y = static_cast<int>(event->position().y());
    rect = QRect(start_x, start_y, x - start_x, y - start_y);
    repaint();
}

void HeatMapCanvas::mouseReleaseEvent(QMouseEvent* event) {
    plot::FigureCanvas::mouseReleaseEvent(event);
    press = false;
    rect.reset();
}
