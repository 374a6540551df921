#pragma once
// Pooling of loop pixels: a loop shows up as a small cloud of neighbouring accepted pixels, and each cloud is
// reduced to its pixel with the highest contact value. Anchors (rows or columns where accepted pixels pile
// up) are found first, the pixels inside each pair of anchors are clustered, then whatever is left.
#include <compare>
#include <cstdint>
#include <set>
#include <span>
#include <stdexcept>
#include <vector>

namespace crestova_api {

class Error : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A pixel of the reassembled matrix, in rows; x < y.
struct Pixel {
    int x = 0;
    int y = 0;
    auto operator<=>(const Pixel&) const = default;
};

struct ValuedPixel {
    Pixel pixel;
    double value = 0.0;  // the contact value at the pixel
};

// A stretch of rows on one axis around a summit row, ends included.
struct Anchor {
    int summit = 0;
    int left = 0;
    int right = 0;
    bool operator==(const Anchor&) const = default;
};

inline constexpr std::int64_t DEFAULT_POOLING_RADIUS = 15'000;
inline constexpr std::int64_t DEFAULT_ANCHOR_WINDOW = 40'000;

// The surviving pixels of all groups, ascending. Pixels are grouped by the blocks of their two rows
// (`chains`: row -> block); with no chains they form one group. The anchor boxes can cut a cloud so that two
// survivors of a group lie one pixel apart; of such neighbours only the stronger is kept.
std::vector<Pixel> local_clustering(std::span<const ValuedPixel> pixels, std::int64_t res, int min_count = 2,
                                    std::int64_t r = DEFAULT_POOLING_RADIUS,
                                    std::span<const int> chains = {});

// The surviving pixels of one group, ascending and without duplicates.
std::vector<Pixel> cluster_wrap(std::span<const ValuedPixel> pixels, std::int64_t res, int min_count,
                                std::int64_t r);

// The pixels, ascending, without any that lies one pixel (side or corner) from a stronger kept one: walked in
// rank order (contact value, then pixel, both descending), each is kept unless a kept pixel touches it.
std::vector<Pixel> keep_strongest_apart(std::span<const ValuedPixel> pixels);

// Clusters `ranked` (in rank order: contact value, then pixel, both descending) with radius `radius` rows;
// appends each cluster's seed to `result` and every swallowed pixel to `absorbed`.
void cluster_core(std::span<const ValuedPixel> ranked, int radius, std::set<Pixel>& absorbed,
                  std::vector<Pixel>& result);

// Anchors of the x (or y) values of a group; distances and window length in base pairs.
std::vector<Anchor> find_anchors(std::span<const int> values, std::int64_t res, int min_count = 3,
                                 std::int64_t min_dist = DEFAULT_POOLING_RADIUS,
                                 std::int64_t wlen = DEFAULT_ANCHOR_WINDOW);

}  // namespace crestova_api
