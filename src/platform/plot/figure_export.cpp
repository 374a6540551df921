// Saving a figure: the format follows the file's extension, the page is the tight crop.
#include <QFileInfo>
#include <QImageWriter>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <stdexcept>

#include "platform/plot/figure.h"
#include "platform/plot/png_file.h"

namespace plot {

namespace {

[[noreturn]] void cannotWrite(const QString& path) {
    throw std::runtime_error("Cannot write the figure to \"" + path.toStdString() + "\".");
}

// Paints the crop area: white first (content may reach past the figure), then the figure moved into it.
void paintCropped(const Figure& figure, QPainter& painter, const QRect& crop, const QString& path) {
    if (!painter.isActive()) {
        cannotWrite(path);
    }
    painter.fillRect(QRect(QPoint(0, 0), crop.size()), Qt::white);
    painter.translate(-crop.topLeft());
    figure.render(painter);
    if (!painter.end()) {
        cannotWrite(path);
    }
}

void savePdf(const Figure& figure, const QRect& crop, const QString& path) {
    QPdfWriter writer(path);
    writer.setResolution(static_cast<int>(std::lround(figure.dpi())));
    const QSizeF points(crop.width() * 72.0 / figure.dpi(), crop.height() * 72.0 / figure.dpi());
    writer.setPageSize(QPageSize(points, QPageSize::Point, QString(), QPageSize::ExactMatch));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    paintCropped(figure, painter, crop, path);
}

void saveSvg(const Figure& figure, const QRect& crop, const QString& path) {
    QSvgGenerator generator;
    generator.setFileName(path);
    generator.setSize(crop.size());
    generator.setViewBox(QRect(QPoint(0, 0), crop.size()));
    generator.setResolution(static_cast<int>(std::lround(figure.dpi())));
    QPainter painter(&generator);
    paintCropped(figure, painter, crop, path);
}

// The image a raster save paints on: the last save's when the size and dpi match, as they do from plot to
// plot, since a fresh image of megabytes costs a page fault per page on first use. One per thread.
QImage& rasterImage(const Figure& figure, const QSize& size) {
    thread_local QImage image;
    const QImage blank = figure.blankImage(QSize(1, 1), Qt::white);
    if (image.size() != size || image.format() != blank.format() ||
        image.dotsPerMeterX() != blank.dotsPerMeterX()) {
        image = figure.blankImage(size, Qt::white);
    }
    return image;
}

void saveRaster(const Figure& figure, const QRect& crop, const QString& path, const QByteArray& format) {
    QImage& image = rasterImage(figure, crop.size());
    QPainter painter(&image);
    paintCropped(figure, painter, crop, path);
    if (format == "png" && image.format() == QImage::Format_RGB32) {
        if (!write_png(image, path)) cannotWrite(path);
        return;
    }
    QImageWriter writer(path, format);
    if (!writer.write(image)) {
        cannotWrite(path);
    }
}

}  // namespace

QString Figure::save(const QString& path) const {
    QString target = path;
    QByteArray format = QFileInfo(path).suffix().toLower().toLatin1();
    if (format.isEmpty()) {
        format = "png";
        target += QStringLiteral(".png");
    }
    const QRect crop = cropRect();
    if (format == "pdf") {
        savePdf(*this, crop, target);
    } else if (format == "svg") {
        saveSvg(*this, crop, target);
    } else if (QImageWriter::supportedImageFormats().contains(format)) {
        saveRaster(*this, crop, target, format);
    } else {
        throw std::runtime_error("The figure format \"" + format.toStdString() + "\" is not supported.");
    }
    return target;
}

}  // namespace plot
