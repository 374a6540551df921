#pragma once
// A colour-mapped matrix drawn as one bitmap through an affine cell-to-data transform, optionally clipped
// to a data polygon: the square heat map and the 45°-rotated triangle view.
#include <QImage>
#include <QPolygonF>
#include <QTransform>
#include <memory>
#include <optional>

#include "platform/plot/artist.h"
#include "platform/plot/color_map.h"
#include "platform/plot/matrix_view.h"

namespace plot {

class ImageArtist : public Artist {
  public:
    // cells: one pixel per cell; cellToData maps image coordinates (column, row) to data coordinates.
    ImageArtist(QImage cells, const QTransform& cellToData, const Bounds& extent,
                std::optional<QPolygonF> clipInData = std::nullopt);

    // Cell (r, c) is the unit square centred on (c, r); nearest cells, NaN not painted.
    static std::unique_ptr<ImageArtist> square(const MatrixView& matrix, const ColorMap& map, double vmin,
                                               double vmax);
    // The upper triangle of a square N × N matrix: cell (i, j), i ≤ j, is the diamond of width 1 and
    // height 2 centred at ((i + j + 1) / 2, j − i); diagonal cells are the triangles standing on y = 0.
    // Covers 0 ≤ x ≤ N, 0 ≤ y ≤ N with y growing upward. Throws std::invalid_argument if not square.
    static std::unique_ptr<ImageArtist> triangle(const MatrixView& matrix, const ColorMap& map, double vmin,
                                                 double vmax);

    void draw(QPainter& painter, const DrawContext& context) const override;
    Bounds dataBounds() const override { return extent_; }
    LimitRole limitRole() const override { return LimitRole::Matrix; }
    bool rasterized() const override { return true; }

    const QImage& cells() const { return cells_; }
    // The values mapped to the first and last colour, for images made from a matrix.
    std::optional<Limits> valueRange() const { return valueRange_; }

  private:
    QImage cells_;
    QTransform cellToData_;
    Bounds extent_;
    std::optional<QPolygonF> clip_;
    std::optional<Limits> valueRange_;
};

}  // namespace plot
