#pragma once
// File operations and small helpers that both figure builders share: contact-matrix addresses, the
// resolutions a file offers, opening one resolution, the colour-scale cap and the whole-genome labels.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/cooler/cooler.h"
#include "utilities/library/balance.h"

namespace library {

// Whether the path names a multi-resolution file: it contains "mcool".
bool is_multi_resolution(const std::string& path);

// The address of a file at a resolution: a path containing "mcool" gets "::resolutions/" + res.
std::string file_address(const std::string& path, const std::string& res);

// The file's bin sizes as decimal texts, ascending; one entry for a single-resolution file.
// Every failure of the reader propagates.
std::vector<std::string> get_res(const std::string& file);

// The file opened at that resolution, or an empty pointer when a multi-resolution file lacks it.
// Any other failure to open the file propagates.
std::shared_ptr<cooler::Cooler> check_res(const std::string& file, const std::string& res);

// The normalisation itself when the file lacks its bins column; none when it can be drawn.
std::optional<Balance> missing_column(const cooler::Cooler& clr, Balance balance);

// Whether the file at that resolution has a chromosome named "chrY".
bool check_chr_y(const std::string& file, const std::string& res);

// The colour-scale cap: ceil(max(P(counts, perc), DEFAULT_MIN_COLOR_SCALE)) with P the linear percentile;
// DEFAULT_MIN_COLOR_SCALE for no values.
std::int64_t get_col_perc_value(const std::vector<double>& counts, double perc);

// True when the number has no fractional part.
bool _has_remainder(double num);

// Whole-genome axis labels ("1" … "22", "X", and "Y" when there is a chromosome for it), the same for x and
// y.
std::pair<std::vector<std::string>, std::vector<std::string>> _get_whole_genome_wide_label(
    const std::string& genome, std::size_t n_chroms);

// Sequencing depth: info "sum"; else, below 100,000,000 stored pixels, the sum of all counts; else an
// estimate from the number of stored pixels.
double estimate_total_contacts(const cooler::Cooler& clr);

}  // namespace library
