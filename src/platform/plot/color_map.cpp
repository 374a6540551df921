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

// Writes the table index of each value of a row and returns whether the row held a NaN. NaN goes to the
// spare index, a level whose colour repeats the one below it and which therefore gives its values to that
// level; without a spare (spare < 0) NaN goes to 0 for the caller to mend. The loop has no lookups, so it
// vectorises.
bool indexRow(const double* in, uchar* out, int count, double vmin, double range, int spare) {
    constexpr double kLast = ColorMap::kLevels - 1;
    const int nanIndex = std::max(spare, 0);
    int nans = 0;
    for (int i = 0; i < count; ++i) {
        const double v = in[i];
        double x = (v - vmin) / range * ColorMap::kLevels;
        x = x > 0.0 ? x : 0.0;
        x = x < kLast ? x : kLast;
        int level = static_cast<int>(x);
        level = level == spare ? spare - 1 : level;
        level = v == v ? level : nanIndex;
        nans += v != v;
        out[i] = static_cast<uchar>(level);
    }
    return nans > 0;
}

// The first level whose colour equals the level below it, or -1 when all colours differ.
int spareLevel(const std::array<QRgb, ColorMap::kLevels>& colours) {
    for (int level = 1; level < ColorMap::kLevels; ++level) {
        if (colours[level] == colours[level - 1]) {
            return level;
        }
    }
    return -1;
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
    // One byte per cell through a colour table, a quarter of the memory of ARGB. NaN needs a transparent
    // entry: a spare level's when the table repeats a colour (ramps through several colours do; with
    // vmin == vmax all levels are the first colour). Otherwise, from the first row with NaN on, the image
    // is premultiplied ARGB, filled in the same pass.
    const bool flat = !(vmax != vmin);
    const double range = flat ? 1.0 : vmax - vmin;
    std::array<QRgb, kLevels> colours = table_;
    if (flat) {
        colours.fill(table_.front());
    }
    const int spare = spareLevel(colours);
    QImage indexed(matrix.cols, matrix.rows, QImage::Format_Indexed8);
    int r = 0;
    while (r < matrix.rows &&
           !(indexRow(matrix.row(r), indexed.scanLine(r), matrix.cols, vmin, range, spare) && spare < 0)) {
        ++r;
    }
    if (r == matrix.rows) {
        QList<QRgb> entries(colours.begin(), colours.end());
        std::transform(entries.begin(), entries.end(), entries.begin(),
                       [](QRgb c) { return qUnpremultiply(c); });
        if (spare >= 0) {
            entries[spare] = 0u;
        }
        indexed.setColorTable(entries);
        return indexed;
    }
    QImage image(matrix.cols, matrix.rows, QImage::Format_ARGB32_Premultiplied);
    const auto lookUp = [&](int row, const uchar* levels) {
        const double* in = matrix.row(row);
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(row));
        for (int c = 0; c < matrix.cols; ++c) {
            out[c] = in[c] != in[c] ? 0u : colours[levels[c]];
        }
    };
    for (int done = 0; done <= r; ++done) {
        lookUp(done, indexed.scanLine(done));
    }
    indexed = QImage();
    std::vector<uchar> levels(matrix.cols);
    for (++r; r < matrix.rows; ++r) {
        indexRow(matrix.row(r), levels.data(), matrix.cols, vmin, range, spare);
        lookUp(r, levels.data());
    }
    return image;
}

}  // namespace plot
