#include "utilities/whole_genome_map.h"

#include "utilities/library/canvas_files.h"
#include "utilities/library/genome.h"
#include "utilities/library/settings.h"

namespace {

constexpr std::int64_t kPreferredWholeGenomeRes = 1000000;
constexpr std::int64_t kLargestWholeGenomeBins = 5000;

numeric::Matrix assemble(const cooler::Cooler& clr, const std::vector<std::string>& chroms,
                         const std::vector<std::int64_t>& offsets, const std::string& column,
                         std::vector<double>& values) {
    const std::int64_t n = offsets.back();
    numeric::Matrix matrix = numeric::Matrix::Zero(n, n);
    const double scale = column.empty() ? 1.0 : kBalancedScale;
    for (std::size_t i = 0; i < chroms.size(); ++i) {
        const std::int64_t row = offsets[i];
        const numeric::Matrix intra = clr.fetch(chroms[i], chroms[i], column);
        matrix.block(row, row, intra.rows(), intra.cols()) = intra;
        append_positive(intra, scale, values);
        // Later blocks of the same rows come from the rows the reader has just read.
        for (std::size_t j = i + 1; j < chroms.size(); ++j) {
            const std::int64_t col = offsets[j];
            const numeric::Matrix upper = clr.fetch(chroms[i], chroms[j], column);
            matrix.block(row, col, upper.rows(), upper.cols()) = upper;
            if (clr.symmetric_upper()) {
                matrix.block(col, row, upper.cols(), upper.rows()) = upper.transpose();
            } else {
                const numeric::Matrix lower = clr.fetch(chroms[j], chroms[i], column);
                matrix.block(col, row, lower.rows(), lower.cols()) = lower;
            }
        }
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
    const std::size_t size = static_cast<std::size_t>(matrix.size());
    for (std::size_t k = 0; k < size; ++k) {
        if (data[k] > 0) values.push_back(data[k] * scale);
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
