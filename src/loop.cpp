/*
 * Fills a loop record only after rejecting negative positions and a bin size below one.
 */
#include "loop.h"

#include <stdexcept>

Loop::Loop(double x, double y, std::string chr1, std::string chr2, std::int64_t res) {
    if (x < 0 || y < 0) throw std::invalid_argument("The coordinates are below zero.");
    if (res == 0) throw std::invalid_argument("The resolution equals to zero.");
    if (res < 0) throw std::invalid_argument("The resolution is below zero.");
    x_ = x;
    y_ = y;
    chr1_ = std::move(chr1);
    chr2_ = std::move(chr2);
    // Compares the members, because the parameters have been moved from.
    intra_ = chr1_ == chr2_;
    res_ = res;
}
