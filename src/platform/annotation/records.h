#pragma once
// Plain answers of the gene-annotation store.
#include <cstdint>
#include <string>

namespace annotation {

// Positions are Ensembl's: 1-based, both ends included.
struct GeneRecord {
    std::string gene_id;
    std::string gene_name;  // empty when the source gives the gene no name
    std::string contig;     // without "chr": "1", "X", "Y", "MT", or a scaffold name
    std::int64_t start = 0;
    std::int64_t end = 0;
    std::string strand;  // "+" or "-"

    bool operator==(const GeneRecord&) const = default;
};

struct ExonRecord {
    std::int64_t start = 0;
    std::int64_t end = 0;

    bool operator==(const ExonRecord&) const = default;
};

}  // namespace annotation
