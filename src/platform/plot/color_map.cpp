#include "platform/plot/color_map.h"

#include <cmath>
#include <stdexcept>
#include <vector>

namespace plot {

namespace {

struct Rgba {
    double r, g, b, a;
};

// The table is sampled at i / 255 and each channel truncated to 8 bits, as matplotlib's byte lookup
// does, so saved figures match the colours users know from it.
std::uint8_t toByte(double channel) {
    return static_cast<std::uint8_t>(std::clamp(channel, 0.0, 1.0) * 255.0);
}

double interpolate(double a, double b, double fraction) { return fraction * (b - a) + a; }

}  // namespace

ColorMap::ColorMap(const QStringList& colours) {
    if (colours.isEmpty()) {
        throw std::invalid_argument("A colour map needs at least one colour.");
    }
    std::vector<Rgba> nodes;
    for (const QString& name : colours) {
        const QColor colour = QColor::fromString(name);
        if (!colour.isValid()) {
            throw std::invalid_argument("Unknown colour name \"" + name.toStdString() + "\".");
        }
        nodes.push_back(
            {colour.red() / 255.0, colour.green() / 255.0, colour.blue() / 255.0, colour.alpha() / 255.0});
    }
    const int segments = static_cast<int>(nodes.size()) - 1;
    for (int i = 0; i < kLevels; ++i) {
        Rgba c = nodes.front();
        if (segments > 0) {
            const double x = i == kLevels - 1 ? 1.0 : i * (1.0 / (kLevels - 1));
            const double step = 1.0 / segments;
            // First node at or beyond x, as a left-sided search finds it.
            int upper = 1;
            while (upper < segments && upper * step < x) {
                ++upper;
            }
            const double lowerX = (upper - 1) * step;
            const double upperX = upper == segments ? 1.0 : upper * step;
            const double fraction = (x - lowerX) / (upperX - lowerX);
            const Rgba& a = nodes[upper - 1];
            const Rgba& b = nodes[upper];
            c = {interpolate(a.r, b.r, fraction), interpolate(a.g, b.g, fraction),
                 interpolate(a.b, b.b, fraction), interpolate(a.a, b.a, fraction)};
        }
        table_[i] = qPremultiply(qRgba(toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)));
    }
}

int ColorMap::levelOf(double v, double vmin, double vmax) {
    if (!(vmax != vmin)) {
        return 0;
    }
    const double x = (v - vmin) / (vmax - vmin) * kLevels;
    // Written so that values below vmin and the NaN of an infinite value fall to level 0.
    return x > 0 ? (x < kLevels - 1 ? static_cast<int>(x) : kLevels - 1) : 0;
}

QColor ColorMap::color(int level) const { return QColor::fromRgba(qUnpremultiply(table_.at(level))); }

QRgb ColorMap::rgba(double v, double vmin, double vmax) const {
    return std::isnan(v) ? 0u : table_[levelOf(v, vmin, vmax)];
}

QImage ColorMap::colorize(const MatrixView& matrix, double vmin, double vmax) const {
    QImage image(matrix.cols, matrix.rows, QImage::Format_ARGB32_Premultiplied);
    const bool flat = !(vmax != vmin);
    const double range = flat ? 1.0 : vmax - vmin;
    const double levels = flat ? 0.0 : kLevels;
    const QRgb* table = table_.data();
    for (int r = 0; r < matrix.rows; ++r) {
        const double* in = matrix.row(r);
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(r));
        for (int c = 0; c < matrix.cols; ++c) {
            const double v = in[c];
            const double x = (v - vmin) / range * levels;
            const int level = x > 0 ? (x < kLevels - 1 ? static_cast<int>(x) : kLevels - 1) : 0;
            out[c] = v != v ? 0u : table[level];
        }
    }
    return image;
}

}  // namespace plot
