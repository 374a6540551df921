/*
 * Writes an annotation set into a new SQLite file for one release and species. The input is
 * checked before the disk is touched, then metadata, genes, exons and links are inserted in one
 * transaction into a temporary file. Only a finished file is renamed to its final name, so a
 * failed import leaves no half-written database there. Vector indexes of the set become row ids by
 * adding one, and the links rely on genes and exons using the same rule.
 */
#include "platform/annotation/database_writer.h"

#include <algorithm>
#include <cctype>
#include <unordered_map>

#include "platform/annotation/contig_name.h"
#include "platform/annotation/database_file.h"
#include "platform/annotation/errors.h"
#include "platform/annotation/sqlite_handle.h"

namespace annotation {
namespace {

// Genes are found by name through an index and by locus through an integer R*Tree whose first dimension
// is the contig number, so that an overlap query touches only the genes it returns.
constexpr const char* kSchema = R"sql(
CREATE TABLE meta(key TEXT PRIMARY KEY, value TEXT NOT NULL) WITHOUT ROWID;
CREATE TABLE contig(id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE, is_primary INTEGER NOT NULL);
CREATE TABLE gene(id INTEGER PRIMARY KEY, gene_id TEXT NOT NULL, gene_name TEXT,
                  contig INTEGER NOT NULL REFERENCES contig(id), seq_start INTEGER NOT NULL,
                  seq_end INTEGER NOT NULL, strand TEXT NOT NULL);
CREATE VIRTUAL TABLE gene_locus USING rtree_i32(id, contig_min, contig_max, gene_start, gene_end);
CREATE TABLE exon(id INTEGER PRIMARY KEY, exon_id TEXT NOT NULL UNIQUE, seq_start INTEGER NOT NULL,
                  seq_end INTEGER NOT NULL);
CREATE TABLE gene_exon(gene INTEGER NOT NULL REFERENCES gene(id), exon INTEGER NOT NULL REFERENCES exon(id),
                       PRIMARY KEY(gene, exon)) WITHOUT ROWID;
)sql";

// Removes the temporary file unless it was renamed into place.
class PartialFile {
  public:
    explicit PartialFile(std::filesystem::path path) : path_(std::move(path)) {
        // Clears a leftover from an interrupted run, since creating the tables in an old file
        // would fail. This overload throws if the removal fails.
        std::filesystem::remove(path_);
    }
    ~PartialFile() {
        // A destructor must not throw, so the overload that reports through an error code is used
        // and its result dropped.
        std::error_code ignored;
        if (!kept_) std::filesystem::remove(path_, ignored);
    }
    // Two copies would both try to remove the same file.
    PartialFile(const PartialFile&) = delete;
    PartialFile& operator=(const PartialFile&) = delete;

    const std::filesystem::path& path() const { return path_; }
    void rename_to(const std::filesystem::path& target) {
        // If the rename throws, kept_ stays false and the destructor still removes the temporary
        // file.
        std::filesystem::rename(path_, target);
        kept_ = true;
    }

