#pragma once
// Text placed like matplotlib places it: size in points, alignment of the rotated text's bounding box
// to an anchor point, rotation in degrees counter-clockwise.
#include <QColor>
#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QString>

class QPainter;

namespace plot {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Center, Bottom, Baseline };

// Fields in order, e.g. TextStyle{6, true, "arial"}.
struct TextStyle {
    TextStyle(double size = 10.0, bool bold = false, QString family = {}, QColor color = Qt::black,
              double alpha = 1.0, double rotation = 0.0, HAlign ha = HAlign::Left,
              VAlign va = VAlign::Baseline)
        : size(size),
          bold(bold),
          family(std::move(family)),
          color(std::move(color)),
          alpha(alpha),
          rotation(rotation),
          ha(ha),
          va(va) {}
    double size;  // points
    bool bold;
    QString family;  // empty: the default sans-serif face (DejaVu Sans)
    QColor color;
    double alpha;
    double rotation;  // degrees, counter-clockwise about the anchor
    HAlign ha;
    VAlign va;
};

// One string laid out at an anchor in figure pixels; measuring and drawing share this layout so that
// the crop and the tight layout see exactly what is painted.
class PlacedText {
  public:
    PlacedText(QString text, const TextStyle& style, const QPointF& anchor, double dpi);

    QRectF bounds() const { return bounds_; }  // figure pixels
    void draw(QPainter& painter) const;

  private:
    QString text_;
    TextStyle style_;
    double dpi_;
    QPointF origin_;  // top-left of the unrotated text box after alignment
    double ascent_ = 0.0;
    QRectF bounds_;
};

// The font of a style for a device whose logical dpi is deviceDpi, drawn in a figure of figureDpi.
QFont fontFor(const TextStyle& style, double figureDpi, double deviceDpi);

}  // namespace plot
