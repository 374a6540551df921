#pragma once
// The contact matrix a rearranged genome would show around the junction of a two-breakpoint SV: one block of
// reference sequence is cut at each breakpoint, the two are joined in the rearrangement's order and
// orientation, and the rows of the new matrix are mapped to and from the reference bins.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/numeric/matrix.h"

namespace cooler {
class Cooler;
}

namespace library {

// A reference interval [start, end) in base pairs.
struct Block {
    std::string chrom;
    std::int64_t start = 0;
    std::int64_t end = 0;
    bool operator==(const Block&) const = default;
};

// (chromosome, bin start in base pairs).
using GenomeBin = std::pair<std::string, std::int64_t>;

// Two breakpoints: chromosome, position and strand ("+" or "-") of each.
struct SvBreakpoints {
    std::string c1;
    std::string c2;
    std::int64_t p1 = 0;
    std::int64_t p2 = 0;
    std::string s1;
    std::string s2;
};

// Where a block ends away from its breakpoint.
struct Bound {
    std::string chrom;
    std::int64_t position = 0;
};

struct BlockLayout {
    std::array<Block, 2> blocks;
    std::array<std::string, 2> orientations;  // "-" reads a block backwards
};

// Factors for the contacts within block 0, between the blocks and within block 1.
struct BlockPairScales {
    double within_first = 1.0;
    double between = 1.0;
    double within_second = 1.0;

    double of(int j1, int j2) const;
};

// A breakpoint or resolution the assembly cannot represent.
class AssemblyError : public std::invalid_argument {
  public:
    using std::invalid_argument::invalid_argument;
};

class SvAssembly {
  public:
    // Computes the blocks; reads no contacts. `balance` is empty for raw counts, else a bins column
    // ("weight", "sweight"). The assembly shares the file, so the file lives as long as it. Throws
    // AssemblyError for a strand other than "+" or "-", or a resolution that is not the file's bin size.
    SvAssembly(std::shared_ptr<const cooler::Cooler> clr, const std::string& c1, const std::string& c2, const std::string& s1,
               const std::string& s2, std::int64_t p1, std::int64_t p2, std::int64_t c1_len,
               std::int64_t c2_len, const std::string& balance = "", std::int64_t ext = 5'000'000,
               std::int64_t res = 10'000);

    // Block 0 runs from the left bound to breakpoint 1 and block 1 from breakpoint 2 to the right bound, each
    // oriented so that its breakpoint lies at the junction.
    static BlockLayout get_single_block(const SvBreakpoints& sv, const Bound& left_bound,
                                        const Bound& right_bound);

    // Contacts of the bins overlapping r1 (rows) against those overlapping r2 (columns); balanced values that
    // are undefined become 0. Errors of the reader (e.g. a block ending before its start) pass through.
    numeric::Matrix get_matrix(const Block& r1, const Block& r2) const;

    // Fills big, map, reverse, fusion_point and chains.
    void reorganize_matrix(const BlockPairScales& scales);

    const cooler::Cooler& clr() const { return *clr_; }
    std::int64_t res() const { return res_; }
    const std::string& balance_type() const { return balance_type_; }
    const std::array<Block, 2>& tb() const { return layout_.blocks; }
    const std::array<std::string, 2>& to() const { return layout_.orientations; }

    // Absent until reorganize_matrix runs; symmetric.
    const std::optional<numeric::Matrix>& big() const { return big_; }
    // Row of each reference bin; a bin present in both blocks maps to its row in block 1.
    const std::map<GenomeBin, int>& map() const { return map_; }
    // Reference bin of each row.
    const std::vector<GenomeBin>& reverse() const { return reverse_; }
    // Rows of block 0; block 1 starts at this row.
    int fusion_point() const { return fusion_point_; }
    // Block number (0 or 1) of each row.
    const std::vector<int>& chains() const { return chains_; }

  private:
    std::shared_ptr<const cooler::Cooler> clr_;
    std::int64_t res_;
    std::string balance_type_;
    BlockLayout layout_;
    std::optional<numeric::Matrix> big_;
    std::map<GenomeBin, int> map_;
    std::vector<GenomeBin> reverse_;
    int fusion_point_ = 0;
    std::vector<int> chains_;
};

}  // namespace library
