/*
 * Assembles a file's whole-genome contact matrix and its positive intra-chromosomal values, and
 * keeps both in process-wide lists under one key. whole_genome_map first works out the chromosome
 * offsets, then answers from the lists or goes through assemble, which calls append_positive on
 * each diagonal block. The offsets tie the parts together: they check the matrix size, cut the
 * blocks and place the ticks of whole_genome_axis.
 */
#include "utilities/whole_genome_map.h"

#include <algorithm>
#include <stdexcept>

#include "platform/cooler/huge_pages.h"
#include "utilities/library/canvas_files.h"
#include "utilities/library/genome.h"
#include "utilities/library/settings.h"

namespace {

// The reader fills the whole map in one pass over the pixels; the value list takes the intra-chromosomal
// blocks only.
numeric::Matrix assemble(const cooler::Cooler& clr, const std::vector<std::string>& chroms,
                         const std::vector<std::int64_t>& offsets, const std::string& column,
                         std::vector<double>& values) {
    numeric::Matrix matrix = clr.fetch_regions(chroms, column);
    // The blocks below are cut by offsets, so in a matrix of another size they would cover the
    // wrong bins or run past its edge.
    if (matrix.rows() != offsets.back())
        throw std::runtime_error("The bins of " + clr.address() + " do not match its chromosome sizes.");
    const double scale = column.empty() ? 1.0 : kBalancedScale;
    // Neighbouring offsets bound one chromosome: 0, 250 and 490 give diagonal blocks of 250 and
    // 240 bins.
    for (std::size_t i = 0; i + 1 < offsets.size(); ++i) {
        const std::int64_t size = offsets[i + 1] - offsets[i];
        append_positive(matrix.block(offsets[i], offsets[i], size, size), scale, values);
    }
    return matrix;
}

}  // namespace

std::string whole_genome_key(const std::string& file_address, const std::string& balance) {
    return file_address + "%" + balance;
}

WholeGenomeMap whole_genome_map(const cooler::Cooler& clr, const std::string& key, const std::string& column,
                                std::vector<double>& new_values) {
    std::vector<std::int64_t> offsets = library::get_cum_sum(clr, clr.binsize());
    auto& matrices = library::WHOLE_GENOME_HEAT_MAP_LIST;
    auto& counts = library::WHOLE_GENOME_COUNTS_LIST;
    const auto cached = matrices.find(key);
    // A hit needs the key in both lists; with just one of them the map is rebuilt and both entries
    // are set again.
    if (cached != matrices.end() && counts.count(key))
        return {cached->second, counts.at(key), std::move(offsets), true};
    std::vector<double> values;
    numeric::Matrix matrix = assemble(clr, library::get_kept_chroms(clr), offsets, column, values);
    // Copied before values is moved into the cache below, which takes its content away.
    new_values.insert(new_values.end(), values.begin(), values.end());
    const numeric::Matrix& stored = matrices.insert_or_assign(key, std::move(matrix)).first->second;
    const std::vector<double>& stored_values = counts.insert_or_assign(key, std::move(values)).first->second;
    return {stored, stored_values, std::move(offsets), false};
}

void append_positive(const MatrixBlock& matrix, double scale, std::vector<double>& values) {
    // Room for every element, grown geometrically over successive blocks, but no zero-filled resize: capacity
    // never written costs nothing, and the list is written once.
    const std::size_t needed = values.size() + static_cast<std::size_t>(matrix.size());
    if (needed > values.capacity()) {
        values.reserve(std::max(needed, 2 * values.capacity()));
        // Megabytes of fresh list: huge pages where granted, since faulting them in page by page costs more
        // than writing them.
        cooler::detail::advise_huge_pages(values.data(), values.capacity() * sizeof(double));
    }
    for (Eigen::Index r = 0; r < matrix.rows(); ++r) {
        const double* row = matrix.row(r).data();
        // The pointer steps through a row without a stride, so the elements of a row must lie side
        // by side in memory.
        for (const double* v = row; v != row + matrix.cols(); ++v) {
            if (*v > 0) values.push_back(*v * scale);
        }
    }
}

WholeGenomeAxis whole_genome_axis(const cooler::Cooler& clr, const std::string& genome,
                                  const std::vector<std::int64_t>& offsets) {
    WholeGenomeAxis axis;
    // The sum is halved as a double, so a centre may fall between bins: offsets 0 and 251 give
    // 125.5.
    for (std::size_t i = 0; i + 1 < offsets.size(); ++i)
        axis.ticks.push_back(static_cast<double>(offsets[i] + offsets[i + 1]) / 2.0);
    axis.labels = library::_get_whole_genome_wide_label(genome, axis.ticks.size()).first;
    // A label list of another length could not be matched to the ticks, so the names come from the
    // file: chr1 becomes 1, and a name without the prefix stays.
    if (axis.labels.size() != axis.ticks.size()) {
        axis.labels.clear();
        for (const std::string& name : library::get_kept_chroms(clr))
            axis.labels.push_back(name.rfind("chr", 0) == 0 ? name.substr(3) : name);
    }
    return axis;
}
