#pragma once
// Writes an opaque figure raster as PNG straight from its scanlines. Heat maps are mostly flat colour: the "Sub"
// filter and fast zlib settings give small files for a fraction of the time of the general encoder, which
// tries every filter on every row.
#include <QImage>
#include <QString>

namespace plot {

// `image` is Format_RGB32; its dots per metre become the file's pHYs. False when the file cannot be written.
bool write_png(const QImage& image, const QString& path);

}  // namespace plot
