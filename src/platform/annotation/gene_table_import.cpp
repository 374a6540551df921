/*
 * Reads gene rows from a table with a header into an annotation set, for plain gene tables and for
 * Ensembl's gene table alike. The caller supplies the column names in a fixed order and says
 * whether an id may recur, which decides how the row is added and what counts as a duplicate.
 */
#include "platform/annotation/gene_table_import.h"

#include "platform/annotation/field_parsing.h"
#include "platform/annotation/tsv_table.h"

namespace annotation {

void read_gene_rows(const std::filesystem::path& path, const std::array<std::string_view, 6>& columns,
                    GeneIds ids, AnnotationSet& set) {
    TsvTable table(path, {columns.begin(), columns.end()});
    while (table.next()) {
        const LineReader& where = table.reader();
        const std::string gene_id = parse_identifier(table[0], "gene id", where);
        const Span span = parse_span(table[3], table[4], where);
        // The name is copied unchecked, so it may be empty, while an empty id or contig fails the
        // row.
        GeneRecord gene{gene_id,  std::string(table[1]),        parse_contig(table[2], where), span.start,
                        span.end, parse_strand(table[5], where)};
        if (ids == GeneIds::unique) {
            // The record is moved away here, so the message uses the separate gene_id copy. The
            // other branch passes the record without moving it because its message still needs the
            // name.
            if (!set.add_gene(std::move(gene))) where.fail("gene " + gene_id + " was already defined");
        } else if (!set.add_gene_without_exons(gene)) {
            where.fail("gene " + gene_id + " named " + gene.gene_name + " was already defined");
        }
    }
}

AnnotationSet read_gene_table(const std::filesystem::path& path) {
    AnnotationSet set("gene table " + path.filename().string());
    read_gene_rows(path, {"gene_id", "gene_name", "contig", "start", "end", "strand"},
                   GeneIds::shared_across_names, set);
    return set;
}

}  // namespace annotation
