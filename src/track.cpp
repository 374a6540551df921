/*
 * Opens BigWig files through libBigWig and keeps an open file together with the settings it is
 * drawn by. open_bigwig tests the file before opening it and returns an owning handle, which can
 * be moved into a Track; the file is closed when that handle is destroyed or replaced.
 */
#include "track.h"

#include <mutex>
#include <stdexcept>

void BigWigCloser::operator()(bigWigFile_t* file) const {
    if (file) bwClose(file);
}

BigWigHandle open_bigwig(const std::string& path) {
    // libBigWig keeps process-wide buffers that must be set up once before the first open.
    static std::once_flag initialised;
    std::call_once(initialised, [] { bwInit(1 << 17); });
    if (!bwIsBigWig(const_cast<char*>(path.c_str()), nullptr)) {
        throw std::runtime_error("The file " + path + " is not a readable BigWig file.");
    }
    BigWigHandle handle(bwOpen(const_cast<char*>(path.c_str()), nullptr, "r"));
    // A file can pass the test above and still fail to open; bwOpen then returns null.
    if (!handle) throw std::runtime_error("The file " + path + " is not a readable BigWig file.");
    return handle;
}

Track::Track(BigWigHandle bigwig, std::string file_path, std::string color, std::string track_type,
             double track_min, double track_max, int track_height)
    : bigwig_(std::move(bigwig)),
      file_path_(std::move(file_path)),
      color_(std::move(color)),
      track_type_(std::move(track_type)),
      track_min_(track_min),
      track_max_(track_max),
      track_height_(track_height) {}

// Zero is allowed; a rejected value leaves the old bound unchanged.
void Track::set_track_min(double track_min) {
    if (track_min < 0) throw std::invalid_argument("the track min is below zero");
    track_min_ = track_min;
}

void Track::set_track_max(double track_max) {
    if (track_max < 0) throw std::invalid_argument("the track max is below zero");
    track_max_ = track_max;
}
