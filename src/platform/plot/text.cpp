/*
 * Lays out one string and paints it from that same layout. The constructor measures the text,
 * rotates its box and shifts it so that the chosen edge, centre or baseline meets the anchor;
 * draw() repeats the shift and rotation on the painter. Both get their font from fontFor() with
 * their own device's dpi, so measured and painted sizes agree.
 */
#include "platform/plot/text.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTransform>
#include <cmath>

namespace plot {

QFont fontFor(const TextStyle& style, double figureDpi, double deviceDpi) {
    QFont font;
    // matplotlib's default face, named outright so that SVG files carry a real family name.
    font.setFamilies({style.family.isEmpty() ? QStringLiteral("DejaVu Sans") : style.family});
    font.setStyleHint(QFont::SansSerif);
    // The device converts points at its own dpi, so the size is rescaled: 10 pt in a 144 dpi
    // figure on a 72 dpi device becomes 20 pt, which is 20 pixels.
    font.setPointSizeF(style.size * figureDpi / deviceDpi);
    font.setBold(style.bold);
    return font;
}

namespace {

// A one-pixel image whose logical dpi is the figure's, so metrics match painting on figure devices.
QImage metricsDevice(double dpi) {
    QImage device(1, 1, QImage::Format_ARGB32_Premultiplied);
    const int dotsPerMeter = static_cast<int>(std::lround(dpi / 0.0254));
    device.setDotsPerMeterX(dotsPerMeter);
    device.setDotsPerMeterY(dotsPerMeter);
    return device;
}

}  // namespace

PlacedText::PlacedText(QString text, const TextStyle& style, const QPointF& anchor, double dpi)
    : text_(std::move(text)), style_(style), dpi_(dpi) {
    const QImage device = metricsDevice(dpi);
    const QFontMetricsF metrics(fontFor(style, dpi, device.logicalDpiY()), &device);
    ascent_ = metrics.ascent();
    const QRectF box(0.0, 0.0, metrics.horizontalAdvance(text_), metrics.ascent() + metrics.descent());
    // Qt turns clockwise for positive angles, hence the minus. At 90 degrees a 40 by 10 box
    // becomes x 0 to 10, y -40 to 0.
    const QRectF rotated = QTransform().rotate(-style.rotation).mapRect(box);

    double dx = 0.0;
    switch (style.ha) {
        case HAlign::Left:
            dx = anchor.x() - rotated.left();
            break;
        case HAlign::Center:
            dx = anchor.x() - rotated.center().x();
            break;
        case HAlign::Right:
            dx = anchor.x() - rotated.right();
            break;
    }
    double dy = 0.0;
    switch (style.va) {
        case VAlign::Top:
            dy = anchor.y() - rotated.top();
            break;
        case VAlign::Center:
            dy = anchor.y() - rotated.center().y();
            break;
        case VAlign::Bottom:
            dy = anchor.y() - rotated.bottom();
            break;
        case VAlign::Baseline:
            // Unrotated text has its top at 0, so the baseline, ascent_ below it, lands on the
            // anchor.
            dy = anchor.y() - rotated.top() - ascent_;
            break;
    }
    origin_ = {dx, dy};
    bounds_ = rotated.translated(origin_);
}

void PlacedText::draw(QPainter& painter) const {
    painter.save();
    painter.setFont(fontFor(style_, dpi_, painter.device()->logicalDpiY()));
    QColor colour = style_.color;
    colour.setAlphaF(colour.alphaF() * style_.alpha);
    painter.setPen(colour);
    // Translating first makes the text turn about its own top-left corner, as in the constructor.
    painter.translate(origin_);
    painter.rotate(-style_.rotation);
    painter.drawText(QPointF(0.0, ascent_), text_);
    painter.restore();
}

}  // namespace plot
