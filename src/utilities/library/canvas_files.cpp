/*
 * Opens contact maps at a chosen resolution and computes the small values drawn around them.
 * file_address() decides how a path and a bin size become one address, and check_res() and
 * check_chr_y() open the file through it. The remaining helpers work on an opened file or on plain
 * numbers and keep no state.
 */
#include "utilities/library/canvas_files.h"

#include <algorithm>
#include <cmath>

#include "platform/cooler/error.h"
#include "utilities/library/selected_percentile.h"
#include "utilities/library/settings.h"

namespace library {

namespace {

// Counts per stored pixel in deep files, used instead of summing a very large pixel table.
constexpr double kContactsPerPixel = 2.14447683;
constexpr double kLargestSummedTable = 100000000;

}  // namespace

bool is_multi_resolution(const std::string& path) { return path.find("mcool") != std::string::npos; }

// "a.mcool" with "10000" becomes "a.mcool::resolutions/10000"; for any other path the resolution
// is ignored.
std::string file_address(const std::string& path, const std::string& res) {
    return is_multi_resolution(path) ? path + "::resolutions/" + res : path;
}

std::vector<std::string> get_res(const std::string& file) {
    std::vector<std::string> resolutions;
    if (is_multi_resolution(file)) {
        for (const std::int64_t res : cooler::list_resolutions(file))
            resolutions.push_back(std::to_string(res));
    } else {
        resolutions.push_back(std::to_string(cooler::Cooler(file).binsize()));
    }
    return resolutions;
}

std::shared_ptr<cooler::Cooler> check_res(const std::string& file, const std::string& res) {
    try {
        return std::make_shared<cooler::Cooler>(file_address(file, res));
    } catch (const cooler::MissingGroupError&) {
        return nullptr;
    } catch (const cooler::Error&) {
        // A level the file's list leaves out (variable-size bins, ...) is one the file does not offer.
        if (!is_multi_resolution(file)) throw;
        // Reading the list may itself throw, and that error then replaces the first one. A listed
        // level that failed to open is a real failure, so the bare throw passes the original error
        // on.
        const std::vector<std::string> offered = get_res(file);
        if (std::find(offered.begin(), offered.end(), res) == offered.end()) return nullptr;
        throw;
    }
}

std::optional<Balance> missing_column(const cooler::Cooler& clr, Balance balance) {
    const std::string name = column(balance);
    // Raw has an empty column name and must pass before the file is asked for a column.
    if (name.empty() || clr.has_bin_column(name)) return std::nullopt;
    return balance;
}

bool check_chr_y(const std::string& file, const std::string& res) {
    const std::vector<std::string> names = cooler::Cooler(file_address(file, res)).chromnames();
    return std::find(names.begin(), names.end(), "chrY") != names.end();
}

std::int64_t get_col_perc_value(const std::vector<double>& counts, double perc) {
    const double floor_value = DEFAULT_MIN_COLOR_SCALE;
    if (counts.empty()) return DEFAULT_MIN_COLOR_SCALE;
    const double value = selected_percentile(counts, perc);
    // The cap is rounded up to a whole number: a percentile of 3.2 gives 4, and 0.4 is raised to
    // 1. Written this way round, the comparison also sends a NaN to the floor, so it never reaches
    // the integer cast.
    return static_cast<std::int64_t>(std::ceil(value > floor_value ? value : floor_value));
}

bool _has_remainder(double num) { return std::trunc(num) == num; }

std::pair<std::vector<std::string>, std::vector<std::string>> _get_whole_genome_wide_label(
    const std::string& genome, std::size_t n_chroms) {
    int autosomes = 0;
    if (genome == "hg38" || genome == "hg19")
        autosomes = 22;
    else if (genome == "mm10")
        autosomes = 19;
    else
        return {};
    std::vector<std::string> labels;
    for (int i = 1; i <= autosomes; ++i) labels.push_back(std::to_string(i));
    labels.emplace_back("X");
    // Y needs an exact count: 24 chromosomes for the human assemblies, 21 for mm10.
    if (n_chroms == static_cast<std::size_t>(autosomes) + 2) labels.emplace_back("Y");
    return {labels, labels};
}

double estimate_total_contacts(const cooler::Cooler& clr) {
    if (const auto sum = clr.info_number("sum")) return *sum;
    const double nnz = clr.info_number("nnz").value_or(static_cast<double>(clr.nnz()));
    // From the limit upwards the pixel table is not read: 200,000,000 stored pixels give an
    // estimate of about 428,895,366 contacts.
    return nnz < kLargestSummedTable ? clr.pixel_count_sum() : nnz * kContactsPerPixel;
}

}  // namespace library
