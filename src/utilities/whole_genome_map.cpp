#include "utilities/whole_genome_map.h"

#include <algorithm>
#include <stdexcept>

#include "utilities/library/canvas_files.h"
#include "utilities/library/genome.h"
#include "utilities/library/settings.h"

namespace {

constexpr std::int64_t kPreferredWholeGenomeRes = 1000000;
constexpr std::int64_t kLargestWholeGenomeBins = 5000;

// The reader fills the whole map in one pass over the pixels; the value list takes the intra-chromosomal
// blocks only.
numeric::Matrix assemble(const cooler::Cooler& clr, const std::vector<std::string>& chroms,
                         const std::vector<std::int64_t>& offsets, const std::string& column,
                         std::vector<double>& values) {
    numeric::Matrix matrix = clr.fetch_regions(chroms, column);
    if (matrix.rows() != offsets.back())
        throw std::runtime_error("The bins of " + clr.address() + " do not match its chromosome sizes.");
    const double scale = column.empty() ? 1.0 : kBalancedScale;
    for (std::size_t i = 0; i + 1 < offsets.size(); ++i) {
        const std::int64_t size = offsets[i + 1] - offsets[i];
        append_positive(numeric::Matrix(matrix.block(offsets[i], offsets[i], size, size)), scale, values);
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
    if (cached != matrices.end() && counts.count(key))
        return {cached->second, counts.at(key), std::move(offsets), true};
    std::vector<double> values;
    numeric::Matrix matrix = assemble(clr, library::get_kept_chroms(clr), offsets, column, values);
    new_values.insert(new_values.end(), values.begin(), values.end());
    const numeric::Matrix& stored = matrices.insert_or_assign(key, std::move(matrix)).first->second;
    const std::vector<double>& stored_values = counts.insert_or_assign(key, std::move(values)).first->second;
    return {stored, stored_values, std::move(offsets), false};
}

void append_positive(const numeric::Matrix& matrix, double scale, std::vector<double>& values) {
    const double* data = matrix.data();
    const double* end = data + matrix.size();
    // Counted first and written in place: a million values pushed one by one spend more time growing the
    // list.
    const auto positive = static_cast<std::size_t>(std::count_if(data, end, [](double v) { return v > 0; }));
    std::size_t k = values.size();
    values.resize(k + positive);
    for (const double* v = data; v != end; ++v) {
        if (*v > 0) values[k++] = *v * scale;
    }
}

std::string whole_genome_res(const std::string& file) {
    const std::vector<std::string> levels = library::get_res(file);
    if (levels.size() == 1) return levels.front();
    for (const std::string& level : levels) {
        if (std::stoll(level) == kPreferredWholeGenomeRes) return level;
    }
    for (const std::string& level : levels) {  // ascending: the first small enough is the finest
        const cooler::Cooler clr(library::file_address(file, level));
        if (library::get_cum_sum(clr, clr.binsize()).back() < kLargestWholeGenomeBins) return level;
    }
    return levels.back();
}

WholeGenomeAxis whole_genome_axis(const cooler::Cooler& clr, const std::string& genome,
                                  const std::vector<std::int64_t>& offsets) {
    WholeGenomeAxis axis;
    for (std::size_t i = 0; i + 1 < offsets.size(); ++i)
        axis.ticks.push_back(static_cast<double>(offsets[i] + offsets[i + 1]) / 2.0);
    axis.labels = library::_get_whole_genome_wide_label(genome, axis.ticks.size()).first;
    if (axis.labels.size() != axis.ticks.size()) {
        axis.labels.clear();
        for (const std::string& name : library::get_kept_chroms(clr))
            axis.labels.push_back(name.rfind("chr", 0) == 0 ? name.substr(3) : name);
    }
    return axis;
}
