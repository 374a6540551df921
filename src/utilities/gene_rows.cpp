/*
 * Assigns gene intervals to rows by first fit: free_row only looks for a row, and the caller then
 * stores the gene with place, which does not test for overlap itself.
 */
#include "utilities/gene_rows.h"

#include <algorithm>

namespace {

// Ends are inclusive, so touching intervals overlap. A new [50, 250] has neither end inside a
// placed [100, 200]; only covers catches it.
bool overlaps(const GeneRowEntry& placed, double start, double reach) {
    const bool start_inside = placed.start <= start && start <= placed.reach;
    const bool reach_inside = placed.start <= reach && reach <= placed.reach;
    const bool covers = start < placed.start && reach > placed.reach;
    return start_inside || reach_inside || covers;
}

}  // namespace

std::optional<int> GeneRows::free_row(double start, double reach) const {
    for (int r = 0; r < kRows; ++r) {
        const auto& entries = rows_[r];
        if (std::none_of(entries.begin(), entries.end(),
                         [&](const GeneRowEntry& e) { return overlaps(e, start, reach); }))
            return r;
    }
    return std::nullopt;
}

// A row outside 0 … 2 makes at() throw std::out_of_range.
void GeneRows::place(int row, GeneRowEntry entry) { rows_.at(row).push_back(std::move(entry)); }

int GeneRows::used_rows() const {
    return static_cast<int>(std::count_if(rows_.begin(), rows_.end(), [](const auto& r) { return !r.empty(); }));
}

void GeneRows::clear() {
    for (auto& r : rows_) r.clear();
}
