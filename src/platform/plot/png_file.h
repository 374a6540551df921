#pragma once
// Writes an opaque figure raster as PNG straight from its scanlines. Heat maps are mostly flat colour: the "Sub"
// filter and libdeflate's fastest level give files as small as Qt's encoder makes in a fraction of its time
// (it tries every filter on every row and compresses with zlib).
#include <QImage>
#include <QString>

namespace plot {

// `image` is Format_RGB32; its dots per metre become the file's pHYs. False when the file cannot be written.
bool write_png(const QImage& image, const QString& path);

}  // namespace plot
