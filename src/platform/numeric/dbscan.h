#pragma once
// Density-based clustering (DBSCAN) under the Euclidean distance, labelled as scikit-learn's DBSCAN labels.
#include <vector>

#include "platform/numeric/matrix.h"

namespace numeric {

struct DbscanResult {
    // Cluster number per point, -1 for noise. Clusters are numbered in the order of their first core point
    // by index; a border point reachable from several clusters joins the first of them.
    std::vector<int> labels;
    std::vector<bool> core;
};

// One point per row of `points`. Two points are neighbours when their distance is at most eps (compared as
// squared distances, like scikit-learn's tree search); a point is core when it has at least min_samples
// neighbours, itself included. Throws Error for no points, eps not above 0, min_samples below 1 or
// coordinates that are not finite.
DbscanResult dbscan(const Matrix& points, double eps, int min_samples);

}  // namespace numeric
