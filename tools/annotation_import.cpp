// Builds the gene database of one Ensembl release from a GTF file, Ensembl table dumps or a gene table:
//   annotation_import (--gtf FILE | --ensembl-tables DIR | --gene-table FILE)
//                     --release N --species NAME --out DIR
// The database is written as DIR/ensembl_<release>_<species>.sqlite; point --out at the home folder's
// gene_database folder, or at a folder to be packed for installation.
#include <cstdlib>
#include <iostream>
#include <map>
#include <string>

#include "platform/annotation/database_writer.h"
#include "platform/annotation/ensembl_tables_import.h"
#include "platform/annotation/gene_table_import.h"
#include "platform/annotation/gtf_import.h"

namespace {

constexpr const char* kUsage =
    "usage: annotation_import (--gtf FILE | --ensembl-tables DIR | --gene-table FILE)"
    " --release N --species NAME --out DIR\n";

// Returns 2, so a script can tell a bad command line from a failed import, for which main returns
// 1.
int usage_error(const std::string& problem) {
    std::cerr << "annotation_import: " << problem << "\n" << kUsage;
    return 2;
}

// Relies on main having checked that exactly one source option is present. The last branch
// therefore does not test for --gene-table, and at() would throw std::out_of_range if it were
// absent.
annotation::AnnotationSet read_source(const std::map<std::string, std::string>& options) {
    if (options.contains("--gtf")) return annotation::read_gtf(options.at("--gtf"));
    if (options.contains("--ensembl-tables"))
        return annotation::read_ensembl_tables(options.at("--ensembl-tables"));
    return annotation::read_gene_table(options.at("--gene-table"));
}

}  // namespace

int main(int argc, char** argv) {
    std::map<std::string, std::string> options;
    // Arguments are read as name and value pairs, so i stands on a name at each step.
    for (int i = 1; i < argc; i += 2) {
        const std::string name = argv[i];
        // Tested before the check for a value, so help works as a lone argument. In a value
        // position it is taken as data: "--gtf --help" names a file called --help.
        if (name == "--help" || name == "-h") {
            std::cout << kUsage;
            return 0;
        }
        if (name != "--gtf" && name != "--ensembl-tables" && name != "--gene-table" && name != "--release" &&
            name != "--species" && name != "--out") {
            return usage_error("unknown option " + name);
        }
        // Must come before the value is read, because argv[argc] is a null pointer and cannot be
        // turned into a string.
        if (i + 1 >= argc) return usage_error("option " + name + " needs a value");
        // A repeated option overwrites the earlier value, so the last one wins.
        options[name] = argv[i + 1];
    }
    // A map holds a key at most once, so this counts different sources: --gtf given twice still
    // counts as one.
    const int sources = static_cast<int>(options.count("--gtf") + options.count("--ensembl-tables") +
                                         options.count("--gene-table"));
    if (sources != 1) return usage_error("give exactly one of --gtf, --ensembl-tables and --gene-table");
    for (const char* required : {"--release", "--species", "--out"}) {
        if (!options.contains(required))
            return usage_error(std::string("option ") + required + " is missing");
    }
    char* rest = nullptr;
    const long release = std::strtol(options["--release"].c_str(), &rest, 10);
    // "75a" is refused because rest stops at the "a". An empty value parses as 0 and fails the
    // second test. A number too large for long is clamped by strtol and fails the upper bound,
    // which also keeps the later cast to int lossless.
    if (*rest != '\0' || release <= 0 || release > 100000) {
        return usage_error("the release must be a positive whole number");
    }
    try {
        // The source is read in full before the writer is called, so an exception while reading
        // means that no write was attempted.
        const annotation::AnnotationSet set = read_source(options);
        const auto path = annotation::write_gene_database(set, static_cast<int>(release),
                                                          options["--species"], options["--out"]);
        std::cout << "Wrote " << path.string() << ": " << set.genes().size() << " genes, "
                  << set.exons().size() << " exons.\n";
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "annotation_import: " << error.what() << "\n";
        return 1;
    }
}