  private:
    std::filesystem::path path_;
    bool kept_ = false;
};

void check_target(const AnnotationSet& set, int release, const std::string& species) {
    if (release <= 0) throw ImportError("The Ensembl release must be a positive number.");
    // The species becomes part of the file name, so only lower-case letters and underscores pass:
    // "mus_musculus" is accepted, "Human" and an empty text are not.
    if (species.empty() || !std::all_of(species.begin(), species.end(),
                                        [](unsigned char c) { return std::islower(c) || c == '_'; })) {
        throw ImportError("The species \"" + species + "\" is not a lower-case name such as human or mouse.");
    }
    if (set.genes().empty()) throw ImportError("The annotation source " + set.source() + " holds no genes.");
}

void write_meta(Connection& db, const AnnotationSet& set, int release, const std::string& species) {
    auto insert = db.prepare("INSERT INTO meta(key, value) VALUES (?1, ?2)");
    for (const auto& [key, value] :
         {std::pair<std::string, std::string>{"schema_version", std::to_string(kSchemaVersion)},
          {"release", std::to_string(release)},
          {"species", species},
          {"source", set.source()}}) {
        // One prepared statement serves all the rows, with a new run for each.
        auto run = insert.run();
        run.bind(1, key).bind(2, value).step();
    }
}

// Writes each gene twice under the same id, to the plain table and to the R*Tree, so that a locus
// hit leads back to its gene row.
void write_genes(Connection& db, const AnnotationSet& set) {
    auto insert_contig = db.prepare("INSERT INTO contig(id, name, is_primary) VALUES (?1, ?2, ?3)");
    auto insert_gene = db.prepare(
        "INSERT INTO gene(id, gene_id, gene_name, contig, seq_start, seq_end, strand)"
        " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    // Parameter 2 fills both contig_min and contig_max, so a gene's box covers exactly one contig
    // and an overlap search cannot spill into its neighbours.
    auto insert_locus = db.prepare(
        "INSERT INTO gene_locus(id, contig_min, contig_max, gene_start, gene_end) VALUES (?1, ?2, ?2, ?3, "
        "?4)");
    std::unordered_map<std::string, std::int64_t> contigs;
    for (std::size_t index = 0; index < set.genes().size(); ++index) {
        const GeneRecord& gene = set.genes()[index];
        // The size is read before the insertion, so contigs are numbered 1, 2, 3 in order of first
        // appearance; a contig seen again keeps its number and is not inserted twice.
        const auto [contig, added] =
            contigs.emplace(gene.contig, static_cast<std::int64_t>(contigs.size() + 1));
        if (added) {
            auto run = insert_contig.run();
            run.bind(1, contig->second)
                .bind(2, gene.contig)
                .bind(3, is_primary_contig(gene.contig) ? 1 : 0)
                .step();
        }
        // Index 0 becomes row 1. write_exons adds the same one to the gene index of a link, so the
        // two must change together.
        const auto id = static_cast<std::int64_t>(index + 1);
        auto gene_run = insert_gene.run();
        gene_run.bind(1, id).bind(2, gene.gene_id).bind(3, gene.gene_name).bind(4, contig->second);
        gene_run.bind(5, gene.start).bind(6, gene.end).bind(7, gene.strand).step();
        auto locus_run = insert_locus.run();
        locus_run.bind(1, id).bind(2, contig->second).bind(3, gene.start).bind(4, gene.end).step();
    }
}

// Follows write_genes, so the gene rows named by the links are already there, and it writes the
// exons before the links for the same reason.
void write_exons(Connection& db, const AnnotationSet& set) {
    auto insert_exon =
        db.prepare("INSERT INTO exon(id, exon_id, seq_start, seq_end) VALUES (?1, ?2, ?3, ?4)");
    for (std::size_t index = 0; index < set.exons().size(); ++index) {
        const Exon& exon = set.exons()[index];
        auto run = insert_exon.run();
        run.bind(1, static_cast<std::int64_t>(index + 1)).bind(2, exon.exon_id);
        run.bind(3, exon.bounds.start).bind(4, exon.bounds.end).step();
    }
    auto insert_link = db.prepare("INSERT INTO gene_exon(gene, exon) VALUES (?1, ?2)");
    // links() returns each pair once, which the primary key on (gene, exon) requires, and in key
    // order, so rows are added in the order of the table.
    for (const auto& [gene, exon] : set.links()) {
        auto run = insert_link.run();
        run.bind(1, static_cast<std::int64_t>(gene + 1)).bind(2, static_cast<std::int64_t>(exon + 1)).step();
    }
}

}  // namespace

// Returns the final path. Failures leave as exceptions, and the PartialFile then removes the
// temporary file during unwinding.
std::filesystem::path write_gene_database(const AnnotationSet& set, int release, const std::string& species,
                                          const std::filesystem::path& folder) {
    check_target(set, release, species);
    std::filesystem::create_directories(folder);
    const std::filesystem::path target = folder / database_file_name(release, species);
    // Placed beside the target, so the rename stays within one folder and does not have to cross
    // file systems.
    PartialFile partial(target.string() + ".partial");
    {
        // The inner block ends the connection's life before the rename, so the file is no longer
        // in use by db when it moves.
        Connection db(partial.path(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        // The file is thrown away on any failure, so a rollback journal would only cost time.
        db.execute("PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF;");
        db.execute(kSchema);
        // One transaction around all the inserts; otherwise SQLite would commit each statement
        // separately, which is far slower.
        db.execute("BEGIN");
        write_meta(db, set, release, species);
        write_genes(db, set);
        write_exons(db, set);
        // Building the index after the rows are in costs less than updating it for each inserted
        // gene.
        db.execute("CREATE INDEX gene_by_name ON gene(gene_name); COMMIT;");
    }
    partial.rename_to(target);
    return target;
}

}  // namespace annotation
