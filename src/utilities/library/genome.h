#pragma once
// Fixed tables of the three supported assemblies and conversions between chromosome names,
// lengths, list positions and whole-genome bin offsets.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/cooler/chromosome_source.h"

namespace library {

// Chromosome names of an assembly: kind "std" starts with "ALL"; any other kind lists chromosomes only.
std::optional<std::vector<std::string>> get_chrom_list(const std::string& genome, const std::string& vis_type);

// Table length; any name that is not an autosome or chrX of the assembly yields its chrY length.
std::optional<std::int64_t> get_chr_len(const std::string& genome, const std::string& chrom);

// Position in the "std" list of a chromosome label ("7", "X", "Y"); numeric labels come back unchanged.
std::optional<int> get_chr_num(const std::string& genome, const std::string& chrom);

// Whether a chromosome of a file is left out of whole-genome maps (contigs, mitochondria, EBV).
bool is_excluded_chromosome(const std::string& name);

// The file's kept chromosomes, in file order.
std::vector<std::string> get_kept_chroms(const cooler::ChromosomeSource& clr);

// 0 followed by the running totals of the kept chromosomes' bin counts at bin size `res`.
std::vector<std::int64_t> get_cum_sum(const cooler::ChromosomeSource& clr, std::int64_t res);

// Chromosome label ("1" … "22", "X", "Y") at a whole-genome axis position given in bins.
std::optional<std::string> get_chr_name(const cooler::ChromosomeSource& clr, const std::string& genome, std::int64_t res,
                                        double coord);

// The chromosome's length in bins, unrounded.
std::optional<double> get_axis_max(const std::string& genome, const std::string& chrom, std::int64_t res);

}  // namespace library
