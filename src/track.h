#pragma once
// One signal track read from a BigWig file; the record owns the open file and closes it when discarded.
#include <memory>
#include <string>

extern "C" {
#include <bigWig.h>
}

struct BigWigCloser {
    void operator()(bigWigFile_t* file) const;
};
using BigWigHandle = std::unique_ptr<bigWigFile_t, BigWigCloser>;

// Opens a local BigWig file; throws std::runtime_error when it cannot be read.
BigWigHandle open_bigwig(const std::string& path);

class Track {
public:
    Track(BigWigHandle bigwig, std::string file_path, std::string color, std::string track_type, double track_min,
          double track_max, int track_height);

    bigWigFile_t* get_bigwig() const { return bigwig_.get(); }
    const std::string& get_file_path() const { return file_path_; }
    const std::string& get_color() const { return color_; }
    const std::string& get_track_type() const { return track_type_; }
    double get_track_min() const { return track_min_; }
    double get_track_max() const { return track_max_; }
    int get_track_height() const { return track_height_; }

    void set_bigwig(BigWigHandle bigwig) { bigwig_ = std::move(bigwig); }
    void set_file_path(std::string file_path) { file_path_ = std::move(file_path); }
    void set_color(std::string color) { color_ = std::move(color); }
    void set_track_type(std::string track_type) { track_type_ = std::move(track_type); }
    void set_track_min(double track_min);
    void set_track_max(double track_max);
    void set_track_height(int track_height) { track_height_ = track_height; }

private:
    BigWigHandle bigwig_;
    std::string file_path_;
    std::string color_;
    std::string track_type_;
    double track_min_;
    double track_max_;
    int track_height_;
};
