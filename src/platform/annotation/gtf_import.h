#pragma once
// Reads the genes and exons of an Ensembl GTF file (plain or gzip-compressed).
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/annotation/annotation_set.h"

namespace annotation {

// Keeps "gene" lines (gene_id, gene_name, contig, span, strand) and "exon" lines (exon_id, span, gene_id).
// As in Ensembl's files, a gene's line must come before its exons. Throws ImportError naming the bad line.
AnnotationSet read_gtf(const std::filesystem::path& path);

// Lets a long import show how far it got and be stopped.
struct GtfReadControl {
    // Called with the bytes of the file (as stored) read so far, each time more were read.
    std::function<void(std::uint64_t bytes_read)> on_progress;
    // When it turns true, reading stops with ImportCancelled.
    const std::atomic<bool>* cancel = nullptr;
};

struct BadLine {
    std::size_t line_number;
    std::string reason;
};

struct GtfReadResult {
    AnnotationSet set;
    std::size_t bad_line_count = 0;
    std::vector<BadLine> first_bad_lines;  // at most kBadLinesKept
};

inline constexpr std::size_t kBadLinesKept = 5;

// As read_gtf, but a bad line is counted and skipped instead of ending the reading. A file that cannot be
// read still throws ImportError.
GtfReadResult read_gtf_counting_bad_lines(const std::filesystem::path& path,
                                          const GtfReadControl& control = {});

}  // namespace annotation
