/*
 * Paints tab-separated text as parts spread over the label's width, and leaves text without tabs
 * to QLabel. sizeHint() asks for room for every part, and paintEvent() drops to the two ends when
 * the label gets less.
 */
#include "views/scale_label.h"

#include <QPainter>
#include <algorithm>

QStringList ScaleLabel::spread_parts() const {
    // Empty parts are skipped, so "a\t" yields a single part, which paintEvent() hands to QLabel;
    // its divisor is therefore at least 1.
    if (!text().contains('\t')) return {};
    return text().split('\t', Qt::SkipEmptyParts);
}

QSize ScaleLabel::sizeHint() const {
    const QStringList parts = spread_parts();
    if (parts.isEmpty()) return QLabel::sizeHint();
    int width = 0;
    for (const QString& part : parts) width += fontMetrics().horizontalAdvance(part);
    width += static_cast<int>(parts.size() - 1) * 2 * fontMetrics().averageCharWidth();
    const QMargins margins = contentsMargins();
    return {width + margins.left() + margins.right(), QLabel::sizeHint().height()};
}

QSize ScaleLabel::minimumSizeHint() const {
    return spread_parts().isEmpty() ? QLabel::minimumSizeHint() : sizeHint();
}

QStringList ScaleLabel::parts_with_room() const {
    QStringList parts = spread_parts();
    // Squeezed by its window below the width it asks for, the label keeps its ends rather than print the middle
    // over them.
    if (parts.size() > 2 && sizeHint().width() > width()) parts = {parts.front(), parts.back()};
    return parts;
}

void ScaleLabel::paintEvent(QPaintEvent* event) {
    const QStringList parts = parts_with_room();
    if (parts.size() < 2) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    const QRect area = contentsRect();
    const auto last = static_cast<int>(parts.size() - 1);
    for (int i = 0; i <= last; ++i) {
        const int width = fontMetrics().horizontalAdvance(parts[i]);
        const int centre = area.left() + area.width() * i / last;
        // Clamped to the area: at width 200, three parts 20 wide centre on 0, 100 and 200 and
        // start at 0, 90 and 180. right() is the last pixel inside, hence the + 1.
        const int left = std::max(area.left(), std::min(centre - width / 2, area.right() + 1 - width));
        painter.drawText(QRect(left, area.top(), width, area.height()), Qt::AlignLeft | Qt::AlignVCenter,
                         parts[i]);
    }
}
