// Draws the three Discovery figures through SvdCanvas::plot and saves each as PNG, PDF and SVG:
//   whole_genome.*  the real GM12878 map (tests/data/cooler/gm12878.mcool) at 1 Mb;
//   region.*        chrY:12-20 Mb of a map with genes (Ensembl 75 chrY), a BigWig track and loops;
//   triangle.*      the same region and annotations as a triangle at 130 dpi.
// GM12878 cells are female, so their chrY is empty; the region map is a simulated one:
//   tools/simulate_hic.py chrY.cool --chromsizes chrY:59373566 --binsize 50000 --contacts 30000000
// Usage: discovery_figures OUT_DIR REGION_MAP
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstdio>
#include <exception>
#include <variant>

#include "models/svd_model.h"
#include "platform/annotation/database_writer.h"
#include "platform/annotation/ensembl_tables_import.h"
#include "platform/annotation/gene_database.h"
#include "utilities/library/settings.h"
#include "utilities/svd_canvas.h"
#include "utilities/library/opened_file.h"

namespace {

const std::string kData = CORVEX_SOURCE_DIR "/tests/data";
const std::array<std::string, 4> kRegion{"12000000", "20000000", "12000000", "20000000"};

void save_all(const SvdModel& model, const QDir& out, const QString& name) {
    for (const char* extension : {"png", "pdf", "svg"}) {
        const QString path = model.get_figure1()->save(out.filePath(name + "." + extension));
        std::printf("wrote %s\n", qPrintable(path));
    }
}

void report(const SvdCanvas& canvas) {
    for (const Omission& omission : canvas.skipped()) std::printf("  skipped: %s\n", omission.sentence.c_str());
}

void draw(SvdCanvas& canvas, SvdModel& model, const std::string& file, const std::string& chrom,
          const std::string& res, const std::array<std::string, 4>& loci, bool tri) {
    model.clear_heatmap1();
    library::OpenedFile opened(file);
    const SvdPlotRequest request{opened.at(chrom == "ALL" ? opened.whole_genome_res() : res),
                                 library::Region::from_texts(chrom, loci[0], loci[1]),
                                 library::Region::from_texts(chrom, loci[2], loci[3]),
                                 {0, 0, -1},
                                 {2000, tri}};
    if (!canvas.plot(model, request).drawn()) throw std::runtime_error("The map could not be drawn.");
    report(canvas);
}

void annotate(SvdModel& model) {
    for (const char* gene : {"USP9Y", "DDX3Y", "UTY", "TMSB4Y", "VCY", "NLGN4Y", "CDY2A"}) model.add_gene_name(gene);
    model.add_track(kData + "/discovery/chrY_signal.bw");
    for (const auto& [x, y] : {std::pair{13500000, 14100000}, {15000000, 15900000}, {16650000, 17350000},
                               {18100000, 19400000}})
        model.add_loop(x, y, "chrY", "chrY", 50000);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "Usage: discovery_figures OUT_DIR REGION_MAP\n");
        return 2;
    }
    try {
        const QDir out(QString::fromLocal8Bit(argv[1]));
        QDir().mkpath(out.path());
        QTemporaryDir home;
        annotation::write_gene_database(annotation::read_ensembl_tables(kData + "/annotation/ensembl75-chrY"), 75,
                                        "human", home.path().toStdString() + "/gene_database");
        annotation::GeneDatabase::set_home(home.path().toStdString());
        library::GENE_LIST = {"USP9Y"};  // gene display on

        SvdCanvas canvas;
        SvdModel genome;
        genome.set_genome("hg19");
        draw(canvas, genome, kData + "/cooler/gm12878.mcool", "ALL", "1000000", {"all", "all", "all", "all"}, false);
        save_all(genome, out, "whole_genome");

        SvdModel region;
        region.set_genome("hg19");
        annotate(region);
        draw(canvas, region, argv[2], "chrY", "50000", kRegion, false);
        save_all(region, out, "region");
        region.set_dpi1(130);
        draw(canvas, region, argv[2], "chrY", "50000", kRegion, true);
        save_all(region, out, "triangle");
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
