#pragma once
// An axes: a box in the figure, data limits, the artists drawn in it, and its frame (spines) and ticks.
#include <QColor>
#include <QPolygonF>
#include <QStringList>
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "platform/plot/artists.h"
#include "platform/plot/axes_transform.h"
#include "platform/plot/image_artist.h"
#include "platform/plot/text.h"

class QPainter;

namespace plot {

class Figure;

// A rectangle in figure fractions, measured from the figure's bottom-left corner.
struct Position {
    double left = 0.125;
    double bottom = 0.11;
    double width = 0.775;
    double height = 0.77;
    static Position fromEdges(double left, double right, double bottom, double top) {
        return {left, bottom, right - left, top - bottom};
    }
};

enum class Side { Left, Right, Bottom, Top };

// One frame line of the axes box.
struct Spine {
    bool visible = true;
    double width = 0.8;  // points
    QColor color = Qt::black;
    std::optional<double> position;  // data y (bottom, top) or x (left, right) to move the line to
};

// The ticks of one axis. They sit on the spine of their side (moved with it), visible or not.
struct Ticks {
    std::vector<double> positions;  // data units; those outside the limits are not drawn
    QStringList labels;             // one per position
    Side side = Side::Bottom;
    double length = 3.5;  // points, outward
    double width = 0.8;   // points
    double pad = 3.5;     // points between mark and label
    QColor color = Qt::black;
    TextStyle label;  // size, bold, family, colour and rotation; the side sets the alignment
    // The outermost labels end at their ticks instead of centring on them, so that they stay within the axis's
    // span and clear of the labels of the axis that meets it at the corner.
    bool endsInside = false;
};

class Axes {
  public:
    Axes(const Figure& figure, const Position& position);
    ~Axes();
    Axes(const Axes&) = delete;
    Axes& operator=(const Axes&) = delete;

    // Placement: fixed figure fractions, or a tight box whose margins just fit the tick labels
    // (plus 1.08 × 10 pt on every side), computed when drawn.
    void setPosition(const Position& position);
    void setTightLayout(bool tight = true);
    // Equal aspect: one data unit has the same length on both axes; the box shrinks about its centre.
    void setAspectEqual(bool equal = true);
    // Inverted y: the lowest y at the top, as rows of a matrix.
    void setYInverted(bool inverted = true);
    bool yInverted() const { return yInverted_; }

    // Limits are fitted to the artists unless set; see limits() for the rule.
    void setXLimits(double lo, double hi);
    void setYLimits(double lo, double hi);

    // false: no frame, ticks or labels at all (matplotlib's axis("off")).
    void setAxisOn(bool on);
    Spine& spine(Side side);
    Ticks& xTicks() { return xTicks_; }
    Ticks& yTicks() { return yTicks_; }
    // Positions with their labels; without labels each position is written with "%g".
    // Throws std::invalid_argument when labels are given but their count differs.
    void setXTicks(std::vector<double> positions, QStringList labels = {});
    void setYTicks(std::vector<double> positions, QStringList labels = {});

    // Artists. imshow also makes the aspect equal and y inverted, as matplotlib's imshow does.
    ImageArtist& imshow(const MatrixView& matrix, const ColorMap& map, double vmin, double vmax);
    ImageArtist& triangle(const MatrixView& matrix, const ColorMap& map, double vmin, double vmax);
    LineArtist& plot(QPolygonF points, LineStyle style = {});
    PolygonArtist& fill(QPolygonF polygon, PatchStyle style = {});
    // Corner (x, y) and signed width and height in data units.
    PolygonArtist& rectangle(double x, double y, double width, double height, PatchStyle style = {});
    // The area between the polyline (xs, ys) and the horizontal line y = base.
    PolygonArtist& fillBetween(const std::vector<double>& xs, const std::vector<double>& ys, double base,
                               PatchStyle style = {});
    MarkerArtist& scatter(QPolygonF centres, MarkerStyle style = {});
    TextArtist& text(double x, double y, QString text, TextStyle style = {});
    const std::vector<std::unique_ptr<Artist>>& artists() const { return artists_; }
    template <class A>
    A& add(std::unique_ptr<A> artist) {
        A& added = *artist;
        artists_.push_back(std::move(artist));
        return added;
    }

    // Limits shown. Unless set, the smallest range holding every artist except text; on a side where an
    // annotation (not a matrix image) sets the bound, 5 % of the range is added. Nothing: 0 to 1.
    Limits xLimits() const;
    Limits yLimits() const;
    // The final box and limits; valid until the figure or the axes changes.
    AxesTransform transform() const;
    QPointF dataToPixel(const QPointF& data) const { return transform().toPixel(data); }
    QPointF pixelToData(const QPointF& pixel) const { return transform().toData(pixel); }

    // Painting and the pixels it covers (box, frame, ticks, labels, unclipped text), in figure pixels.
    void draw(QPainter& painter, const AxesTransform& transform) const;
    QRectF drawnBounds(const AxesTransform& transform) const;

  private:
    struct Extents;
    Extents extents() const;
    QRectF layoutBox(const Limits& x, const Limits& y) const;
    void drawArtist(QPainter& painter, const Artist& artist, const AxesTransform& transform) const;

    const Figure& figure_;
    Position position_;
    bool tight_ = false;
    bool aspectEqual_ = false;
    bool yInverted_ = false;
    bool axisOn_ = true;
    std::optional<Limits> xLimits_;
    std::optional<Limits> yLimits_;
    std::array<Spine, 4> spines_{};
    Ticks xTicks_;
    Ticks yTicks_;
    std::vector<std::unique_ptr<Artist>> artists_;
};

}  // namespace plot
