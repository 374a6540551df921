/*
 * Joins four tables into one annotation set. Genes and exons are loaded first, because the
 * transcript table refers to genes by id and the transcript-exon table refers to exons by id.
 * Transcripts are not kept: they serve as a temporary map that turns each transcript-exon row into
 * a link between a gene and an exon. A row that refers to an unknown id fails the import at that
 * row.
 */
#include "platform/annotation/ensembl_tables_import.h"

#include <string>
#include <unordered_map>

#include "platform/annotation/field_parsing.h"
#include "platform/annotation/gene_table_import.h"
#include "platform/annotation/tsv_table.h"

namespace annotation {
namespace {

void read_exons(const std::filesystem::path& file, AnnotationSet& set) {
    TsvTable table(file, {"exon_id", "exon_seq_start", "exon_seq_end"});
    while (table.next()) {
        const std::string exon_id = parse_identifier(table[0], "exon id", table.reader());
        const Span span = parse_span(table[1], table[2], table.reader());
        if (!set.add_exon(exon_id, {span.start, span.end})) {
            table.reader().fail("exon " + exon_id + " was already defined with other bounds");
        }
    }
}

// Transcript id -> index of its gene.
std::unordered_map<std::string, std::size_t> read_transcripts(const std::filesystem::path& file,
                                                              const AnnotationSet& set) {
    TsvTable table(file, {"tx_id", "gene_id"});
    std::unordered_map<std::string, std::size_t> genes;
    while (table.next()) {
        const std::optional<std::size_t> gene = set.gene_index(std::string(table[1]));
        if (!gene) table.reader().fail("gene " + std::string(table[1]) + " is not in the gene table");
        // If a transcript id recurs, emplace keeps the gene of its first row.
        genes.emplace(std::string(table[0]), *gene);
    }
    return genes;
}

void read_transcript_exons(const std::filesystem::path& file,
                           const std::unordered_map<std::string, std::size_t>& transcript_genes,
                           AnnotationSet& set) {
    TsvTable table(file, {"tx_id", "exon_id"});
    while (table.next()) {
        const auto gene = transcript_genes.find(std::string(table[0]));
        if (gene == transcript_genes.end()) {
            table.reader().fail("transcript " + std::string(table[0]) + " is not in the transcript table");
        }
        const std::optional<std::size_t> exon = set.exon_index(std::string(table[1]));
        if (!exon) table.reader().fail("exon " + std::string(table[1]) + " is not in the exon table");
        // Transcripts of one gene often share exons, so the same pair can come up again: T1 and T2
        // of gene G both listing E1 give link(G, E1) twice.
        set.link(gene->second, *exon);
    }
}

}  // namespace

AnnotationSet read_ensembl_tables(const std::filesystem::path& folder) {
    AnnotationSet set("Ensembl tables " + folder.filename().string());
    // The names follow the positions that read_gene_rows indexes, with the contig third and the
    // strand last.
    read_gene_rows(folder / "ens_gene.txt",
                   {"gene_id", "gene_name", "seq_name", "gene_seq_start", "gene_seq_end", "seq_strand"},
                   GeneIds::unique, set);
    read_exons(folder / "ens_exon.txt", set);
    // The inner call finishes before the outer one starts, so the transcript map is complete when
    // the first exon row is looked up.
    read_transcript_exons(folder / "ens_tx2exon.txt", read_transcripts(folder / "ens_tx.txt", set), set);
    return set;
}

}  // namespace annotation
