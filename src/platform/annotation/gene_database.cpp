/*
 * Answers gene and exon queries from a SQLite file. Constructing a store only works out the path
 * from the process-wide home folder; the queries reach the file through session(), which opens it
 * once, checks its release, species and layout, and keeps the connection with its prepared
 * statements. The object is held by a shared pointer, so a copy made after the first query uses
 * the same connection and statements. A file that is absent or does not match raises an error, not
 * an empty result.
 */
#include "platform/annotation/gene_database.h"

#include <algorithm>
#include <limits>
#include <unordered_map>

#include "platform/annotation/contig_name.h"
#include "platform/annotation/database_file.h"
#include "platform/annotation/sqlite_handle.h"

namespace annotation {
namespace {

// A function-local static is built on first use, so the folder can be set during the start-up of
// other static objects.
std::string& home_folder() {
    static std::string folder;
    return folder;
}

std::string describe(int release, const std::string& species) {
    return "Ensembl release " + std::to_string(release) + " (" + species + ")";
}

// The locus index stores 32-bit positions; wider query bounds mean the same as the widest stored ones.
std::int64_t clamp_position(std::int64_t position) {
    // A query from -5 to 3000000000 becomes 0 to 2147483647. Imported positions start at 1, so the
    // lower limit loses no gene.
    return std::clamp<std::int64_t>(position, 0, std::numeric_limits<std::int32_t>::max());
}

// Opens read-only and refuses a file of another release, species or layout before any query is prepared.
Connection open_database(const std::filesystem::path& path, int release, const std::string& species) {
    Connection connection(path, SQLITE_OPEN_READONLY);
    std::unordered_map<std::string, std::string> values;
    // Selecting from a table that does not exist is an SQL error, so its presence is looked up
    // first; a file without it then gets the message below.
    auto has_meta = connection.prepare("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'meta'");
    if (has_meta.run().step()) {
        auto meta = connection.prepare("SELECT key, value FROM meta");
        for (auto row = meta.run(); row.step();) values.emplace(row.text(0), row.text(1));
    }
    // A missing key reads as an empty string, which never equals a number in digits, so an absent
    // or empty meta table is refused too.
    if (values["schema_version"] != std::to_string(kSchemaVersion) ||
        values["release"] != std::to_string(release) || values["species"] != species) {
        throw Error("The file " + path.string() + " is not a gene database of " + describe(release, species) +
                    " in the current layout.");
    }
    return connection;
}

}  // namespace

// The open file with its prepared queries and its contig numbers.
struct GeneDatabase::Session {
    // By the time the body runs, the file has been checked and the statements below are prepared.
    // Contig names are loaded once, so a locus query can turn a name into its number without SQL.
    Session(const std::filesystem::path& path, int release, const std::string& species)
        : connection(open_database(path, release, species)) {
        auto contigs = connection.prepare("SELECT id, name FROM contig");
        for (auto row = contigs.run(); row.step();) contig_ids.emplace(row.text(1), row.integer(0));
    }

