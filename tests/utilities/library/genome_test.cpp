/*
 * Checks the chromosome bookkeeping behind whole-genome and single-chromosome views: lists and
 * lengths per assembly, offsets in bins, the way back from a position to a label, and recognising
 * which assembly a file was made with. The built-in tables answer first in the early tests; the
 * later ones bring in names and lengths as a file lists them, either through an in-memory
 * chromosome source or as name and length pairs. Unknown assemblies give an empty optional or
 * false rather than an exception.
 */
#include "utilities/library/genome.h"

#include <gtest/gtest.h>

namespace {

// An in-memory chromosome source, so that offsets can be tested with sizes chosen for their
// rounding. Names and sizes are parallel lists: entry i of one belongs to entry i of the other,
// and nothing here checks that they are equally long. The getters return references to the
// members, which are valid only while the object lives.
class FakeChromosomes : public cooler::ChromosomeSource {
public:
    FakeChromosomes(std::vector<std::string> names, std::vector<std::int64_t> sizes)
        : names_(std::move(names)), sizes_(std::move(sizes)) {}
    const std::vector<std::string>& chromnames() const override { return names_; }
    const std::vector<std::int64_t>& chromsizes() const override { return sizes_; }

private:
    std::vector<std::string> names_;
    std::vector<std::int64_t> sizes_;
};

TEST(GenomeTest, ChromosomeListsPerAssemblyAndKind) {
    const auto mm10 = library::get_chrom_list("mm10", "std").value();
    // The "std" list starts with "ALL", so chromosome n sits at index n: 1 + 19 autosomes + X and
    // Y makes 22 for mouse. The "sv" list has no such entry and starts at chr1, which shifts every
    // index down by one.
    ASSERT_EQ(mm10.size(), 22u);
    EXPECT_EQ(mm10[0], "ALL");
    EXPECT_EQ(mm10[20], "chrX");
    EXPECT_EQ(mm10[21], "chrY");
    const auto hg19 = library::get_chrom_list("hg19", "sv").value();
    ASSERT_EQ(hg19.size(), 24u);
    EXPECT_EQ(hg19.front(), "chr1");
    EXPECT_EQ(library::get_chrom_list("hg38", "std")->at(23), "chrX");
    EXPECT_FALSE(library::get_chrom_list("dm6", "std"));
}

TEST(GenomeTest, LengthsFallBackToChromosomeY) {
    struct Case {
        const char* genome;
        const char* chrom;
        std::int64_t length;
    };
    // Names the table lacks get the length of that assembly's chromosome Y, including "ALL", mouse
    // "chr20" and the zero-padded "chr01". A misspelt name therefore yields a plausible length,
    // and only an unknown assembly gives no value.
    for (const Case& c : {Case{"hg38", "chr1", 248956422}, Case{"hg38", "ALL", 57227415},
                          Case{"mm10", "chr20", 91744698}, Case{"hg19", "chrX", 155270560},
                          Case{"mm10", "chr19", 61431566}, Case{"hg38", "chr01", 57227415}}) {
        EXPECT_EQ(library::get_chr_len(c.genome, c.chrom), c.length) << c.genome << " " << c.chrom;
    }
    EXPECT_FALSE(library::get_chr_len("panTro6", "chr1"));
}

TEST(GenomeTest, LabelsToListPositions) {
    // The position of X and Y depends on the assembly, as they follow 22 autosomes in human and 19
    // in mouse.
    EXPECT_EQ(library::get_chr_num("hg38", "X"), 23);
    EXPECT_EQ(library::get_chr_num("hg19", "Y"), 24);
    EXPECT_EQ(library::get_chr_num("mm10", "Y"), 21);
    EXPECT_EQ(library::get_chr_num("mm10", "X"), 20);
    EXPECT_EQ(library::get_chr_num("hg38", "7"), 7);
    EXPECT_FALSE(library::get_chr_num("rn6", "7"));
}

TEST(GenomeTest, CumulativeOffsetsSkipContigsAndRoundUp) {
    const FakeChromosomes file({"chr1", "chr2", "chrM", "chr1_random"}, {2500000, 1000000, 16569, 5000});
    // chr1 fills 2.5 bins and takes 3, chr2 takes exactly 1, so the running sums are 0, 3 and 4.
    // The list has one entry more than the chromosomes kept, the last being the total.
    EXPECT_EQ(library::get_cum_sum(file, 1000000), (std::vector<std::int64_t>{0, 3, 4}));
    const FakeChromosomes plain({"1", "MT", "EBV", "2"}, {2000000, 16569, 171823, 1});
    // A chromosome of a single base still takes a whole bin, which moves the total from 2 to 3.
    EXPECT_EQ(library::get_cum_sum(plain, 1000000), (std::vector<std::int64_t>{0, 2, 3}));
    EXPECT_EQ(library::get_kept_chroms(plain), (std::vector<std::string>{"1", "2"}));
}

TEST(GenomeTest, WholeGenomePositionToChromosome) {
    const FakeChromosomes file({"chr1", "chr2", "chrM", "chr1_random"}, {2500000, 1000000, 16569, 5000});
    struct Case {
        double coord;
        const char* label;
    };
    // With offsets 0, 3 and 4 the label counts the offsets lying at least one bin below the
    // coordinate. 3.99 is only 0.99 above the second offset and stays in "1", while 4.0 reaches
    // "2". Coordinates outside the map are not refused: below 1 they give "0", and past the end
    // they give the next number.
    for (const Case& c : {Case{1.0, "1"}, Case{3.99, "1"}, Case{4.0, "2"}, Case{4.99, "2"}, Case{5.0, "3"},
                          Case{7.5, "3"}, Case{0.99, "0"}, Case{-0.99, "0"}}) {
        EXPECT_EQ(library::get_chr_name(file, "hg38", 1000000, c.coord), c.label) << c.coord;
    }
    // Indices 23 and 24 name the sex chromosomes of a human assembly, 20 and 21 of mouse.
    const FakeChromosomes one({"chr1"}, {100000000});
    // The chromosome fills 100000000 / 5000000 = 20 bins, so coordinate 20 is still index 1. This
    // shows that X is chosen by the chromosome's index, not by the coordinate.
    EXPECT_EQ(library::get_chr_name(one, "mm10", 5000000, 20.0), "1");
    EXPECT_EQ(library::get_chr_name(one, "mm10", 5000000, 21.0), "2");
    std::vector<std::string> names;
    std::vector<std::int64_t> sizes;
    // One bin per chromosome makes the whole part of a coordinate equal the chromosome's index.
    // The names run on to chr23 and chr24, yet the labels below are X and Y, so they come from the
    // assembly and not from the file.
    for (int i = 0; i < 24; ++i) {
        names.push_back("chr" + std::to_string(i + 1));
        sizes.push_back(1000000);
    }
    const FakeChromosomes human(names, sizes);
    EXPECT_EQ(library::get_chr_name(human, "hg38", 1000000, 22.5), "22");
    EXPECT_EQ(library::get_chr_name(human, "hg38", 1000000, 23.5), "X");
    EXPECT_EQ(library::get_chr_name(human, "hg38", 1000000, 24.0), "Y");
    EXPECT_EQ(library::get_chr_name(human, "mm10", 1000000, 20.5), "X");
}

TEST(GenomeTest, AxisMaximumIsUnroundedBinCount) {
    // The fraction is kept here, whereas the cumulative offsets round each chromosome up to whole
    // bins.
    EXPECT_DOUBLE_EQ(library::get_axis_max("hg38", "chr1", 1000000).value(), 248.956422);
    EXPECT_DOUBLE_EQ(library::get_axis_max("hg38", "chr1", 2000000).value(), 124.478211);
}

// A whole assembly as a file would list it: "chr" names or bare ones, with the assembly's lengths.
library::FileChroms assembly_file(const std::string& genome, const std::string& prefix) {
    library::FileChroms chroms;
    // The genome must be one the library knows: value() throws for any other, and the lengths
    // below are dereferenced without a check.
    const std::vector<std::string> names = library::get_chrom_list(genome, "sv").value();
    for (const std::string& name : names) {
        chroms.emplace_back(prefix + library::chrom_key(name), *library::get_chr_len(genome, name));
    }
    return chroms;
}

TEST(GenomeTest, AFileMatchesTheOneAssemblyItsChromosomesAre) {
    library::FileChroms hg19_without_y = assembly_file("hg19", "chr");
    hg19_without_y.pop_back();
    library::FileChroms hg38_short_chr5 = assembly_file("hg38", "chr");
    // The "sv" list starts at chr1, so index 4 is chr5. A difference of one base is enough to rule
    // the assembly out.
    hg38_short_chr5[4].second -= 1;
    library::FileChroms hg38_without_chr21 = assembly_file("hg38", "chr");
    hg38_without_chr21.erase(hg38_without_chr21.begin() + 20);
    library::FileChroms mm10_with_contigs = assembly_file("mm10", "chr");
    // The extra entries go in front, shifting all the real chromosomes, so a match can't depend on
    // their position in the file.
    mm10_with_contigs.insert(mm10_with_contigs.begin(), {{"chrM", 16299}, {"chr1_GL456210_random", 169725}});
    // Yeast is included because its chrX is the tenth chromosome in Roman numerals and shares only
    // its name with the sex chromosome; names alone must not decide the match.
    const struct {
        const char* what;
        library::FileChroms chroms;
        std::optional<std::string> match;
    } cases[] = {
        {"hg19 with chr names", assembly_file("hg19", "chr"), "hg19"},
        {"hg38 with bare names", assembly_file("hg38", ""), "hg38"},
        {"mm10 with contigs and chrM", mm10_with_contigs, "mm10"},
        {"no chrY (a female sample)", hg19_without_y, "hg19"},
        {"one length off", hg38_short_chr5, std::nullopt},
        {"an autosome missing", hg38_without_chr21, std::nullopt},
        {"a simulated map of two short chromosomes", {{"chr1", 2000000}, {"chr2", 2000000}}, std::nullopt},
        {"yeast", {{"chrI", 230221}, {"chrX", 745749}}, std::nullopt},
        {"nothing", {}, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(library::matching_assembly(c.chroms), c.match) << c.what;
    }
    EXPECT_TRUE(library::fits_assembly("hg19", hg19_without_y));
    EXPECT_FALSE(library::fits_assembly("hg38", hg19_without_y));
    EXPECT_FALSE(library::fits_assembly("dm6", hg19_without_y));
}

TEST(GenomeTest, FileLengthsAndListsComeFromTheFile) {
    const library::FileChroms file{
        {"2", 2000000}, {"MT", 16569}, {"1", 3000000}, {"contig_1", 500}, {"extra", 7}};
    EXPECT_EQ(library::get_file_chr_len(file, "hg38", "chr1"), 3000000);  // "chr1" and "1" are one
    EXPECT_EQ(library::get_file_chr_len(file, "hg38", "extra"), 7);
    EXPECT_EQ(library::get_file_chr_len(file, "hg38", "chr3"), 198295559);  // lacking: the assembly's
    // The file does hold this chromosome's length, but an unknown assembly still gives no value.
    EXPECT_FALSE(library::get_file_chr_len(file, "dm6", "chr1"));
    // Neither "1" nor "2" has an hg38 length: the file's own order, without contigs and mitochondria.
    EXPECT_EQ(library::get_listed_chroms("hg38", file), (std::vector<std::string>{"2", "1", "extra"}));
    // The assembly's chromosomes first, in its order; the others after them, in the file's.
    const library::FileChroms hg19{
        {"chrX", 155270560}, {"chrUn", 10}, {"chr2", 243199373}, {"chr1", 249250621}};
    // chrUn stands second in the file but has no length in hg19, so it moves behind the three
    // chromosomes that match.
    EXPECT_EQ(library::get_listed_chroms("hg19", hg19),
              (std::vector<std::string>{"chr1", "chr2", "chrX", "chrUn"}));
}

}  // namespace
