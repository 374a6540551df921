#pragma once
// Read-only gene annotations of one Ensembl release and species, kept as
// <home>/gene_database/ensembl_<release>_<species>.sqlite. The file is opened on the first query, so a
// store may be created before the data are installed; that query then raises MissingDatabase.
// Copies share one open connection; use a store from one thread at a time.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/annotation/errors.h"
#include "platform/annotation/records.h"

namespace annotation {

class GeneDatabase {
  public:
    // Process-wide: every store constructed afterwards reads from home_dir's gene_database folder.
    static void set_home(const std::string& home_dir);
    static std::string home();

    GeneDatabase(int release, const std::string& species);

    int release() const { return release_; }
    const std::string& species() const { return species_; }
    const std::filesystem::path& path() const { return path_; }

    // Genes of that name, those on chromosomes (1-22, X, Y, MT) before scaffolds, then by gene id.
    // Throws UnknownGene when there is none.
    std::vector<GeneRecord> genes_by_name(const std::string& name) const;

    // Distinct exons of all genes of that name, by start, end and id; empty for a genes-only database.
    // Throws UnknownGene when there is no gene of that name.
    std::vector<std::string> exon_ids_of_gene_name(const std::string& name) const;

    // Throws UnknownExon for an identifier the store does not hold.
    ExonRecord exon_by_id(const std::string& exon_id) const;

    // Distinct names of the genes overlapping [start, end] (ends included), ordered by their first start
    // and then by name. The contig may be "7", "x", "Y", "chrX", or the list position of a sex chromosome
    // ("23"/"24" for human X/Y, "20"/"21" for mouse). An unknown contig or start > end gives an empty list.
    std::vector<std::string> gene_names_at_locus(const std::string& contig, std::int64_t start,
                                                 std::int64_t end) const;
    std::vector<std::string> gene_names_at_locus(int chromosome, std::int64_t start, std::int64_t end) const;

  private:
    struct Session;
    Session& session() const;

    int release_;
    std::string species_;
    std::filesystem::path path_;  // empty when no home folder was set
    mutable std::shared_ptr<Session> session_;
};

}  // namespace annotation
