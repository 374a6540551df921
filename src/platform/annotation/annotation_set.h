#pragma once
// Genes, exons and which exons belong to which gene, as read from a source before it is written out.
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/annotation/records.h"

namespace annotation {

struct Exon {
    std::string exon_id;
    ExonRecord bounds;
};

class AnnotationSet {
  public:
    explicit AnnotationSet(std::string source) : source_(std::move(source)) {}

    // Returns the gene's index, or nothing when a gene of that id is already held.
    std::optional<std::size_t> add_gene(GeneRecord gene);
    // For gene tables without exons, where one id may stand for several named genes (NCBI genes mapped to
    // Ensembl ids): false only when the same id and name came before. Such genes take no exons.
    bool add_gene_without_exons(GeneRecord gene);
    // Returns the exon's index; an exon met again must have the same bounds, or nothing is returned.
    std::optional<std::size_t> add_exon(const std::string& exon_id, ExonRecord bounds);
    std::optional<std::size_t> gene_index(const std::string& gene_id) const;
    std::optional<std::size_t> exon_index(const std::string& exon_id) const;
    void link(std::size_t gene, std::size_t exon) { links_.emplace_back(gene, exon); }

    // Where the data came from, kept in the database for reference.
    const std::string& source() const { return source_; }
    const std::vector<GeneRecord>& genes() const { return genes_; }
    const std::vector<Exon>& exons() const { return exons_; }
    // (gene index, exon index) pairs, sorted, each once.
    std::vector<std::pair<std::size_t, std::size_t>> links() const;

  private:
    std::string source_;
    std::vector<GeneRecord> genes_;
    std::unordered_map<std::string, std::size_t> gene_indexes_;
    std::unordered_set<std::string> ids_and_names_;
    std::vector<Exon> exons_;
    std::unordered_map<std::string, std::size_t> exon_indexes_;
    std::vector<std::pair<std::size_t, std::size_t>> links_;
};

}  // namespace annotation
