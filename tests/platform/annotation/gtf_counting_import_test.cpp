// Reading a whole GTF file for an interactive import: bad lines are counted rather than fatal, progress is
// reported against the file's size, and a cancel request stops the reading.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <vector>

#include "annotation_test_support.h"
#include "platform/annotation/errors.h"
#include "platform/annotation/gtf_import.h"

namespace {

using annotation_test::data_dir;
using ::testing::ElementsAre;
using ::testing::Field;

// Joins both checks in one matcher, so an entry of first_bad_lines passes only when its line
// number and its reason text both agree.
auto bad_line(std::size_t number, const std::string& reason) {
    return ::testing::AllOf(Field(&annotation::BadLine::line_number, number),
                            Field(&annotation::BadLine::reason, reason));
}

TEST(GtfCountingImport, CountsEveryBadLineKeepsTheFirstFewAndReadsTheRest) {
    const annotation::GtfReadResult result =
        annotation::read_gtf_counting_bad_lines(data_dir() / "chrY_bad_lines.gtf");
    // Six lines are bad but five are listed below: the list stops growing while the count goes on,
    // so the count must not be taken from the size of the list.
    EXPECT_EQ(result.bad_line_count, 6u);
    EXPECT_THAT(result.first_bad_lines,
                ElementsAre(bad_line(4, "7 fields where a GTF line has 9"),
                            bad_line(7, "the start \"start\" is not a position"),
                            bad_line(10, "the gene_id attribute is missing"),
                            bad_line(13, "exon E3 comes before the line of its gene ENSG00000000000"),
                            bad_line(16, "the start lies after the end")));
    // The good lines of the damaged file must give the same genes as chrY_genes.gtf; for the exons
    // only the number is compared.
    const annotation::AnnotationSet good = annotation::read_gtf(data_dir() / "chrY_genes.gtf");
    EXPECT_EQ(result.set.genes(), good.genes());
    EXPECT_EQ(result.set.exons().size(), good.exons().size());
}

TEST(GtfCountingImport, ReportsProgressUpToTheFileSizeForPlainAndGzipFiles) {
    annotation_test::TempFolder folder;
    const auto plain = data_dir() / "chrY_genes.gtf";
    const auto gzip = folder.path() / "chrY_genes.gtf.gz";
    annotation_test::write_gzip(gzip, annotation_test::read_text(plain));
    for (const auto& source : {plain, gzip}) {
        SCOPED_TRACE(source.string());
        std::vector<std::uint64_t> reports;
        annotation::GtfReadControl control;
        control.on_progress = [&](std::uint64_t bytes) { reports.push_back(bytes); };
        const annotation::GtfReadResult result = annotation::read_gtf_counting_bad_lines(source, control);
        EXPECT_EQ(result.bad_line_count, 0u);
        EXPECT_EQ(result.set.genes().size(), 3u);
        // Fatal on purpose, since back() on an empty vector below is undefined.
        ASSERT_FALSE(reports.empty());
        EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
        // For the gzip copy file_size is the compressed size, so progress has to count bytes taken
        // from the file and not bytes of decompressed text.
        EXPECT_EQ(reports.back(), std::filesystem::file_size(source));
    }
}

TEST(GtfCountingImport, ACancelRequestStopsTheReading) {
    std::atomic<bool> cancel = false;
    annotation::GtfReadControl control;
    control.cancel = &cancel;
    // The flag is raised from inside the reader's own progress call, so the test passes only if
    // the reader reports at least once and looks at the flag after that.
    control.on_progress = [&](std::uint64_t) { cancel = true; };
    EXPECT_THROW(annotation::read_gtf_counting_bad_lines(data_dir() / "chrY_genes.gtf", control),
                 annotation::ImportCancelled);
}

}  // namespace
