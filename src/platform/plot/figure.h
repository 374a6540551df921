#pragma once
// Figures for contact maps: a small matplotlib-like model drawn with QPainter.
//
//   Figure   — width × height in inches at a dpi, white; owns its axes. Renders onto any painter in figure
//              pixels (px = pt × dpi / 72) and saves PNG, PDF or SVG cropped to the drawn content + 0.1 in.
//   Axes     — a box placed by figure fractions (Position) or laid out tightly around its tick labels;
//              limits fitted to the artists (or set), inverted y, equal aspect, four spines, x ticks on the
//              bottom or top and y ticks on the left or right, or setAxisOn(false) for none of it.
//   Artists  — imshow (matrix image), triangle (upper triangle as 45° diamonds), plot (line), fill and
//              rectangle (patches), fillBetween (filled area), scatter (hollow circles sized in pt²) and
//              text; created through Axes, styled by LineStyle, PatchStyle, MarkerStyle and TextStyle.
//   ColorMap — colours at equal steps sampled into 256 levels; Figure::addColorBar shows one.
//   FigureCanvas (figure_canvas.h) — the QWidget showing a figure and reporting the pointer in data units.
//
// Typical use:
//   auto figure = std::make_shared<plot::Figure>(6.4, 4.8, 160);
//   plot::Axes& ax = figure->addAxes();
//   ax.setTightLayout();
//   ax.imshow(matrix, plot::ColorMap({"#ffffff", "#ff0000"}), 0, 25);
//   ax.xTicks().side = plot::Side::Top;
//   ax.setXTicks({0, 99}, {"0Mb", "1Mb"});
//   figure->save("/tmp/map.pdf");
#include <QColor>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <memory>
#include <vector>

#include "platform/plot/axes.h"
#include "platform/plot/color_map.h"

class QPainter;

namespace plot {

class Figure {
  public:
    Figure(double widthInches, double heightInches, double dpi);
    Figure(const Figure&) = delete;
    Figure& operator=(const Figure&) = delete;

    double dpi() const { return dpi_; }
    double widthInches() const { return widthInches_; }
    double heightInches() const { return heightInches_; }
    QSize pixelSize() const;  // round(inches × dpi)
    double px(double points) const { return points * dpi_ / 72.0; }

    // Axes are drawn in the order added; the pointer belongs to the last one added under it.
    Axes& addAxes(const Position& position = Position());
    // A vertical colour bar in its own axes: the map from vmin (bottom) to vmax (top), ticks on the right
    // at vmin and vmax labelled "%.3g".
    Axes& addColorBar(const Position& position, const ColorMap& map, double vmin, double vmax);
    const std::vector<std::unique_ptr<Axes>>& axes() const { return axes_; }

    // Paints the whole figure (white background first) in figure pixels; returns the geometry each
    // axes was drawn with, in the order of axes().
    std::vector<AxesTransform> render(QPainter& painter) const;
    QImage toImage() const;
    // A figure-dpi image of the given size filled with one colour, ready to paint on; opaque fills give an
    // image without alpha (quicker to paint on, blit and encode).
    QImage blankImage(const QSize& size, const QColor& fill) const;

    // Pixels covered by drawn content (axes boxes, frames, ticks, labels, text), which may reach past the
    // figure's edges; and that plus 0.1 in on each side, in whole pixels: the saved area.
    QRectF tightBounds() const;
    QRect cropRect() const;

    // Writes the cropped figure at its dpi in the format of the file's extension: "pdf", "svg", or any
    // raster format Qt writes ("png", "jpg", ...); no extension writes PNG and appends ".png".
    // Matrix images stay bitmaps in PDF and SVG. Returns the path written; throws std::runtime_error.
    QString save(const QString& path) const;

  private:
    double widthInches_;
    double heightInches_;
    double dpi_;
    std::vector<std::unique_ptr<Axes>> axes_;
};

}  // namespace plot
