/*
 * Shows a figure from a cached pixmap and turns Qt pointer events into signals that carry data
 * coordinates. Rendering is lazy: the first paint or pointer lookup fills the pixmap and the
 * per-axes transforms from the same render. After the figure changes, draw() must be called; it
 * empties the pixmap, which marks both as stale.
 */
#include "platform/plot/figure_canvas.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <stdexcept>

namespace plot {

FigureCanvas::FigureCanvas(std::shared_ptr<Figure> figure, QWidget* parent)
    : QWidget(parent), figure_(std::move(figure)) {
    if (!figure_) {
        throw std::invalid_argument("A figure canvas needs a figure.");
    }
    setFixedSize(figure_->pixelSize());
    // Without tracking, Qt reports moves only while a button is held.
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void FigureCanvas::draw() {
    cache_ = QPixmap();
    update();
}

void FigureCanvas::ensureRendered() const {
    if (!cache_.isNull()) {
        return;
    }
    QImage image = figure_->blankImage(figure_->pixelSize(), Qt::white);
    QPainter painter(&image);
    const std::vector<AxesTransform> transforms = figure_->render(painter);
    painter.end();
    transforms_.clear();
    for (std::size_t i = 0; i < transforms.size(); ++i) {
        // render() returns its transforms in the order of axes(), so index i pairs them; the
        // figure keeps ownership of the axes.
        transforms_.emplace_back(figure_->axes()[i].get(), transforms[i]);
    }
    cache_ = QPixmap::fromImage(std::move(image));
}

MouseEvent FigureCanvas::eventAt(const QPointF& pixel) const {
    ensureRendered();
    MouseEvent event;
    event.pixel = pixel;
    // Searched backwards because later axes are painted over earlier ones.
    for (auto it = transforms_.rbegin(); it != transforms_.rend(); ++it) {
        if (it->second.box().contains(pixel)) {
            event.inaxes = it->first;
            event.data = it->second.toData(pixel);
            break;
        }
    }
    return event;
}

void FigureCanvas::paintEvent(QPaintEvent*) {
    ensureRendered();
    QPainter painter(this);
    painter.drawPixmap(0, 0, cache_);
}

void FigureCanvas::mousePressEvent(QMouseEvent* event) {
    MouseEvent e = eventAt(event->position());
    e.button = event->button();
    emit pressed(e);
}

void FigureCanvas::mouseDoubleClickEvent(QMouseEvent* event) {
    MouseEvent e = eventAt(event->position());
    e.button = event->button();
    e.dblclick = true;
    emit pressed(e);
}

void FigureCanvas::mouseReleaseEvent(QMouseEvent* event) {
    MouseEvent e = eventAt(event->position());
    e.button = event->button();
    emit released(e);
}

void FigureCanvas::mouseMoveEvent(QMouseEvent* event) { emit moved(eventAt(event->position())); }

void FigureCanvas::wheelEvent(QWheelEvent* event) {
    const QPoint delta = event->angleDelta();
    // A purely horizontal wheel counts too. Just the sign is used later, so a delta of 240 is
    // still one step.
    const int steps = delta.y() != 0 ? delta.y() : delta.x();
    if (steps == 0) {
        return;
    }
    MouseEvent e = eventAt(event->position());
    e.step = steps > 0 ? WheelStep::Up : WheelStep::Down;
    emit scrolled(e);
}

}  // namespace plot
