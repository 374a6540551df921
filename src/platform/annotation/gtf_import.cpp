/*
 * Reads a GTF file line by line into an annotation set, keeping genes, exons and the links between
 * them. Both entry points send each line through read_line and differ in what a bad line does: one
 * lets the error end the import, the other counts it and goes on. The second can also report
 * progress and be cancelled. Exons are linked as they are read, so the line of a gene has to come
 * before those of its exons.
 */
#include "platform/annotation/gtf_import.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/annotation/errors.h"
#include "platform/annotation/field_parsing.h"
#include "platform/annotation/line_reader.h"

namespace annotation {
namespace {

using Attributes = std::vector<std::pair<std::string_view, std::string_view>>;

std::string_view trim(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The ninth column: `key "value"; key value; ...`. Nothing when a value lacks its closing quote or a key
// its value.
std::optional<Attributes> parse_attributes(std::string_view text) {
    Attributes attributes;
    // Each round takes one pair off the front. From gene_id "G1"; level 2 the first round stores
    // gene_id with G1 and leaves level 2, and the second stores level with 2 and leaves nothing. A
    // semicolon after the last pair is optional.
    while (!(text = trim(text)).empty()) {
        const std::size_t space = text.find(' ');
        if (space == std::string_view::npos) return std::nullopt;
        const std::string_view key = text.substr(0, space);
        std::string_view rest = trim(text.substr(space));
        std::size_t end = 0;
        // Quoted values are cut at the closing quote, so a semicolon inside the quotes stays part
        // of the value.
        if (rest.starts_with('"')) {
            const std::size_t quote = rest.find('"', 1);
            if (quote == std::string_view::npos) return std::nullopt;
            attributes.emplace_back(key, rest.substr(1, quote - 1));
            end = quote + 1;
        } else {
            // Without a semicolon, find gives npos; the minimum turns that into the end of the
            // text, since substr below throws on a start past the end.
            end = std::min(rest.find(';'), rest.size());
            attributes.emplace_back(key, trim(rest.substr(0, end)));
        }
        rest = trim(rest.substr(end));
        // Only a semicolon may follow a value, so stray text after a closing quote rejects the
        // whole column.
        if (!rest.empty() && !rest.starts_with(';')) return std::nullopt;
        text = rest.empty() ? rest : rest.substr(1);
    }
    return attributes;
}

// The first pair wins when a key recurs. A missing key and an empty value both give an empty
// string, so callers cannot tell them apart.
std::string attribute(const Attributes& attributes, std::string_view key) {
    for (const auto& [name, value] : attributes) {
        if (name == key) return std::string(value);
    }
    return {};
}

std::string required_attribute(const Attributes& attributes, std::string_view key, const LineReader& where) {
    std::string value = attribute(attributes, key);
    if (value.empty()) where.fail("the " + std::string(key) + " attribute is missing");
    return value;
}

// Adds what one line holds to the set; throws MalformedLine when it holds something unusable.
void read_line(const std::string& line, AnnotationSet& set, const LineReader& reader) {
    if (line.empty() || line.starts_with('#')) return;
    const std::vector<std::string_view> fields = split_tabs(line);
    if (fields.size() != 9) reader.fail(std::to_string(fields.size()) + " fields where a GTF line has 9");
    const std::string_view feature = fields[2];
    if (feature != "gene" && feature != "exon") return;  // transcripts and CDS add nothing we keep
    const Span span = parse_span(fields[3], fields[4], reader);
    // The keys and values are views into the line, which has to stay unchanged until this call
    // ends.
    const std::optional<Attributes> attributes = parse_attributes(fields[8]);
    if (!attributes) reader.fail("the attributes are not a list of key \"value\"; pairs");
    const std::string gene_id = required_attribute(*attributes, "gene_id", reader);
    if (feature == "gene") {
        // The name is optional here: a gene line without gene_name is stored with an empty one.
        if (!set.add_gene({gene_id, attribute(*attributes, "gene_name"), parse_contig(fields[0], reader),
                           span.start, span.end, parse_strand(fields[6], reader)})) {
            reader.fail("gene " + gene_id + " was already defined");
        }
        return;
    }
    const std::string exon_id = required_attribute(*attributes, "exon_id", reader);
    // The gene is looked up before the exon is added, so a line that fails here leaves no unlinked
    // exon in the set. This matters when the caller skips bad lines and keeps the set.
    const std::optional<std::size_t> gene = set.gene_index(gene_id);
    if (!gene) reader.fail("exon " + exon_id + " comes before the line of its gene " + gene_id);
    const std::optional<std::size_t> exon = set.add_exon(exon_id, {span.start, span.end});
    if (!exon) reader.fail("exon " + exon_id + " was already defined with other bounds");
    set.link(*gene, *exon);
}

std::string source_name(const std::filesystem::path& path) { return "GTF " + path.filename().string(); }

}  // namespace

AnnotationSet read_gtf(const std::filesystem::path& path) {
    AnnotationSet set(source_name(path));
    LineReader reader(path);
    for (std::string line; reader.next(line);) read_line(line, set, reader);
    return set;
}

GtfReadResult read_gtf_counting_bad_lines(const std::filesystem::path& path, const GtfReadControl& control) {
    GtfReadResult result{AnnotationSet(source_name(path)), 0, {}};
    LineReader reader(path);
    std::uint64_t reported = 0;
    for (std::string line; reader.next(line);) {
        if (control.cancel && control.cancel->load()) throw ImportCancelled();
        // Many lines come out of one block of the file, so the count is compared with the last one
        // reported and the callback runs only when it has changed.
        if (control.on_progress && reader.bytes_read() != reported) {
            reported = reader.bytes_read();
            control.on_progress(reported);
        }
        // Reading the next line stays outside the try, so a damaged compressed file ends the
        // import instead of counting as a bad line.
        try {
            read_line(line, result.set, reader);
        } catch (const MalformedLine& bad) {
            // The count before this line is compared, so with a limit of 5 the fifth bad line is
            // still kept and the sixth is only counted.
            if (result.bad_line_count++ < kBadLinesKept)
                result.first_bad_lines.push_back({bad.line_number, bad.reason});
        }
    }
    // Catches a request that arrived during the last line, or for a file with no lines, where the
    // check in the loop never ran.
    if (control.cancel && control.cancel->load()) throw ImportCancelled();
    return result;
}

}  // namespace annotation
