#pragma once
// A 256-level colour map made from a list of colours, and the fast colouring of a matrix into an image.
#include <QColor>
#include <QImage>
#include <QStringList>
#include <array>

#include "platform/plot/matrix_view.h"

namespace plot {

class ColorMap {
  public:
    static constexpr int kLevels = 256;

    // Colours by QColor name ("#rrggbb", CSS keywords such as "green"), placed at equal steps from the
    // lowest value to the highest and joined linearly in RGB. Throws std::invalid_argument for an empty
    // list or a name QColor does not know.
    explicit ColorMap(const QStringList& colours);

    // Level of v in [vmin, vmax]: floor(t × 256) with t = (v − vmin) / (vmax − vmin), clamped to 0..255;
    // 0 for every value when vmin == vmax. v must not be NaN.
    static int levelOf(double v, double vmin, double vmax);

    QColor color(int level) const;
    // Premultiplied ARGB of v; fully transparent for NaN (the background shows through).
    QRgb rgba(double v, double vmin, double vmax) const;
    const std::array<QRgb, kLevels>& table() const { return table_; }

    // One pixel per cell (row r is scan line r); NaN cells transparent. Indexed (one byte a cell), or
    // premultiplied ARGB when NaN is present and all 256 colours differ.
    QImage colorize(const MatrixView& matrix, double vmin, double vmax) const;

  private:
    std::array<QRgb, kLevels> table_{};
};

}  // namespace plot
