// Draws the Reconstruction figures of two simulated rearrangements and exports each as PNG, PDF and SVG: the
// reference map of the breakpoint windows and the reconstructed map, in the square and the triangle view,
// with demonstration genes cut at the breakpoints (exons, strands), a signal track and loops.
//   reconstruction_figures OUT_DIR TRANSLOCATION.cool INVERSION.cool
// The maps are those of tests/data/reconstruction (10 kb bins, 2 Mb chromosomes): translocation.cool, a
// reciprocal translocation chr1:1 Mb / chr2:1.2 Mb, and inversion_deletion.cool, with chr1:0.8-1.4 Mb
// inverted. Genes, track and loops are made up for the demonstration and written to a temporary home folder.
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

extern "C" {
#include <bigWig.h>
}

#include "loop.h"
#include "models/svr_model.h"
#include "platform/annotation/database_writer.h"
#include "platform/annotation/gene_database.h"
#include "platform/annotation/gtf_import.h"
#include "platform/plot/figure.h"
#include "utilities/library/opened_file.h"
#include "utilities/library/settings.h"
#include "utilities/svr_canvas.h"

namespace {

struct DemoExon {
    long start;
    long end;
};
// The exons must be in ascending order and there must be at least one, since write_gtf takes the
// gene's start from the first and its end from the last. Contigs are named without "chr", unlike
// the chromosomes in the track and in the cases below.
struct DemoGene {
    const char* name;
    const char* contig;
    const char* strand;
    std::vector<DemoExon> exons;  // 1-based, ends included; the gene spans them
};

// Genes across each breakpoint (cut there in the reconstruction) and whole genes beside them.
const std::vector<DemoGene> kGenes{
    {"FUSA1", "1", "+", {{940001, 946000}, {975001, 979000}, {1012001, 1016000}, {1066001, 1080000}}},
    {"FUSB2", "2", "-", {{1150001, 1158000}, {1181001, 1184000}, {1222001, 1226000}, {1252001, 1260000}}},
    {"KEEPC", "1", "-", {{650001, 658000}, {683001, 686000}, {712001, 720000}}},
    {"KEEPD", "2", "+", {{1450001, 1456000}, {1488001, 1491000}, {1512001, 1520000}}},
    {"INVE1", "1", "+", {{760001, 766000}, {788001, 792000}, {822001, 826000}, {850001, 860000}}},
    {"INVF2", "1", "+", {{1350001, 1356000}, {1379001, 1383000}, {1410001, 1414000}, {1440001, 1450000}}},
    {"KEEPG", "1", "-", {{500001, 506000}, {531001, 534000}, {552001, 560000}}},
};

void write_gtf(const std::string& path) {
    std::ofstream gtf(path);
    // Counts on across genes so that exon ids stay unique: FUSA1 gets 1 to 4 and FUSB2 goes on
    // with 5.
    int exon_id = 0;
    for (std::size_t g = 0; g < kGenes.size(); ++g) {
        const DemoGene& gene = kGenes[g];
        // The gene has a single transcript, so both ids use the same index and the gene and
        // transcript lines below share one span.
        const std::string ids = "gene_id \"ENSGDEMO" + std::to_string(g) + "\"; transcript_id \"ENSTDEMO" +
                                std::to_string(g) + "\"; gene_name \"" + gene.name + "\";";
        const long start = gene.exons.front().start;
        const long end = gene.exons.back().end;
        for (const char* feature : {"gene", "transcript"})
            gtf << gene.contig << "\tdemo\t" << feature << "\t" << start << "\t" << end << "\t.\t" << gene.strand
                << "\t.\t" << ids << "\n";
        for (const DemoExon& exon : gene.exons)
            gtf << gene.contig << "\tdemo\texon\t" << exon.start << "\t" << exon.end << "\t.\t" << gene.strand
                << "\t.\t" << ids << " exon_id \"ENSEDEMO" << ++exon_id << "\";\n";
    }
}

// A signal of peaks every 150 kb over a low background on chr1 and chr2, in 1 kb steps.
void write_track(const std::string& path) {
    // libBigWig has to be initialised before a file is opened.
    bwInit(1 << 17);
    bigWigFile_t* bw = bwOpen(const_cast<char*>(path.c_str()), nullptr, "w");
    if (!bw) throw std::runtime_error("Cannot write " + path + ".");
    const char* chroms[] = {"chr1", "chr2"};
    const uint32_t lengths[] = {2000000, 2000000};
    // libBigWig needs this order: the header and the chromosome list are set up first, then
    // written, and only then can intervals be added. The 10 is the maximum number of zoom levels.
    bwCreateHdr(bw, 10);
    bw->cl = bwCreateChromList(chroms, lengths, 2);
    bwWriteHdr(bw);
    for (const char* chrom : chroms) {
        std::vector<uint32_t> starts;
        std::vector<float> values;
        for (uint32_t p = 0; p < 2000000; p += 1000) {
            // Signed distance to the middle of the current 150 kb period, from -75,000 up to
            // 75,000. On chr1 the first peak is at 75,000; the shift of 60,000 moves it to 15,000
            // on chr2, so the two tracks can be told apart. The fourth character of the name
            // selects the shift.
            const double phase = std::fmod(p + (chrom[3] == '2' ? 60000.0 : 0.0), 150000.0) - 75000.0;
            starts.push_back(p);
            // A bell curve with a standard deviation of 9 kb: 4.6 at the peak, and back to about
            // 0.45 at 27 kb from it.
            values.push_back(float(0.4 + 4.2 * std::exp(-phase * phase / (2 * 9000.0 * 9000.0))));
        }
        // One call per chromosome, in the order of the header and with ascending starts, as the
        // format requires. Each value covers 1,000 bases, the step of p, so the spans touch
        // without overlapping.
        bwAddIntervalSpans(bw, chrom, starts.data(), 1000, values.data(), uint32_t(starts.size()));
    }
    // Closing completes the file by writing its index and zoom levels, so the track cannot be read
    // before this.
    bwClose(bw);
}

// The members are filled by position in main, so their order matters. Breakpoints are decimal text
// that draw parses with std::stoll, which throws if no number can be read.
struct Case {
    std::string name;
    std::string file;
    std::pair<std::string, std::string> chrom;
    std::pair<std::string, std::string> bps;
    std::pair<std::string, std::string> strands;
    std::vector<std::string> genes;
    std::vector<Loop> loops;
};

void export_figure(const plot::Figure& figure, const QString& stem) {
    for (const char* extension : {".png", ".pdf", ".svg"}) {
        const QString path = figure.save(stem + extension);
        std::cout << path.toStdString() << "\n";
    }
}

// Draws one case in one view. The model and the canvas are new for each call, so no genes, loops
// or skipped items carry over from the previous drawing. Annotations are added before plot so that
// they are in the model when the figures are made.
void draw(const Case& c, bool triangle, const std::string& track, const QString& out) {
    SvrModel model;
    model.init_data();
    for (const std::string& gene : c.genes) model.add_gene_name(gene);
    model.add_track(track);
    for (const Loop& loop : c.loops)
        model.add_loop(loop.get_x(), loop.get_y(), loop.get_chr1(), loop.get_chr2(), loop.get_res());
    SvrCanvas canvas;
    const SvQuery query{{c.chrom.first, c.chrom.second},
                        {std::stoll(c.bps.first), std::stoll(c.bps.second)},
                        {c.strands.first, c.strands.second},
                        500000};
    canvas.plot(model, {library::OpenedFile(c.file).at("10000"), query, {}, {1000, triangle}});
    // Works on the model that plot has just filled, and get_counts() is read only at this point,
    // so the two calls cannot change places.
    canvas.reconstruct(model, 0, int(model.get_counts() / 2), 1000, 1.5);
    // The view and the map are both part of the name, so the outputs do not overwrite each other:
    // translocation_square_reference.png, translocation_triangle_reference.png.
    const QString stem = out + "/" + QString::fromStdString(c.name) + (triangle ? "_triangle" : "_square");
    export_figure(*model.get_figure1(), stem + "_reference");
    export_figure(*model.get_figure2(), stem + "_reconstructed");
    // Goes to the error stream, which leaves standard output with the paths of the written files
    // alone.
    for (const Omission& skipped : canvas.skipped()) std::cerr << "left out: " << skipped.sentence << "\n";
}

}  // namespace

