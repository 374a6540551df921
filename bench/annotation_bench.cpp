// Times the four gene-annotation queries on a synthetic database the size of a human Ensembl release
// (60,000 genes on 24 chromosomes, 12 exons each: 720,000 exons), built once in a temporary folder.
// Run: build/bench/annotation_bench
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/annotation/database_writer.h"
#include "platform/annotation/gene_database.h"

namespace {

constexpr int kChromosomes = 24;
constexpr int kGenesPerChromosome = 2500;
constexpr int kExonsPerGene = 12;

std::string gene_name(int index) { return "GENE" + std::to_string(index); }
// Numbers run on across genes: gene 2, exon 3 gives 2 * 12 + 3 = 27, so ids stay unique while exon
// is below kExonsPerGene.
std::string exon_id(int gene, int exon) { return "ENSE" + std::to_string(gene * kExonsPerGene + exon); }

// Genes every 60 kb with lengths from 2 kb to 2.5 Mb, so that big genes overlap many small ones.
annotation::AnnotationSet synthetic_release() {
    annotation::AnnotationSet set("synthetic");
    std::mt19937 random(97);
    // The median length is e^10.5, about 36 kb and shorter than the 60 kb spacing, so the overlaps
    // come from the long tail.
    std::lognormal_distribution<double> length(10.5, 1.3);
    for (int chromosome = 0; chromosome < kChromosomes; ++chromosome) {
        const std::string contig = chromosome < 22    ? std::to_string(chromosome + 1)
                                   : chromosome == 22 ? "X"
                                                      : "Y";
        for (int i = 0; i < kGenesPerChromosome; ++i) {
            const int index = chromosome * kGenesPerChromosome + i;
            const std::int64_t start = 1 + std::int64_t{i} * 60'000;
            const std::int64_t span =
                std::clamp<std::int64_t>(static_cast<std::int64_t>(length(random)), 2'000, 2'500'000);
            const std::size_t gene = *set.add_gene({"ENSG" + std::to_string(index), gene_name(index), contig,
                                                    start, start + span, i % 2 ? "+" : "-"});
            // Each exon fills the first half of its step, so exons of one gene never overlap. The
            // shortest span, 2,000, gives a step of 166: the last exon runs from start + 1,826 to
            // start + 1,909, still inside the gene.
            const std::int64_t step = span / kExonsPerGene;
            for (int e = 0; e < kExonsPerGene; ++e) {
                const std::int64_t exon_start = start + e * step;
                set.link(gene, *set.add_exon(exon_id(index, e), {exon_start, exon_start + step / 2}));
            }
        }
    }
    return set;
}

class SyntheticHome {
  public:
    SyntheticHome() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "corvex-annotation-bench-XXXXXX").string();
        // mkdtemp writes the real name over the X's in place, so it needs the writable buffer, and
        // pattern holds the folder's path afterwards.
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("Cannot create a temporary folder.");
        home_ = pattern;
        // The release and species here must match the ones store() opens.
        annotation::write_gene_database(synthetic_release(), 97, "human", home_ / "gene_database");
        annotation::GeneDatabase::set_home(home_.string());
    }
    ~SyntheticHome() { std::filesystem::remove_all(home_); }

  private:
    std::filesystem::path home_;
};

const annotation::GeneDatabase& store() {
    // The order of these two statics matters: home writes the files and sets the folder before db
    // opens, and at exit db is destroyed before home deletes the folder. Each benchmark calls
    // store() ahead of its loop, so the build is not timed.
    static SyntheticHome home;
    static const annotation::GeneDatabase db(97, "human");
    return db;
}

constexpr int kGenes = kChromosomes * kGenesPerChromosome;

void BM_genes_by_name(benchmark::State& state) {
    const auto& db = store();
    int i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(db.genes_by_name(gene_name(i++ * 7919 % kGenes)));
}

void BM_exon_ids_of_gene_name(benchmark::State& state) {
    const auto& db = store();
    int i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(db.exon_ids_of_gene_name(gene_name(i++ * 7919 % kGenes)));
}

void BM_exon_by_id(benchmark::State& state) {
    const auto& db = store();
    int i = 0;
    for (auto _ : state) {
        const int gene = i++ * 7919 % kGenes;
        benchmark::DoNotOptimize(db.exon_by_id(exon_id(gene, gene % kExonsPerGene)));
    }
}

// Windows of state.range(0) bp at spread positions, chromosome given as the callers do ("7", "x").
void BM_gene_names_at_locus(benchmark::State& state) {
    const auto& db = store();
    const std::int64_t width = state.range(0);
    std::int64_t names = 0;
    int i = 0;
    for (auto _ : state) {
        const int chromosome = i % kChromosomes;
        // synthetic_release() wrote these two contigs in upper case, so finding their genes takes
        // a lookup that ignores case.
        const std::string contig = chromosome < 22    ? std::to_string(chromosome + 1)
                                   : chromosome == 22 ? "x"
                                                      : "y";
        // Computed in 64 bits and wrapped at 140 Mb: i = 18 gives 142,542,000, so start is
        // 2,542,001. Even the 10 Mb window then ends before 150 Mb, within the stretch that holds
        // genes. The increment has to stay after the chromosome is chosen from i.
        const std::int64_t start = 1 + (std::int64_t{i++} * 7'919'000) % 140'000'000;
        const auto found = db.gene_names_at_locus(contig, start, start + width);
        names += static_cast<std::int64_t>(found.size());
    }
    // kAvgIterations divides the total by the iterations, which gives the mean number of names per
    // query.
    state.counters["names"] =
        benchmark::Counter(static_cast<double>(names), benchmark::Counter::kAvgIterations);
}

BENCHMARK(BM_genes_by_name);
BENCHMARK(BM_exon_ids_of_gene_name);
BENCHMARK(BM_exon_by_id);
BENCHMARK(BM_gene_names_at_locus)->Arg(100'000)->Arg(1'000'000)->Arg(10'000'000);

}  // namespace

BENCHMARK_MAIN();
