#pragma once
// One chromatin loop to mark on a map: the starts of its two anchor bins and the bin size.
#include <cstdint>
#include <string>

class Loop {
public:
    Loop(double x, double y, std::string chr1, std::string chr2, std::int64_t res);

    double get_x() const { return x_; }
    double get_y() const { return y_; }
    const std::string& get_chr1() const { return chr1_; }
    const std::string& get_chr2() const { return chr2_; }
    bool is_intra() const { return intra_; }
    std::int64_t get_res() const { return res_; }

private:
    double x_;
    double y_;
    std::string chr1_;
    std::string chr2_;
    bool intra_;
    std::int64_t res_;
};