int main(int argc, char** argv) {
    // Lets the tool run without a display. It must be set before QApplication is constructed,
    // which is when Qt loads its platform plugin; a value already in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 4) {
        std::cerr << "usage: reconstruction_figures OUT_DIR TRANSLOCATION.cool INVERSION.cool\n";
        return 2;
    }
    const std::string translocation = argv[2];
    const std::string inversion = argv[3];
    try {
        // The folder is deleted when home goes out of scope, so all drawing that reads the
        // database or the track has to stay inside this block.
        QTemporaryDir home;
        const std::string gtf = home.filePath("demo.gtf").toStdString();
        write_gtf(gtf);
        // write_gtf has closed its stream on return, so the file is complete when it is read back
        // here.
        annotation::write_gene_database(annotation::read_gtf(gtf), 97, "human",
                                        home.filePath(library::GENE_DATABASE_NAME).toStdString());
        // Takes the home folder itself, while the database was written to its GENE_DATABASE_NAME
        // subfolder.
        annotation::GeneDatabase::set_home(home.path().toStdString());
        const std::string track = home.filePath("demo.bw").toStdString();
        write_track(track);
        // The list is shared by the whole program and holds the genes of both cases; draw gives
        // the model only those of its own case.
        for (const DemoGene& gene : kGenes) library::GENE_LIST.push_back(gene.name);

        const QString out = QString::fromLocal8Bit(argv[1]);
        QDir().mkpath(out);
        // The breakpoints fall between exons, so genes are cut but no exon is. FUSA1 is cut at
        // 1,000,000, between exons ending at 979,000 and starting at 1,012,001; INVE1 is cut at
        // 800,000, between 792,000 and 822,001.
        const std::vector<Case> cases{
            {"translocation", translocation, {"chr1", "chr2"}, {"1000000", "1200000"}, {"+", "-"},
             {"FUSA1", "FUSB2", "KEEPC", "KEEPD"},
             {Loop(900000, 1300000, "chr1", "chr2", 10000), Loop(600000, 800000, "chr1", "chr1", 10000),
              Loop(1400000, 1600000, "chr2", "chr2", 10000)}},
            {"inversion", inversion, {"chr1", "chr1"}, {"800000", "1400000"}, {"+", "+"},
             {"INVE1", "INVF2", "KEEPG"},
             {Loop(600000, 1200000, "chr1", "chr1", 10000), Loop(1000000, 1300000, "chr1", "chr1", 10000)}},
        };
        // Two cases in two views, with two figures in three formats each, give 24 files.
        for (const Case& c : cases)
            for (const bool triangle : {false, true}) draw(c, triangle, track, out);
    } catch (const std::exception& error) {
        std::cerr << "reconstruction_figures: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
