#include "platform/plot/png_file.h"

#include <QFile>
#include <libdeflate.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace plot {

namespace {

void put_u32(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((value >> shift) & 0xff));
}

// length, type, data, and the CRC of type and data
void put_chunk(std::string& out, std::string_view type, std::string_view data) {
    put_u32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = out.size();
    out.append(type);
    out.append(data);
    put_u32(out, static_cast<std::uint32_t>(libdeflate_crc32(0, out.data() + start, out.size() - start)));
}

struct CompressorDeleter {
    void operator()(libdeflate_compressor* compressor) const { libdeflate_free_compressor(compressor); }
};

// Each row as the "Sub" filter gives it: a filter byte, then every byte less the same byte of the pixel to
// its left. Flat runs of colour become runs of zeros.
void filter_rows(const QImage& image, std::vector<std::uint8_t>& raw) {
    const auto width = static_cast<std::size_t>(image.width());
    const std::size_t stride = 1 + 3 * width;
    raw.resize(stride * static_cast<std::size_t>(image.height()));
    for (int y = 0; y < image.height(); ++y) {
        std::uint8_t* out = raw.data() + stride * static_cast<std::size_t>(y);
        *out++ = 1;
        const auto* pixels = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        std::array<std::uint8_t, 3> left{};
        for (std::size_t x = 0; x < width; ++x) {
            const std::array<std::uint8_t, 3> rgb{static_cast<std::uint8_t>(qRed(pixels[x])),
                                                  static_cast<std::uint8_t>(qGreen(pixels[x])),
                                                  static_cast<std::uint8_t>(qBlue(pixels[x]))};
            for (std::size_t c = 0; c < 3; ++c) *out++ = static_cast<std::uint8_t>(rgb[c] - left[c]);
            left = rgb;
        }
    }
}

}  // namespace

bool write_png(const QImage& image, const QString& path) {
    if (image.format() != QImage::Format_RGB32 || image.isNull()) return false;
    // Reused from save to save: a figure's raster is megabytes, and fresh memory costs a page fault per page.
    thread_local std::vector<std::uint8_t> raw;
    thread_local std::string compressed;
    thread_local std::unique_ptr<libdeflate_compressor, CompressorDeleter> compressor(libdeflate_alloc_compressor(1));
    if (!compressor) return false;
    filter_rows(image, raw);
    compressed.resize(libdeflate_zlib_compress_bound(compressor.get(), raw.size()));
    const std::size_t size =
        libdeflate_zlib_compress(compressor.get(), raw.data(), raw.size(), compressed.data(), compressed.size());
    if (size == 0) return false;

    std::string header;
    put_u32(header, static_cast<std::uint32_t>(image.width()));
    put_u32(header, static_cast<std::uint32_t>(image.height()));
    header += std::string_view("\x08\x02\x00\x00\x00", 5);  // 8-bit RGB, deflate, no interlace
    std::string density;
    put_u32(density, static_cast<std::uint32_t>(image.dotsPerMeterX()));
    put_u32(density, static_cast<std::uint32_t>(image.dotsPerMeterY()));
    density.push_back('\x01');  // per metre

    std::string file("\x89PNG\r\n\x1a\n", 8);
    put_chunk(file, "IHDR", header);
    put_chunk(file, "pHYs", density);
    put_chunk(file, "IDAT", std::string_view(compressed.data(), size));
    put_chunk(file, "IEND", {});
    QFile out(path);
    return out.open(QIODevice::WriteOnly) && out.write(file.data(), static_cast<qint64>(file.size())) ==
                                                 static_cast<qint64>(file.size()) && out.flush();
}

}  // namespace plot
