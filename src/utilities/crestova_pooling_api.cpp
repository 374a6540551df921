/*
 * Thins accepted pixels to the strongest of each cloud, one pair of blocks at a time.
 * local_clustering splits the pixels into groups and hands each to cluster_wrap, which takes
 * anchors for both axes from find_anchors and runs cluster_core on the box of each anchor pair.
 * The set of absorbed pixels is carried through these runs, so that a last run sees only what the
 * boxes left over. Pixels must be ranked before cluster_core gets them, because the first free
 * pixel of a cluster becomes its survivor.
 */
#include "utilities/crestova_pooling_api.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "platform/numeric/dbscan.h"
#include "platform/numeric/peaks.h"

namespace crestova_api {

namespace {

// Contact value, then pixel, both descending.
void rank_order(std::vector<ValuedPixel>& pixels) {
    // Breaking ties by pixel makes the choice of seeds independent of the input order: with equal
    // values (4, 8) comes before (3, 9).
    std::ranges::sort(pixels, [](const ValuedPixel& a, const ValuedPixel& b) {
        if (a.value != b.value) return a.value > b.value;
        return a.pixel > b.pixel;
    });
}

// std::unique drops only adjacent equals, hence the sort first.
std::vector<Pixel> sorted_distinct(std::vector<Pixel> pixels) {
    std::ranges::sort(pixels);
    pixels.erase(std::unique(pixels.begin(), pixels.end()), pixels.end());
    return pixels;
}

// Centres are whole rows, so squared distances stay exact integers.
std::int64_t squared_distance(Pixel a, Pixel b) {
    const std::int64_t dx = a.x - b.x;
    const std::int64_t dy = a.y - b.y;
    return dx * dx + dy * dy;
}

// Grows the working set of one seed: points within reach of the centre join; the centre moves to the
// set's rounded mean and the reach to its rounded extent plus the radius, until the outside stops shrinking.
std::vector<std::size_t> grow_cluster(std::span<const ValuedPixel> ranked, std::size_t seed,
                                      std::vector<std::size_t> to_test, const std::vector<bool>& pooled,
                                      int radius) {
    // The seed is in the set from the start and joins again from to_test, so it counts twice in
    // the mean. With radius 2, seed (10, 20) and pixels (12, 20) and (13, 20), the first pass
    // takes (12, 20); the centre row becomes 32 / 3 = 10.67, rounded to 11, the reach 1 + 2 = 3,
    // and the second pass takes (13, 20).
    std::vector<std::size_t> working{seed};
    Pixel centre = ranked[seed].pixel;
    std::int64_t reach = radius;
    // No size equals -1, so the first pass cannot be mistaken for one without change.
    std::ptrdiff_t previous_outside = -1;
    while (true) {
        std::vector<std::size_t> outside;
        for (const std::size_t j : to_test) {
            // Pixels taken by an earlier seed of the same cluster stay with that seed.
            if (pooled[j]) continue;
            (squared_distance(ranked[j].pixel, centre) <= reach * reach ? working : outside).push_back(j);
        }
        // Each pass tests only the previous outside, so an equal count means that nothing joined.
        if (static_cast<std::ptrdiff_t>(outside.size()) == previous_outside) break;
        previous_outside = static_cast<std::ptrdiff_t>(outside.size());
        if (outside.empty()) break;
        double sum_x = 0.0;
        double sum_y = 0.0;
        for (const std::size_t j : working) {
            sum_x += ranked[j].pixel.x;
            sum_y += ranked[j].pixel.y;
        }
        const auto count = static_cast<double>(working.size());
        centre = {static_cast<int>(std::nearbyint(sum_x / count)),
                  static_cast<int>(std::nearbyint(sum_y / count))};
        std::int64_t farthest = 0;
        for (const std::size_t j : working)
            farthest = std::max(farthest, squared_distance(ranked[j].pixel, centre));
        reach = static_cast<std::int64_t>(std::nearbyint(std::sqrt(static_cast<double>(farthest)))) + radius;
        to_test = std::move(outside);
    }
    return working;
}

// Each peak of the pile-up signal (pixels per row) with its extent at the lowest contour line, in rows,
// highest peaks first.
std::vector<Anchor> peak_extents(std::span<const int> values, std::int64_t res, int min_count,
                                 std::int64_t min_dist, std::int64_t wlen) {
    // minmax needs at least one value; find_anchors returns early on an empty list.
    const auto [low, high] = std::ranges::minmax(values);
    // Index 0 stands for row low: rows 7, 7, 9 give the signal 2, 0, 1. The offset is added back
    // to each extent below.
    std::vector<double> signal(static_cast<std::size_t>(high - low + 1), 0.0);
    for (const int v : values) signal[static_cast<std::size_t>(v - low)] += 1.0;

    // 15'000 base pairs are 3 rows at a resolution of 5'000, but only 1 at 10'000, which is raised
    // to 2.
    const auto min_peak_distance = static_cast<double>(std::max<std::int64_t>(min_dist / res, 2));
    // A wlen of 40'000 gives 8 rows at 5'000, and 20 instead of 40 at 1'000.
    const std::int64_t window = res <= 10'000 ? std::min<std::int64_t>(wlen / res, 20) : 4;
    std::vector<std::size_t> peaks =
        numeric::find_peaks(signal, {static_cast<double>(min_count), min_peak_distance});
    // Sorting has to come before the prominences and widths, whose entries are matched to the
    // peaks by position k.
    std::ranges::sort(peaks, [&](std::size_t a, std::size_t b) {
        if (signal[a] != signal[b]) return signal[a] > signal[b];
        return a > b;
    });
    if (peaks.empty()) return {};
    const numeric::PeakProminences prominences =
        numeric::peak_prominences(signal, peaks, static_cast<double>(window));
    const numeric::PeakWidths widths = numeric::peak_widths(signal, peaks, 1.0, prominences);
    std::vector<Anchor> extents;
    for (std::size_t k = 0; k < peaks.size(); ++k) {
        extents.push_back({low + static_cast<int>(peaks[k]),
                           low + static_cast<int>(std::nearbyint(widths.left_ips[k])),
                           low + static_cast<int>(std::nearbyint(widths.right_ips[k]))});
    }
    return extents;
}

}  // namespace

// Peaks arrive highest first, so a lower peak whose extent meets an existing anchor widens that
// anchor and leaves its summit alone. The first owned row from the left decides which anchor it
// joins.
std::vector<Anchor> find_anchors(std::span<const int> values, std::int64_t res, int min_count,
                                 std::int64_t min_dist, std::int64_t wlen) {
    if (values.empty()) return {};
    std::vector<Anchor> anchors;
    std::map<int, std::size_t> owner;  // row -> anchor
    for (const Anchor& peak : peak_extents(values, res, min_count, min_dist, wlen)) {
        std::size_t target = anchors.size();
        for (int row = peak.left; row <= peak.right && target == anchors.size(); ++row) {
            if (const auto it = owner.find(row); it != owner.end()) target = it->second;
        }
        if (target == anchors.size()) {
            anchors.push_back({peak.summit, peak.left, peak.right});
        } else {
            Anchor& widened = anchors[target];
            widened = {widened.summit, std::min(widened.left, peak.left),
                       std::max(widened.right, peak.right)};
        }
        // The anchor takes over every row of its range, even rows of another anchor, whose own
        // range stays as it was; anchors can therefore overlap.
        for (int row = anchors[target].left; row <= anchors[target].right; ++row) owner[row] = target;
    }
    return anchors;
}

// One DBSCAN cluster can give several survivors: pixels beyond the reach of the grown set stay
// free, and the strongest of them seeds the next set.
void cluster_core(std::span<const ValuedPixel> ranked, int radius, std::set<Pixel>& absorbed,
                  std::vector<Pixel>& result) {
    if (ranked.empty()) return;
    // A lone pixel survives but is not marked as absorbed, so it also takes part in the last run
    // of cluster_wrap.
    if (ranked.size() == 1) {
        result.push_back(ranked.front().pixel);
        return;
    }
    numeric::Matrix points(static_cast<Eigen::Index>(ranked.size()), 2);
    for (std::size_t i = 0; i < ranked.size(); ++i)
        points.row(static_cast<Eigen::Index>(i)) << ranked[i].pixel.x, ranked[i].pixel.y;
    const std::vector<int> labels = numeric::dbscan(points, radius, 2).labels;

    std::vector<bool> pooled(ranked.size(), false);
    for (std::size_t seed = 0; seed < ranked.size(); ++seed) {
        // Label -1 marks noise, which is neither seeded nor absorbed here; cluster_wrap adds what
        // is left of it at the end.
        if (pooled[seed] || labels[seed] == -1) continue;
        std::vector<std::size_t> members;
        for (std::size_t j = 0; j < ranked.size(); ++j)
            if (labels[j] == labels[seed]) members.push_back(j);
        for (const std::size_t j : grow_cluster(ranked, seed, std::move(members), pooled, radius))
            pooled[j] = true;
        result.push_back(ranked[seed].pixel);
    }
    for (std::size_t j = 0; j < ranked.size(); ++j)
        if (pooled[j]) absorbed.insert(ranked[j].pixel);
}

std::vector<Pixel> cluster_wrap(std::span<const ValuedPixel> pixels, std::int64_t res, int min_count,
                                std::int64_t r) {
    if (pixels.empty()) return {};
    std::vector<int> xs;
    std::vector<int> ys;
    for (const ValuedPixel& p : pixels) {
        xs.push_back(p.pixel.x);
        ys.push_back(p.pixel.y);
    }
    const std::vector<Anchor> x_anchors = find_anchors(xs, res, min_count, r);
    const std::vector<Anchor> y_anchors = find_anchors(ys, res, min_count, r);
    const int radius = static_cast<int>(std::max<std::int64_t>(r / res, 2));

    std::set<Pixel> absorbed;
    std::vector<Pixel> result;
    // The pixels are chosen in full before cluster_core adds to absorbed, so the filter of the
    // last run cannot change halfway.
    const auto cluster_where = [&](auto&& keep) {
        std::vector<ValuedPixel> chosen;
        for (const ValuedPixel& p : pixels)
            if (keep(p.pixel)) chosen.push_back(p);
        rank_order(chosen);
        cluster_core(chosen, radius, absorbed, result);
    };
    for (const Anchor& ax : x_anchors) {
        for (const Anchor& ay : y_anchors) {
            // Boxes can overlap and this test ignores absorbed, so a pixel may be clustered more
            // than once; sorted_distinct removes repeated survivors.
            cluster_where([&](Pixel p) {
                return ax.left <= p.x && p.x <= ax.right && ay.left <= p.y && p.y <= ay.right;
            });
        }
    }
    cluster_where([&](Pixel p) { return !absorbed.contains(p); });
    for (const ValuedPixel& p : pixels)
        if (!absorbed.contains(p.pixel)) result.push_back(p.pixel);
    return sorted_distinct(std::move(result));
}

std::vector<Pixel> keep_strongest_apart(std::span<const ValuedPixel> pixels) {
    std::vector<ValuedPixel> ranked(pixels.begin(), pixels.end());
    rank_order(ranked);
    std::set<Pixel> kept;
    const auto touches_kept = [&kept](Pixel p) {
        for (int dx = -1; dx <= 1; ++dx) {
            for (int dy = -1; dy <= 1; ++dy) {
                // Only kept pixels block others: of (5, 9), (6, 9) and (7, 9) with values 9, 8 and
                // 7 the first and the last stay. The zero offset also catches duplicates.
                if (kept.contains({p.x + dx, p.y + dy})) return true;
            }
        }
        return false;
    };
    for (const ValuedPixel& p : ranked) {
        if (!touches_kept(p.pixel)) kept.insert(p.pixel);
    }
    return {kept.begin(), kept.end()};
}

std::vector<Pixel> local_clustering(std::span<const ValuedPixel> pixels, std::int64_t res, int min_count,
                                    std::int64_t r, std::span<const int> chains) {
    // Pixels of different block pairs are neither pooled nor thinned against each other, even when
    // they are neighbours.
    std::map<std::pair<int, int>, std::vector<ValuedPixel>> groups;
    for (const ValuedPixel& p : pixels) {
        const auto block = [&](int row) {
            if (chains.empty()) return 0;
            if (row < 0 || static_cast<std::size_t>(row) >= chains.size())
                throw Error("A loop pixel lies outside the reassembled matrix.");
            return chains[static_cast<std::size_t>(row)];
        };
        groups[{block(p.pixel.x), block(p.pixel.y)}].push_back(p);
    }
    std::vector<Pixel> survivors;
    for (const auto& [blocks, group] : groups) {
        // cluster_wrap returns bare pixels taken from its input, so each value can be looked up
        // again for the final ranking; for a repeated pixel the first value counts.
        std::map<Pixel, double> values;
        for (const ValuedPixel& p : group) values.emplace(p.pixel, p.value);
        std::vector<ValuedPixel> wrapped;
        for (const Pixel p : cluster_wrap(group, res, min_count, r)) wrapped.push_back({p, values.at(p)});
        const std::vector<Pixel> kept = keep_strongest_apart(wrapped);
        survivors.insert(survivors.end(), kept.begin(), kept.end());
    }
    return sorted_distinct(std::move(survivors));
}

}  // namespace crestova_api
