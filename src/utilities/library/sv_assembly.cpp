/*
 * Lays the sequence on both sides of a structural variant end to end and builds the contact matrix
 * of the joined sequence. The constructor checks its input and fixes two blocks with their
 * orientations. reorganize_matrix then fetches the block pairs, flips and scales them, and
 * replaces the matrix together with its bin lookups and fusion point. The layout does not change,
 * so it can be called again with other scales.
 */
#include "utilities/library/sv_assembly.h"

#include <algorithm>
#include <cmath>

#include "platform/cooler/cooler.h"

namespace library {

namespace {

// The two ends of the joined sequence; on one chromosome each block stays a bin away from the other
// breakpoint.
std::pair<std::int64_t, std::int64_t> block_bounds(const SvBreakpoints& sv, std::int64_t c1_len,
                                                   std::int64_t c2_len, std::int64_t ext, std::int64_t res) {
    // On one chromosome the limits rely on p1 lying before p2. With p1 = 1,000,000, p2 =
    // 1,500,000, ext = 2,000,000 and res = 10,000, keep_right stops at 1,490,000 and reach_left at
    // 1,010,000.
    const bool same = sv.c1 == sv.c2;
    const std::int64_t keep_left = std::max<std::int64_t>(0, sv.p1 - ext);
    const std::int64_t keep_right = same ? std::min(sv.p1 + ext, sv.p2 - res) : std::min(sv.p1 + ext, c1_len);
    const std::int64_t reach_right = std::min(sv.p2 + ext, c2_len);
    const std::int64_t reach_left =
        same ? std::max(sv.p2 - ext, sv.p1 + res) : std::max<std::int64_t>(0, sv.p2 - ext);
    // A "+" strand keeps the sequence below its breakpoint, a "-" strand the sequence above it.
    // The last return stands for "-" and "+" only because the constructor has already refused
    // other strands.
    if (sv.s1 == "+" && sv.s2 == "+") return {keep_left, reach_left};
    if (sv.s1 == "+" && sv.s2 == "-") return {keep_left, reach_right};
    if (sv.s1 == "-" && sv.s2 == "-") return {keep_right, reach_right};
    return {keep_right, reach_left};
}

void check_strand(const std::string& strand) {
    if (strand != "+" && strand != "-") throw AssemblyError("A strand must be \"+\" or \"-\", not \"" + strand + "\".");
}

std::string region_text(const Block& block) {
    return block.chrom + ":" + std::to_string(block.start) + "-" + std::to_string(block.end);
}

}  // namespace

// Serves the pairs (0,0), (0,1) and (1,1); the mirrored pair needs no scale of its own, being
// copied from values already scaled.
double BlockPairScales::of(int j1, int j2) const {
    if (j1 != j2) return between;
    return j1 == 0 ? within_first : within_second;
}

SvAssembly::SvAssembly(std::shared_ptr<const cooler::Cooler> clr, const std::string& c1, const std::string& c2,
                       const std::string& s1, const std::string& s2, std::int64_t p1, std::int64_t p2,
                       std::int64_t c1_len, std::int64_t c2_len, const std::string& balance, std::int64_t ext,
                       std::int64_t res)
    : clr_(std::move(clr)), res_(res), balance_type_(balance) {
    // Must come before the bin size check, which dereferences the reader.
    if (!clr_) throw AssemblyError("An assembly needs an open contact-matrix file.");
    check_strand(s1);
    check_strand(s2);
    // Rows are laid out in steps of res; any other step would name bins the file does not have.
    if (res != clr_->binsize()) {
        throw AssemblyError("The resolution " + std::to_string(res) + " is not the bin size " +
                            std::to_string(clr_->binsize()) + " of " + clr_->address() + ".");
    }
    const SvBreakpoints sv{c1, c2, p1, p2, s1, s2};
    const auto [left, right] = block_bounds(sv, c1_len, c2_len, ext, res);
    layout_ = get_single_block(sv, {c1, left}, {c2, right});
}

BlockLayout SvAssembly::get_single_block(const SvBreakpoints& sv, const Bound& left_bound,
                                         const Bound& right_bound) {
    BlockLayout layout;
    // Blocks are stored with the lower position first whatever their direction, since region texts
    // need start before end; the reading direction is kept apart in orientations.
    layout.blocks[0] = sv.s1 == "+" ? Block{left_bound.chrom, left_bound.position, sv.p1}
                                    : Block{left_bound.chrom, sv.p1, left_bound.position};
    layout.blocks[1] = sv.s2 == "+" ? Block{right_bound.chrom, right_bound.position, sv.p2}
                                    : Block{right_bound.chrom, sv.p2, right_bound.position};
    // The breakpoints must meet in the middle. The first block has to end at p1, so it keeps its
    // strand; the second has to begin at p2, so a "+" block, which lies below p2, is read
    // backwards.
    layout.orientations = {sv.s1, sv.s2 == "+" ? "-" : "+"};
    return layout;
}

numeric::Matrix SvAssembly::get_matrix(const Block& r1, const Block& r2) const {
    numeric::Matrix matrix = clr_->fetch(region_text(r1), region_text(r2), balance_type_);
    // NaN becomes 0 only when a balance is named; without one the fetched values pass through
    // unchanged.
    if (!balance_type_.empty()) matrix = matrix.unaryExpr([](double v) { return std::isnan(v) ? 0.0 : v; });
    return matrix;
}

void SvAssembly::reorganize_matrix(const BlockPairScales& scales) {
    std::array<Eigen::Index, 2> offsets{};
    std::array<Eigen::Index, 2> sizes{};
    std::vector<GenomeBin> reverse;
    std::vector<int> chains;
    for (int k = 0; k < 2; ++k) {
        const Block& block = layout_.blocks[k];
        // The size comes from the same region text that get_matrix fetches, so the offsets agree
        // with the dimensions of the parts.
        const Eigen::Index n = clr_->extent(region_text(block)).size();
        // Rounds down to the start of the bin holding the block's start: 1,234,567 at 10,000
        // becomes 1,230,000.
        const std::int64_t first = block.start / res_ * res_;
        const bool forward = layout_.orientations[k] == "+";
        offsets[k] = static_cast<Eigen::Index>(reverse.size());
        sizes[k] = n;
        for (Eigen::Index m = 0; m < n; ++m) {
            // A reversed block lists its bins from the last to the first: three bins from
            // 1,230,000 give 1,250,000, 1,240,000, 1,230,000. This must match the flips applied to
            // the matrix below, or rows would carry the wrong positions.
            reverse.emplace_back(block.chrom, first + (forward ? m : n - 1 - m) * res_);
            chains.push_back(k);
        }
    }

    const Eigen::Index total = sizes[0] + sizes[1];
    numeric::Matrix big = numeric::Matrix::Zero(total, total);
    for (const auto& [j1, j2] : {std::pair{0, 0}, std::pair{0, 1}, std::pair{1, 1}}) {
        const numeric::Matrix part = get_matrix(layout_.blocks[j1], layout_.blocks[j2]);
        const bool flip_rows = layout_.orientations[j1] == "-";
        const bool flip_cols = layout_.orientations[j2] == "-";
        const double scale = scales.of(j1, j2);
        for (Eigen::Index r = 0; r < part.rows(); ++r) {
            // In a reversed block of 3 rows, fetched row 0 lands on row 2 of the block; columns
            // follow their own block's orientation, so a part may be flipped along one axis only.
            const Eigen::Index row = offsets[j1] + (flip_rows ? part.rows() - 1 - r : r);
            for (Eigen::Index c = 0; c < part.cols(); ++c)
                big(row, offsets[j2] + (flip_cols ? part.cols() - 1 - c : c)) = part(r, c) * scale;
        }
    }
    // The diagonal parts are symmetric already; the part below them mirrors the part between the blocks.
    big.block(offsets[1], offsets[0], sizes[1], sizes[0]) =
        big.block(offsets[0], offsets[1], sizes[0], sizes[1]).transpose();

    // Block 1 comes later, so a bin present in both blocks ends up with its block-1 row.
    map_.clear();
    for (std::size_t row = 0; row < reverse.size(); ++row) map_[reverse[row]] = static_cast<int>(row);
    reverse_ = std::move(reverse);
    chains_ = std::move(chains);
    // The index of the first row of the second block: with 200 and 150 bins it is 200. The members
    // are replaced only after all fetches, so a failed fetch leaves the previous result in place.
    fusion_point_ = static_cast<int>(sizes[0]);
    big_ = std::move(big);
}

}  // namespace library
