#pragma once
// The whole-genome contact matrix of a file: the kept chromosomes' blocks side by side, assembled once per
// file address and balance and then served from the process-wide cache, with its intra-chromosomal values.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/cooler/cooler.h"
#include "platform/numeric/matrix.h"

// Colour-scale units of balanced maps: the slider and the count lists hold balanced values times this.
inline constexpr double kBalancedScale = 1000000.0;

struct WholeGenomeMap {
    const numeric::Matrix& matrix;      // owned by the cache
    const std::vector<double>& values;  // positive intra-chromosomal values, balanced ones × kBalancedScale
    std::vector<std::int64_t> offsets;  // 0, then the running bin counts of the kept chromosomes
    bool from_cache;
};

// Cache key: the file address, "%" and the balance name.
std::string whole_genome_key(const std::string& file_address, const std::string& balance);

// The map of `clr` at its own bin size under `key`; `column` is the balancing column, empty for raw counts.
// When it has to be assembled, its values are also appended to `new_values`.
WholeGenomeMap whole_genome_map(const cooler::Cooler& clr, const std::string& key, const std::string& column,
                                std::vector<double>& new_values);

// Chromosome ticks (block centres) and labels of a whole-genome map: the assembly's names, or the file's own
// names without "chr" when its chromosomes do not follow the assembly's list.
struct WholeGenomeAxis {
    std::vector<double> ticks;
    std::vector<std::string> labels;
};
WholeGenomeAxis whole_genome_axis(const cooler::Cooler& clr, const std::string& genome,
                                  const std::vector<std::int64_t>& offsets);

// A matrix or a block of one, read in place.
using MatrixBlock = Eigen::Ref<const numeric::Matrix, 0, Eigen::OuterStride<>>;

// Every positive element of a matrix row by row (NaN is not positive), scaled by `scale`.
void append_positive(const MatrixBlock& matrix, double scale, std::vector<double>& values);
