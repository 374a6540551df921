#include "platform/plot/color_map.h"

#include <algorithm>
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

// Writes the level of each value of a row, NaN as level 0; returns whether the row held a NaN. Without
// table lookups in it the loop vectorises.
bool levelRow(const double* in, uchar* out, int count, double vmin, double range) {
    constexpr double kLast = ColorMap::kLevels - 1;
    int nans = 0;
    for (int i = 0; i < count; ++i) {
        const double v = in[i];
        double x = (v - vmin) / range * ColorMap::kLevels;
        x = x > 0.0 ? x : 0.0;
        x = x < kLast ? x : kLast;
        nans += v != v;
        out[i] = static_cast<uchar>(static_cast<int>(x));
    }
    return nans > 0;
}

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
    // One byte per cell through a colour table: a quarter of the memory to fill. A NaN cell needs a 257th,
    // transparent colour, which no colour table holds, so a matrix with NaN ends as premultiplied ARGB.
    QImage image(matrix.cols, matrix.rows, QImage::Format_Indexed8);
    const bool flat = !(vmax != vmin);
    QList<QRgb> colours(kLevels, qUnpremultiply(table_.front()));
    if (!flat) {
        std::transform(table_.begin(), table_.end(), colours.begin(),
                       [](QRgb c) { return qUnpremultiply(c); });
    }
    image.setColorTable(colours);
    const double range = flat ? 1.0 : vmax - vmin;
    std::vector<int> rowsWithNaN;
    for (int r = 0; r < matrix.rows; ++r) {
        if (levelRow(matrix.row(r), image.scanLine(r), matrix.cols, vmin, range)) {
            rowsWithNaN.push_back(r);
        }
    }
    if (rowsWithNaN.empty()) {
        return image;
    }
    image.convertTo(QImage::Format_ARGB32_Premultiplied);
    for (int r : rowsWithNaN) {
        const double* in = matrix.row(r);
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(r));
        for (int c = 0; c < matrix.cols; ++c) {
            if (std::isnan(in[c])) {
                out[c] = 0u;
            }
        }
    }
    return image;
}

}  // namespace plot
