// Times SvdCanvas::plot from an empty model to a saved PNG on the data of bench/discovery_reference.py and
// prints each time beside python3-cooler + matplotlib doing the same work. Wall-clock seconds, median of
// five runs; "cold" runs start with the whole-genome cache emptied.
// Goals: whole genome cold ≤ 0.3 s, ≥ 30× the per-block route, ≥ 5× the one-read route; from the cache
// ≤ 60 ms; the 1,000-bin region square and triangle ≤ 60 ms each, ≥ 10× matplotlib.
// Usage: discovery_bench DATA_DIR [CASE RUNS]   (run discovery_reference.py DATA_DIR first)
// With CASE ("cold", "cached", "chromosome", "square" or "triangle") only that case runs, RUNS times, for a
// profiler to record.
#include <QApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <vector>

#include "models/svd_model.h"
#include "utilities/library/heap_tuning.h"
#include "utilities/library/settings.h"
#include "utilities/svd_canvas.h"
#include "utilities/whole_genome_map.h"
#include "utilities/library/opened_file.h"

namespace {

double median_seconds(int runs, const std::function<void()>& work) {
    std::vector<double> times;
    for (int r = 0; r < runs; ++r) {
        const auto start = std::chrono::steady_clock::now();
        work();
        times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    // The middle of the sorted times: index 2 of five. An even count takes the upper of the two
    // middle values, so four runs also give index 2.
    return times[times.size() / 2];
}

struct Request {
    std::string file;
    std::string chrom;
    std::string res;
    // Start and end on the first axis, then start and end on the second; both axes use the same
    // chromosome.
    std::array<std::string, 4> loci;
    bool tri;
};

// One plot from an empty model, saved as PNG.
void plot_and_save(const Request& request, const QString& png) {
    // Model, canvas and file are made anew inside the timed call, so their construction and the
    // opening of the file count in each time.
    SvdModel model;
    model.set_genome("hg38");
    SvdCanvas canvas;
    library::OpenedFile file(request.file);
    const bool whole = request.chrom == "ALL";
    // For "ALL" the file names its own whole-genome resolution and the request's res is ignored.
    const SvdPlotRequest plot{file.at(whole ? file.whole_genome_res() : request.res),
                              library::Region::from_texts(request.chrom, request.loci[0], request.loci[1]),
                              library::Region::from_texts(request.chrom, request.loci[2], request.loci[3]),
                              {0, 0, -1},
                              {1000, request.tri}};
    // Stops the benchmark, since a plot that failed early would otherwise pass for a very fast
    // one.
    if (!canvas.plot(model, plot).drawn()) throw std::runtime_error("Plot failed.");
    model.get_figure1()->save(png);
}

void row(const char* name, double ours, double reference, const char* goal) {
    // Takes seconds and prints milliseconds: 0.25 against 7.5 shows as 250.0 ms, 7500.0 ms and
    // 30.0x.
    std::printf("%-34s %9.1f ms %11.1f ms %8.1fx   %s\n", name, ours * 1000, reference * 1000, reference / ours, goal);
}

}  // namespace

int main(int argc, char** argv) {
    library::keep_freed_memory_for_reuse();  // as the application does
    QApplication app(argc, argv);
    const std::string data = argc > 1 ? argv[1] : "bench-data";
    QFile file(QString::fromStdString(data + "/discovery_reference.json"));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "Run bench/discovery_reference.py %s first.\n", data.c_str());
        return 1;
    }
    const QJsonObject reference = QJsonDocument::fromJson(file.readAll()).object();
    // A key missing from the report reads as 0, so its row shows a reference of 0.0 ms and a ratio
    // of 0.0x.
    const auto ref = [&](const char* key) { return reference[key].toDouble(); };
    // The folder is removed when main returns. All cases write the same figure.png in it, each
    // over the last.
    QTemporaryDir folder;
    const QString png = folder.filePath("figure.png");

    const std::array<std::string, 4> all{"all", "all", "all", "all"};
    const Request genome{data + "/hg38_1mb.cool", "ALL", "1000000", all, false};
    const Request chromosome{data + "/hg38_chr1.cool", "chr1", "100000", all, false};
    // 100 Mb at 100 kb a bin makes the 1,000 bins a side named in the rows below.
    const std::array<std::string, 4> region{"0", "100000000", "0", "100000000"};
    const Request square{data + "/hg38_chr1.cool", "chr1", "100000", region, false};
    const Request triangle{data + "/hg38_chr1.cool", "chr1", "100000", region, true};

    // Both lists are emptied together because they share their keys: the loop at the end looks up
    // the counts of each heat map with at(), which throws if the entry is missing.
    const auto empty_cache = [] {
        library::WHOLE_GENOME_HEAT_MAP_LIST.clear();
        library::WHOLE_GENOME_COUNTS_LIST.clear();
    };
    // The functions hold references to main's locals, so they may only run while main does.
    const std::map<std::string, std::function<void()>> cases{
        {"cold",
         [&] {
             empty_cache();
             plot_and_save(genome, png);
         }},
        {"cached", [&] { plot_and_save(genome, png); }},
        {"chromosome", [&] { plot_and_save(chromosome, png); }},
        {"square", [&] { plot_and_save(square, png); }},
        {"triangle", [&] { plot_and_save(triangle, png); }},
    };
    // No cold case runs before a case picked here, so the first run of "cached" may still have to
    // build the map; give it several runs so that the median passes over that one.
    if (argc > 2) {
        const auto only = cases.find(argv[2]);
        if (only == cases.end()) {
            std::fprintf(stderr, "Unknown case \"%s\".\n", argv[2]);
            return 2;
        }
        const int runs = argc > 3 ? std::atoi(argv[3]) : 5;
        std::printf("%s: %.1f ms\n", argv[2], median_seconds(runs, only->second) * 1000);
        return 0;
    }
    // Cold has to be measured before cached: it empties the cache before each run, and its last
    // run leaves the whole-genome map for the cached case to find.
    const double cold = median_seconds(5, cases.at("cold"));
    const double cached = median_seconds(5, cases.at("cached"));
    const double chrom = median_seconds(5, cases.at("chromosome"));
    const double sq = median_seconds(5, cases.at("square"));
    const double tri = median_seconds(5, cases.at("triangle"));

    std::printf("%-34s %12s %14s %9s\n", "SvdCanvas::plot to PNG", "ours", "reference", "ratio");
    // The goals are only printed for the reader to compare; a missed one does not change the exit
    // status. The same cold time appears twice, against two routes of the reference.
    row("whole genome 3,102 bins, cold", cold, ref("whole_genome_per_block_s"), "per block: goal <= 300 ms, >= 30x");
    row("whole genome 3,102 bins, cold", cold, ref("whole_genome_one_read_s"), "one read: goal >= 5x");
    row("whole genome, from the cache", cached, ref("whole_genome_one_read_s"), "goal <= 60 ms");
    row("chromosome 2,490 bins", chrom, ref("chromosome_s"), "");
    row("region 1,000 bins, square", sq, ref("region_square_s"), "goal <= 60 ms, >= 10x");
    row("region 1,000 bins, triangle", tri, ref("region_triangle_s"), "goal <= 60 ms, >= 10x");

    for (const auto& [key, matrix] : library::WHOLE_GENOME_HEAT_MAP_LIST) {
        // Heat map and counts are added up at 8 bytes a cell. A 3,102 x 3,102 heat map alone has
        // 9,622,404 cells, or 77.0 MB, counted in millions of bytes.
        const double bytes = static_cast<double>(matrix.size()) * sizeof(double) +
                             static_cast<double>(library::WHOLE_GENOME_COUNTS_LIST.at(key).size()) * sizeof(double);
        std::printf("whole-genome cache entry %lld x %lld: %.1f MB\n", static_cast<long long>(matrix.rows()),
                    static_cast<long long>(matrix.cols()), bytes / 1e6);
    }
    return 0;
}
