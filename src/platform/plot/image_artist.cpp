/*
 * Draws a matrix as one bitmap with a pixel per cell and leaves scaling and rotation to the
 * painter's transform. The factories colour the matrix and choose the cell-to-data transform, the
 * extent and, for the triangle, a clip polygon in data units; draw() chains that transform with
 * the axes' data-to-pixel one.
 */
#include "platform/plot/image_artist.h"

#include <QPainter>
#include <QPainterPath>
#include <stdexcept>

namespace plot {

ImageArtist::ImageArtist(QImage cells, const QTransform& cellToData, const Bounds& extent,
                         std::optional<QPolygonF> clipInData)
    : Artist(0.0),
      cells_(std::move(cells)),
      cellToData_(cellToData),
      extent_(extent),
      clip_(std::move(clipInData)) {}

std::unique_ptr<ImageArtist> ImageArtist::square(const MatrixView& matrix, const ColorMap& map, double vmin,
                                                 double vmax) {
    Bounds extent;
    // Cell centres lie on whole numbers, so 100 columns span x from -0.5 to 99.5.
    extent.include(-0.5, -0.5);
    extent.include(matrix.cols - 0.5, matrix.rows - 0.5);
    auto image = std::make_unique<ImageArtist>(map.colorize(matrix, vmin, vmax),
                                               QTransform::fromTranslate(-0.5, -0.5), extent);
    image->valueRange_ = Limits{vmin, vmax};
    return image;
}

std::unique_ptr<ImageArtist> ImageArtist::triangle(const MatrixView& matrix, const ColorMap& map, double vmin,
                                                   double vmax) {
    if (matrix.rows != matrix.cols) {
        throw std::invalid_argument("The triangle view needs a square matrix.");
    }
    const double n = matrix.rows;
    Bounds extent;
    extent.include(0.0, 0.0);
    extent.include(n, n);
    // Image point (u, v) = (column, row) goes to x = (u + v) / 2, y = u − v: the cell's corners land on
    // the diamond's corners, and the lower triangle falls below y = 0 where the clip removes it.
    const QTransform rotate(0.5, 1.0, 0.5, -1.0, 0.0, 0.0);
    // These are the images of the matrix corners (0, 0), (n, n) and (n, 0). As a check, cell (1,
    // 2) has its centre at (u, v) = (2.5, 1.5), which lands on (2, 1).
    const QPolygonF triangle({QPointF(0.0, 0.0), QPointF(n, 0.0), QPointF(n / 2.0, n)});
    auto image = std::make_unique<ImageArtist>(map.colorize(matrix, vmin, vmax), rotate, extent, triangle);
    image->valueRange_ = Limits{vmin, vmax};
    return image;
}

void ImageArtist::draw(QPainter& painter, const DrawContext& context) const {
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QTransform toPixel = context.transform.dataToPixel();
    // The clip is already in pixels here, so it must be set before the cell transform is applied.
    if (clip_) {
        QPainterPath path;
        path.addPolygon(toPixel.map(*clip_));
        path.closeSubpath();
        painter.setClipPath(path, Qt::IntersectClip);
    }
    // Combining keeps a transform already on the painter, such as the crop offset when saving.
    painter.setWorldTransform(cellToData_ * toPixel, true);
    painter.drawImage(QPointF(0.0, 0.0), cells_);
    painter.restore();
}

}  // namespace plot
