#pragma once
// Fixed tables of the three supported assemblies and conversions between chromosome names,
// lengths, list positions and whole-genome bin offsets.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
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

// "chr1" and "1" name the same chromosome: the name without a leading "chr".
std::string chrom_key(const std::string& name);

// A file's chromosomes: names and lengths in the file's order.
using FileChroms = std::vector<std::pair<std::string, std::int64_t>>;
FileChroms get_file_chroms(const cooler::ChromosomeSource& clr);

// Whether the file's chromosomes are those of the assembly: every chromosome the assembly names has the
// assembly's length, and all its autosomes and chrX are there (chrY may be missing: female samples; contigs,
// mitochondria and any other names are not the assembly's and are let be). Known assemblies differ in the
// length of every chromosome, so a real map fits at most one.
bool fits_assembly(const std::string& genome, const FileChroms& chroms);

// The one known assembly the file's chromosomes fit; none when no assembly or more than one fits.
std::optional<std::string> matching_assembly(const FileChroms& chroms);

// The file's length of a chromosome (by its name or as "chr1" and "1" match); the assembly's table length
// when the file lacks it.
std::optional<std::int64_t> get_file_chr_len(const FileChroms& chroms, const std::string& genome,
                                             const std::string& chrom);
std::optional<std::int64_t> get_file_chr_len(const cooler::ChromosomeSource& clr, const std::string& genome,
                                             const std::string& chrom);

// The file's chromosomes that whole-genome maps keep, the assembly's ones first in the assembly's order, then
// the others in the file's order.
std::vector<std::string> get_listed_chroms(const std::string& genome, const FileChroms& chroms);

// The chromosome's length in bins, unrounded.
std::optional<double> get_axis_max(const std::string& genome, const std::string& chrom, std::int64_t res);

}  // namespace library
