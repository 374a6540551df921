/*
 * Collects genes and exons in vectors and uses hash maps from id to vector index to spot repeats.
 * Links are stored as pairs of those indexes, so items are only ever appended and an index stays
 * valid.
 */
#include "platform/annotation/annotation_set.h"

#include <algorithm>

namespace annotation {

std::optional<std::size_t> AnnotationSet::add_gene(GeneRecord gene) {
    // The size before the push is the new gene's index, and the id is copied into the map before
    // the record is moved.
    const auto [entry, added] = gene_indexes_.emplace(gene.gene_id, genes_.size());
    if (!added) return std::nullopt;
    genes_.push_back(std::move(gene));
    return entry->second;
}

bool AnnotationSet::add_gene_without_exons(GeneRecord gene) {
    // The tab keeps id and name apart in the key. The gene is not entered in gene_indexes_, so
    // gene_index does not find it.
    if (!ids_and_names_.insert(gene.gene_id + '\t' + gene.gene_name).second) return false;
    genes_.push_back(std::move(gene));
    return true;
}

std::optional<std::size_t> AnnotationSet::add_exon(const std::string& exon_id, ExonRecord bounds) {
    const auto [entry, added] = exon_indexes_.emplace(exon_id, exons_.size());
    if (added) {
        exons_.push_back({exon_id, bounds});
    } else if (exons_[entry->second].bounds != bounds) {
        return std::nullopt;
    }
    return entry->second;
}

namespace {

std::optional<std::size_t> find_index(const std::unordered_map<std::string, std::size_t>& indexes,
                                      const std::string& id) {
    const auto found = indexes.find(id);
    if (found == indexes.end()) return std::nullopt;
    return found->second;
}

}  // namespace

std::optional<std::size_t> AnnotationSet::gene_index(const std::string& gene_id) const {
    return find_index(gene_indexes_, gene_id);
}

std::optional<std::size_t> AnnotationSet::exon_index(const std::string& exon_id) const {
    return find_index(exon_indexes_, exon_id);
}

std::vector<std::pair<std::size_t, std::size_t>> AnnotationSet::links() const {
    auto links = links_;
    // Sorting comes first because unique drops only neighbouring repeats: (1,0), (0,2), (1,0)
    // becomes (0,2), (1,0). The work is done on a copy, so links_ keeps its order.
    std::sort(links.begin(), links.end());
    links.erase(std::unique(links.begin(), links.end()), links.end());
    return links;
}

}  // namespace annotation