    // Must stay the first member: the statements below are prepared from it in declaration order,
    // and they are destroyed before it in reverse order.
    Connection connection;
    std::unordered_map<std::string, std::int64_t> contig_ids;
    Statement genes_by_name = connection.prepare(
        "SELECT g.gene_id, g.gene_name, c.name, g.seq_start, g.seq_end, g.strand"
        " FROM gene g JOIN contig c ON c.id = g.contig"
        " WHERE g.gene_name = ?1 ORDER BY c.is_primary DESC, g.gene_id");
    Statement name_known = connection.prepare("SELECT 1 FROM gene WHERE gene_name = ?1 LIMIT 1");
    // The IN subquery lists an exon once even when several genes of the same name share it; a
    // plain join would repeat it for each gene.
    Statement exon_ids = connection.prepare(
        "SELECT e.exon_id FROM exon e WHERE e.id IN"
        " (SELECT ge.exon FROM gene g JOIN gene_exon ge ON ge.gene = g.id WHERE g.gene_name = ?1)"
        " ORDER BY e.seq_start, e.seq_end, e.exon_id");
    Statement exon_by_id = connection.prepare("SELECT seq_start, seq_end FROM exon WHERE exon_id = ?1");
    // Two ranges overlap when each starts no later than the other ends. A gene at 100-200 matches
    // a query for 200-300 (100 <= 300 and 200 >= 200) but not one for 201-300. Genes without a
    // name are left out, and grouping merges genes of one name, ordered by the smallest start
    // among those that overlap.
    Statement names_at_locus = connection.prepare(
        "SELECT g.gene_name FROM gene_locus l JOIN gene g ON g.id = l.id"
        " WHERE l.contig_min <= ?1 AND l.contig_max >= ?1 AND l.gene_start <= ?3 AND l.gene_end >= ?2"
        " AND g.gene_name IS NOT NULL GROUP BY g.gene_name ORDER BY MIN(g.seq_start), g.gene_name");
};

void GeneDatabase::set_home(const std::string& home_dir) { home_folder() = home_dir; }

std::string GeneDatabase::home() { return home_folder(); }

// The path is fixed here, so a later set_home does not move a store that already exists.
GeneDatabase::GeneDatabase(int release, const std::string& species) : release_(release), species_(species) {
    if (!home_folder().empty()) {
        path_ = std::filesystem::path(home_folder()) / kDatabaseFolder / database_file_name(release, species);
    }
}

GeneDatabase::Session& GeneDatabase::session() const {
    if (session_) return *session_;
    if (path_.empty()) {
        throw MissingDatabase("The home folder of the gene database was not set before the " +
                              describe(release_, species_) + " store was created.");
    }
    if (!std::filesystem::is_regular_file(path_)) {
        throw MissingDatabase("The gene database of " + describe(release_, species_) +
                              " is not installed: " + path_.string() + " is missing.");
    }
    // If opening throws, session_ stays empty and the next query tries again. The same holds for
    // the checks above, so a store that found no file works once the file is installed.
    session_ = std::make_shared<Session>(path_, release_, species_);
    return *session_;
}

std::vector<GeneRecord> GeneDatabase::genes_by_name(const std::string& name) const {
    auto run = session().genes_by_name.run();
    run.bind(1, name);
    std::vector<GeneRecord> genes;
    while (run.step()) {
        genes.push_back({run.text(0), run.text(1), run.text(2), run.integer(3), run.integer(4), run.text(5)});
    }
    if (genes.empty()) throw UnknownGene(name);
    return genes;
}

std::vector<std::string> GeneDatabase::exon_ids_of_gene_name(const std::string& name) const {
    Session& s = session();
    auto run = s.exon_ids.run();
    run.bind(1, name);
    std::vector<std::string> ids;
    while (run.step()) ids.push_back(run.text(0));
    // No exons can mean a known gene without exons or an unknown name. The second query tells them
    // apart and runs only when the list is empty.
    if (ids.empty() && !s.name_known.run().bind(1, name).step()) throw UnknownGene(name);
    return ids;
}

ExonRecord GeneDatabase::exon_by_id(const std::string& exon_id) const {
    auto run = session().exon_by_id.run();
    run.bind(1, exon_id);
    if (!run.step()) throw UnknownExon(exon_id);
    return {run.integer(0), run.integer(1)};
}

std::vector<std::string> GeneDatabase::gene_names_at_locus(const std::string& contig, std::int64_t start,
                                                           std::int64_t end) const {
    // This comes before the session is opened, so a reversed range gives an empty list even when
    // no database is installed.
    if (start > end) return {};
    Session& s = session();
    // The species is passed along because the number of a sex chromosome depends on it: "23" is X
    // for human, while mouse uses "20".
    const auto found = s.contig_ids.find(query_contig(contig, species_));
    if (found == s.contig_ids.end()) return {};
    auto run = s.names_at_locus.run();
    run.bind(1, found->second).bind(2, clamp_position(start)).bind(3, clamp_position(end));
    std::vector<std::string> names;
    while (run.step()) names.push_back(run.text(0));
    return names;
}

std::vector<std::string> GeneDatabase::gene_names_at_locus(int chromosome, std::int64_t start,
                                                           std::int64_t end) const {
    // The number goes through the same contig lookup as text, so 23 for human finds X here as
    // well.
    return gene_names_at_locus(std::to_string(chromosome), start, end);
}

}  // namespace annotation
