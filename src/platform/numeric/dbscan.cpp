/*
 * Groups points into dense clusters in two stages. A sweep along the first coordinate first builds
 * the full neighbour list of each point, and the list lengths decide which points are core.
 * Clusters then grow from core seeds through those lists with an explicit stack instead of
 * recursion. The argument checks must come first, because the sweep reads column 0 and its sort
 * needs coordinates free of NaN.
 */
#include "platform/numeric/dbscan.h"

#include <algorithm>
#include <cstddef>
#include <numeric>

#include "platform/numeric/error.h"

namespace numeric {

namespace {

using Neighbourhoods = std::vector<std::vector<Eigen::Index>>;

// Summed coordinate by coordinate, in scikit-learn's order.
double squared_distance(const Matrix& points, Eigen::Index i, Eigen::Index j) {
    double sum = 0.0;
    for (Eigen::Index d = 0; d < points.cols(); ++d) {
        const double diff = points(i, d) - points(j, d);
        sum += diff * diff;
    }
    return sum;
}

// Sweeps the points in order of their first coordinate: only those within eps along it can be neighbours.
Neighbourhoods find_neighbours(const Matrix& points, double eps) {
    const Eigen::Index n = points.rows();
    const double eps2 = eps * eps;
    std::vector<Eigen::Index> order(static_cast<std::size_t>(n));
    std::iota(order.begin(), order.end(), Eigen::Index{0});
    std::ranges::sort(order, [&](Eigen::Index a, Eigen::Index b) { return points(a, 0) < points(b, 0); });

    Neighbourhoods neighbours(static_cast<std::size_t>(n));
    for (std::size_t a = 0; a < order.size(); ++a) {
        const Eigen::Index i = order[a];
        // A point counts itself, so with min_samples = 1 every point is core.
        neighbours[i].push_back(i);
        for (std::size_t b = a + 1; b < order.size(); ++b) {
            const Eigen::Index j = order[b];
            // Not negative, thanks to the sort; later points lie at least as far along, so the
            // sweep can stop at the first one that is too far.
            const double along = points(j, 0) - points(i, 0);
            // Squaring is monotonic, so this stops exactly where the squared test could no longer pass.
            if (along * along > eps2) break;
            if (squared_distance(points, i, j) <= eps2) {
                // Each pair is met once, from its earlier point in the sweep, so it is recorded on
                // both sides here.
                neighbours[i].push_back(j);
                neighbours[j].push_back(i);
            }
        }
    }
    return neighbours;
}

}  // namespace

DbscanResult dbscan(const Matrix& points, double eps, int min_samples) {
    if (points.rows() == 0 || points.cols() == 0) throw Error("DBSCAN needs at least one point.");
    // Written as a negation so that a NaN radius is refused too.
    if (!(eps > 0.0)) throw Error("The DBSCAN radius must be above 0.");
    if (min_samples < 1) throw Error("The DBSCAN minimum number of samples must be at least 1.");
    if (!points.allFinite()) throw Error("DBSCAN needs finite coordinates.");

    const Neighbourhoods neighbours = find_neighbours(points, eps);
    const auto n = neighbours.size();
    // The label -1 means both "not visited yet" and "noise"; points no cluster reaches simply keep
    // it.
    DbscanResult result{std::vector<int>(n, -1), std::vector<bool>(n)};
    for (std::size_t i = 0; i < n; ++i)
        result.core[i] = neighbours[i].size() >= static_cast<std::size_t>(min_samples);

    // Depth-first expansion from each unlabelled core point in index order, as scikit-learn's inner loop.
    int cluster = 0;
    std::vector<Eigen::Index> stack;
    for (std::size_t seed = 0; seed < n; ++seed) {
        if (result.labels[seed] != -1 || !result.core[seed]) continue;
        stack.assign(1, static_cast<Eigen::Index>(seed));
        while (!stack.empty()) {
            const Eigen::Index i = stack.back();
            stack.pop_back();
            // A point can be pushed by several neighbours before it is labelled, so later copies
            // are dropped here.
            if (result.labels[i] != -1) continue;
            result.labels[i] = cluster;
            // A border point takes the label but does not spread it. For points 0, 1, 2 on a line
            // with eps = 1 and min_samples = 3, only the middle one is core; seed 0 is skipped,
            // and seed 1 labels all three as cluster 0.
            if (!result.core[i]) continue;
            for (const Eigen::Index j : neighbours[i])
                if (result.labels[j] == -1) stack.push_back(j);
        }
        ++cluster;
    }
    return result;
}

}  // namespace numeric
