/*
 * Saves a figure as PNG, PDF and SVG and reads the files back to check their size, resolution and
 * content. The tests share one small figure whose pixel geometry is known in advance: its drawn
 * content gives the tight bounds, these plus a padding give the crop, and the saved size follows
 * from the crop in each format. The file extension picks the format, and a failed save must throw.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "platform/plot/figure.h"

namespace {

const plot::ColorMap kMap({"#0000ff", "#ff0000"});
// Kept at file scope because the figures receive only a pointer to these cells, which must stay
// valid for as long as they are drawn.
const std::vector<double> kCells(30 * 30, 1.0);

// A 100 dpi figure with one 300 × 300 pixel matrix image and no frame: its drawn content is the box.
std::unique_ptr<plot::Figure> matrixFigure() {
    auto figure = std::make_unique<plot::Figure>(5, 4, 100);
    // On 500 × 400 pixels the fractions give a box at (100, 50) of 300 × 300, so each of the 30 ×
    // 30 cells covers exactly 10 × 10 pixels.
    plot::Axes& ax = figure->addAxes({0.2, 0.125, 0.6, 0.75});
    ax.setAxisOn(false);
    ax.imshow(plot::MatrixView(kCells.data(), 30, 30), kMap, 0, 2);
    return figure;
}

// A file that cannot be opened gives empty bytes, which then fail the checks on the content.
QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

TEST(Export, TightBoundsHoldTheBoxLabelsAndTextButNotTheEmptyFigure) {
    auto figure = matrixFigure();
    plot::Axes& ax = *figure->axes().front();
    const QRectF box = ax.transform().box();
    EXPECT_EQ(figure->tightBounds(), box);
    EXPECT_EQ(figure->cropRect(),
              QRect(QPoint(90, 40), QPoint(409, 359)));  // box ± 10 px (0.1 in at 100 dpi)

    // Text reaching past the figure's right edge widens the crop beyond the figure.
    ax.text(35, 15, "a label far to the right");
    // A matrix cell is 10 pixels wide and starts at −0.5, so x 35 falls on pixel 100 + 35.5 × 10 =
    // 455 of 500, and the long label runs past the edge. At y 15 it sits halfway down the box and
    // leaves the top bound alone.
    EXPECT_GT(figure->tightBounds().right(), figure->pixelSize().width());
    EXPECT_EQ(figure->tightBounds().top(), box.top());

    // Tick labels under the box lower the bottom edge.
    auto ticked = matrixFigure();
    plot::Axes& tickedAxes = *ticked->axes().front();
    tickedAxes.setAxisOn(true);
    tickedAxes.setXTicks({0, 29}, {"start", "end"});
    EXPECT_GT(ticked->tightBounds().bottom(), box.bottom() + ticked->px(3.5 + 3.5 + 5));
}

TEST(Export, WritesPngPdfAndSvgCroppedAtTheFigureDpi) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto figure = matrixFigure();
    const QRect crop = figure->cropRect();

    const QString png = figure->save(dir.filePath("map.png"));
    QImage image(png);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), crop.size());
    // PNG stores its resolution in dots per metre as a whole number; 0.0254 metres to the inch
    // brings it back to dpi, hence the tolerance.
    EXPECT_NEAR(image.dotsPerMeterX() * 0.0254, 100.0, 0.5);
    // The cells hold 1.0 in a range of 0..2, which is level 128, the middle of blue to red.
    EXPECT_EQ(image.pixelColor(crop.width() / 2, crop.height() / 2),
              kMap.color(plot::ColorMap::levelOf(1.0, 0, 2)));
    // This pixel lies in the 10-pixel padding around the box, so it shows the background.
    EXPECT_EQ(image.pixelColor(2, 2), QColor(Qt::white));

    // The upper-case extension must select PDF just as the lower-case one would.
    const QByteArray pdf = contents(figure->save(dir.filePath("map.PDF")));
    ASSERT_TRUE(pdf.startsWith("%PDF"));
    EXPECT_TRUE(pdf.contains("/Subtype /Image")) << "the matrix stays a bitmap";
    const QRegularExpressionMatch box =
        QRegularExpression(R"(/MediaBox \[0 0 ([\d.]+) ([\d.]+)\])").match(pdf);
    ASSERT_TRUE(box.hasMatch());
    // PDF lengths are in points, 72 to the inch: 320 pixels at 100 dpi make 230.4 points.
    EXPECT_NEAR(box.captured(1).toDouble(), crop.width() * 72.0 / 100.0, 1.0);
    EXPECT_NEAR(box.captured(2).toDouble(), crop.height() * 72.0 / 100.0, 1.0);

    const QString svg = figure->save(dir.filePath("map.svg"));
    QXmlStreamReader xml(contents(svg));
    int images = 0;
    QString viewBox;
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement) {
            // The comparison adds 1 for an image element and 0 otherwise; one element per cell
            // would give 900 here.
            images += xml.name() == QLatin1String("image");
            if (xml.name() == QLatin1String("svg")) {
                viewBox = xml.attributes().value("viewBox").toString();
            }
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(images, 1) << "the matrix stays a bitmap";
    EXPECT_EQ(viewBox, QString("0 0 %1 %2").arg(crop.width()).arg(crop.height()));
    EXPECT_TRUE(QSvgRenderer(svg).isValid());
}

// The PNG encoder writes the raster's own scanlines: every pixel, in the right channel order.
TEST(Export, PngHoldsExactlyTheRenderedPixels) {
    QTemporaryDir dir;
    auto figure = matrixFigure();
    const QRect crop = figure->cropRect();
    QImage expected = figure->blankImage(crop.size(), Qt::white);
    QPainter painter(&expected);
    // Moves the corner of the crop to the image's origin, so that the same figure pixels land
    // where the saved file has them.
    painter.translate(-crop.topLeft());
    figure->render(painter);
    painter.end();
    const QImage saved(figure->save(dir.filePath("map.png")));
    ASSERT_FALSE(saved.isNull());
    // The loaded image may come in another pixel format, and images of different formats do not
    // compare equal.
    EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB32), expected);
}

TEST(Export, FormatComesFromTheExtensionAndFailuresThrow) {
    QTemporaryDir dir;
    auto figure = matrixFigure();
    const QString written = figure->save(dir.filePath("noextension"));
    EXPECT_EQ(written, dir.filePath("noextension.png"));
    // Naming the format makes the reader accept the file only if it really holds a PNG.
    EXPECT_FALSE(QImage(written, "png").isNull());
    EXPECT_THROW(figure->save(dir.filePath("map.xyz")), std::runtime_error);
    // The directory does not exist and save must not pass over that silently; each format is tried
    // because each has its own way of writing a file.
    for (const char* name : {"missing/map.png", "missing/map.pdf", "missing/map.svg"}) {
        EXPECT_THROW(figure->save(dir.filePath(name)), std::runtime_error) << name;
    }
}
