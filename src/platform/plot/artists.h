#pragma once
// The vector artists: lines, filled polygons (patches, rectangles, filled areas), hollow circle markers
// and text. Sizes are in points and converted with the figure's dpi when drawn.
#include <QColor>
#include <QPolygonF>
#include <QString>
#include <optional>
#include <vector>

#include "platform/plot/artist.h"
#include "platform/plot/text.h"

namespace plot {

// Styles take their fields in order, e.g. LineStyle{Qt::black, 0.5} or PatchStyle{face, edge, 0.1, 0.8}.
struct LineStyle {
    LineStyle(QColor color = Qt::black, double width = 1.5, double alpha = 1.0,
              std::vector<double> dashes = {})
        : color(std::move(color)), width(width), alpha(alpha), dashes(std::move(dashes)) {}
    QColor color;
    double width;  // points
    double alpha;
    std::vector<double> dashes;  // dash and gap lengths in line widths; empty for a solid line
};

// matplotlib's "--" pattern.
inline const std::vector<double> kDashed{3.7, 1.6};

struct PatchStyle {
    PatchStyle(std::optional<QColor> face = QColor(Qt::black), std::optional<QColor> edge = std::nullopt,
               double edgeWidth = 1.0, double alpha = 1.0)
        : face(std::move(face)), edge(std::move(edge)), edgeWidth(edgeWidth), alpha(alpha) {}
    std::optional<QColor> face;  // none: not filled
    std::optional<QColor> edge;  // none: no outline
    double edgeWidth;            // points
    double alpha;                // applies to face and edge
};

struct MarkerStyle {
    MarkerStyle(double area = 36.0, QColor edge = Qt::black, double edgeWidth = 1.5,
                std::optional<QColor> face = std::nullopt, double alpha = 1.0)
        : area(area), edge(std::move(edge)), edgeWidth(edgeWidth), face(std::move(face)), alpha(alpha) {}
    double area;  // points², like matplotlib's scatter size: the diameter is sqrt(area) points
    QColor edge;
    double edgeWidth;            // points
    std::optional<QColor> face;  // none: hollow
    double alpha;
};

class LineArtist : public Artist {
  public:
    LineArtist(QPolygonF points, LineStyle style);
    void draw(QPainter& painter, const DrawContext& context) const override;
    Bounds dataBounds() const override;
    const QPolygonF& points() const { return points_; }
    const LineStyle& style() const { return style_; }

  private:
    QPolygonF points_;
    LineStyle style_;
};

// A closed polygon in data coordinates.
class PolygonArtist : public Artist {
  public:
    PolygonArtist(QPolygonF points, PatchStyle style);
    void draw(QPainter& painter, const DrawContext& context) const override;
    Bounds dataBounds() const override;
    const QPolygonF& points() const { return points_; }
    const PatchStyle& style() const { return style_; }

  private:
    QPolygonF points_;
    PatchStyle style_;
};

// Circles of one size centred on data points; the limits see the centres only.
class MarkerArtist : public Artist {
  public:
    MarkerArtist(QPolygonF centres, MarkerStyle style);
    void draw(QPainter& painter, const DrawContext& context) const override;
    Bounds dataBounds() const override;
    const QPolygonF& centres() const { return centres_; }
    const MarkerStyle& style() const { return style_; }

  private:
    QPolygonF centres_;
    MarkerStyle style_;
};

// Text at a data position; it never changes the limits and is not clipped to the axes.
class TextArtist : public Artist {
  public:
    TextArtist(const QPointF& position, QString text, TextStyle style);
    void draw(QPainter& painter, const DrawContext& context) const override;
    LimitRole limitRole() const override { return LimitRole::None; }
    std::optional<QRectF> outsideExtent(const DrawContext& context) const override;
    bool clipped() const override { return false; }
    const QPointF& position() const { return position_; }
    const QString& text() const { return text_; }
    const TextStyle& style() const { return style_; }

  private:
    PlacedText place(const DrawContext& context) const;

    QPointF position_;
    QString text_;
    TextStyle style_;
};

}  // namespace plot
