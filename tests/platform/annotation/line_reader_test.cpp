/*
 * Checks how lines are cut from a source and which lines are refused, first through two importers,
 * then on a LineReader alone. A refusal has to arrive as an ImportError naming the line and the
 * path.
 */
#include "platform/annotation/line_reader.h"

#include <gtest/gtest.h>

#include <functional>

#include "annotation_test_support.h"
#include "platform/annotation/errors.h"
#include "platform/annotation/gene_table_import.h"
#include "platform/annotation/gtf_import.h"

namespace {

using annotation_test::data_dir;

// Files made by tests/data/annotation/make_hostile_sources.py.
TEST(LineReader, RefusesNulBytesAndHugeLinesWithTheLineNumber) {
    const struct {
        const char* file;
        // Returning void lets one table hold importers with different results, which are dropped
        // here.
        std::function<void(const std::filesystem::path&)> import;
        int line;
        const char* reason;
    } cases[] = {
        {"nul_line_start.gtf", annotation::read_gtf, 3, "it holds a NUL byte"},
        {"nul_inside.tsv", annotation::read_gene_table, 3, "it holds a NUL byte"},
        {"long_line.gtf.gz", annotation::read_gtf, 2, "it is longer than 16 MiB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const auto path = data_dir() / c.file;
        try {
            c.import(path);
            ADD_FAILURE() << "accepted";
        } catch (const annotation::ImportError& error) {
            EXPECT_EQ(error.what(), "Line " + std::to_string(c.line) + " of " + path.string() +
                                        " is malformed: " + c.reason + ".");
        }
    }
}

TEST(LineReader, KeepsBlankLinesAndALastLineWithoutBreak) {
    annotation_test::TempFolder folder;
    const auto path = folder.path() / "lines.txt";
    // Covers a CR LF ending, an empty line and a last line ended by the end of the file. Both CR
    // and LF must be gone from the text.
    annotation_test::write_text(path, "a\r\n\nlast");
    annotation::LineReader reader(path);
    std::vector<std::string> lines;
    for (std::string line; reader.next(line);) lines.push_back(line);
    EXPECT_EQ(lines, (std::vector<std::string>{"a", "", "last"}));
    // The call to next that returned false must not advance the number.
    EXPECT_EQ(reader.line_number(), 3u);
}

}  // namespace
