// Times the Cooler reader on the workloads of bench/cooler_reference.py (run it first: it makes the data and
// records python3-cooler's times and checksums) and prints the ratios. The fresh-process workloads run this
// tool again once per process ("--once KEY BALANCE"), timed inside it from opening the file to holding the
// matrix, as the reference times itself.
// Usage: cooler_bench DATA_DIR
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/cooler/cooler.h"

namespace {

using Clock = std::chrono::steady_clock;

// The map builder's assembly: every chromosome block (i, i), then (i, j) and (j, i) for j > i.
numeric::Matrix whole_genome(const std::string& path, const std::string& balance) {
    const cooler::Cooler clr(path);
    const std::vector<std::string> names = clr.chromnames();
    // Running offsets, one more than there are names: sizes 3 and 2 give 0, 3, 5, so chromosome i
    // fills the rows and columns from edges[i] up to edges[i + 1].
    std::vector<Eigen::Index> edges{0};
    for (const auto& name : names) edges.push_back(edges.back() + clr.extent(name).size());
    numeric::Matrix matrix = numeric::Matrix::Zero(edges.back(), edges.back());
    // The fetched block must have exactly the shape of its slot, which holds because both come
    // from the same chromosome extents.
    const auto place = [&](std::size_t i, std::size_t j) {
        matrix.block(edges[i], edges[j], edges[i + 1] - edges[i], edges[j + 1] - edges[j]) =
            clr.fetch(names[i], names[j], balance);
    };
    for (std::size_t i = 0; i < names.size(); ++i) {
        place(i, i);
        for (std::size_t j = i + 1; j < names.size(); ++j) {
            place(i, j);
            // The mirrored block is fetched again, not transposed from (i, j), so n chromosomes
            // cost n * n fetches: 24 would take 576.
            place(j, i);
        }
    }
    return matrix;
}

numeric::Matrix intra(const std::string& path, const std::string& balance) {
    // The file is opened inside the call, so the time measured around it includes opening.
    return cooler::Cooler(path).fetch("chr1", "chr1", balance);
}

std::function<numeric::Matrix(const std::string&, const std::string&)> block(std::string region1,
                                                                             std::string region2) {
    // The regions are captured by value because the parameters are gone by the time the returned
    // function runs.
    return [=](const std::string& path, const std::string& balance) {
        return cooler::Cooler(path).fetch(region1, region2, balance);
    };
}

// The whole-genome map read in one pass over the pixels, which the reader orders itself.
numeric::Matrix whole_genome_one_pass(const std::string& path, const std::string& balance) {
    const cooler::Cooler clr(path);
    return clr.fetch_regions(clr.chromnames(), balance);
}

struct FreshWorkload {
    std::string reference;  // the key of the reference's FRESH table doing the same work
    std::string file;
    std::function<numeric::Matrix(const std::string&, const std::string&)> work;
    // The least speed-up over the reference that passes. With 0 any finite speed-up will do, and
    // only the checksum can fail the workload.
    double goal;
};

const std::map<std::string, FreshWorkload>& fresh_workloads() {
    // Built once, on the first call, and kept until exit, so references into it stay valid. The
    // keys are also the words passed after --once, and main prints the rows in key order, not in
    // the order written here.
    static const std::map<std::string, FreshWorkload> workloads{
        {"fresh_region_500kb",
         {"fresh_region_500kb", "genome_500kb.cool",
          block("chr2:10,000,000-40,000,000", "chr2:10,000,000-40,000,000"), 2}},
        {"fresh_chr1_chr2_500kb", {"fresh_chr1_chr2_500kb", "genome_500kb.cool", block("chr1", "chr2"), 2}},
        {"fresh_chr1_500kb", {"fresh_chr1_500kb", "genome_500kb.cool", block("chr1", "chr1"), 2}},
        // The whole-genome map in one pass beside Python's fastest route to it, one read of the whole file.
        {"fresh_whole_genome_square",
         {"fresh_whole_genome_square_one_read", "genome_1mb_square.cool", whole_genome_one_pass, 1.5}},
        {"fresh_whole_genome_1mb",
         {"fresh_whole_genome_1mb_one_read", "genome_1mb.cool", whole_genome_one_pass, 1.5}},
        {"fresh_whole_genome_gm12878",
         {"fresh_whole_genome_gm12878_one_read", "gm12878_2000kb.cool", whole_genome_one_pass, 1.5}},
        {"fresh_whole_genome_square_blocks",
         {"fresh_whole_genome_square", "genome_1mb_square.cool", whole_genome, 0}},
    };
    return workloads;
}

double best_of(int runs, const std::function<numeric::Matrix()>& work, numeric::Matrix& result) {
    // Starting from infinity lets the first run set the best. The minimum is kept because
    // disturbance from other work on the machine only adds time.
    double best = std::numeric_limits<double>::infinity();
    for (int run = 0; run < runs; ++run) {
        const auto start = Clock::now();
        // Each run overwrites the result, so the caller gets the matrix of the last run, not of
        // the fastest.
        result = work();
        best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
    }
    return best;
}

// nansum, nansum weighted by row + 1, NaN count: as cooler_reference.py takes them.
std::vector<double> checksum(const numeric::Matrix& m) {
    // The row weight catches rows in the wrong order, which the plain sum misses: a column 1, 2
    // gives 1 * 1 + 2 * 2 = 5, but 2, 1 gives 4, while both sum to 3.
    long double s0 = 0, s1 = 0;
    double nan = 0;
    for (Eigen::Index r = 0; r < m.rows(); ++r)
        for (Eigen::Index c = 0; c < m.cols(); ++c) {
            // A single NaN would turn both sums into NaN, so these cells are counted apart.
            if (std::isnan(m(r, c))) {
                ++nan;
                continue;
            }
            s0 += m(r, c);
            s1 += m(r, c) * static_cast<long double>(r + 1);
        }
    return {static_cast<double>(s0), static_cast<double>(s1), nan};
}

// The reference's seconds and checksum of one workload, read from its small JSON report.
struct Reference {
    // Stays NaN when the report lacks the key. The speed-up is then NaN too, and no comparison
    // with a goal holds, so the workload fails.
    double seconds = std::numeric_limits<double>::quiet_NaN();
    std::vector<double> checksum;
};

Reference reference(const std::string& report, const std::string& key) {
    Reference ref;
    // A plain text search, not a JSON parser: it takes the first "seconds" and "checksum" after
    // the key, so both must stand inside that key's entry. The quotes keep a key from matching
    // part of a longer one.
    const auto at = report.find("\"" + key + "\"");
    if (at == std::string::npos) return ref;
    std::istringstream seconds(report.substr(report.find(':', report.find("\"seconds\"", at)) + 1));
    seconds >> ref.seconds;
    std::string list = report.substr(report.find('[', report.find("\"checksum\"", at)) + 1);
    list = list.substr(0, list.find(']'));
    // Extraction splits on white space, so "1.5, 2, 0" has to lose its commas before it can be
    // read as three numbers.
    std::replace(list.begin(), list.end(), ',', ' ');
    std::istringstream values(list);
    for (double v; values >> v;) ref.checksum.push_back(v);
    return ref;
}

bool same_checksum(const std::vector<double>& ours, const std::vector<double>& theirs) {
    if (ours.size() != theirs.size()) return false;
    for (std::size_t k = 0; k < ours.size(); ++k)
        if (std::abs(ours[k] - theirs[k]) > 1e-9 * std::max(1.0, std::abs(theirs[k]))) return false;
    return true;
}

// One fresh workload in this process: prints its seconds and checksum on one line.
int run_once(const std::string& data, const std::string& key, const std::string& balance) {
    const FreshWorkload& w = fresh_workloads().at(key);
    const auto start = Clock::now();
    // "raw" stands for no balancing because an empty word would vanish from the unquoted command
    // line that run_fresh builds.
    const numeric::Matrix result = w.work(data + "/" + w.file, balance == "raw" ? "" : balance);
    // The clock stops before the checksum, so neither that nor the start of the process counts.
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const std::vector<double> sums = checksum(result);
    // run_fresh reads these four numbers back in this order; 17 significant digits carry a double
    // through text unchanged.
    std::printf("%.9f %.17g %.17g %.17g\n", seconds, sums[0], sums[1], sums[2]);
    return 0;
}

// The median seconds of seven fresh processes and the checksum of the first.
std::pair<double, std::vector<double>> run_fresh(const std::string& self, const std::string& data,
                                                 const std::string& key, const std::string& balance) {
    std::vector<double> times;
    std::vector<double> sums;
    for (int run = 0; run < 7; ++run) {
        // The quotes keep paths with spaces as one word each.
        const std::string command = "'" + self + "' '" + data + "' --once " + key + " " + balance;
        FILE* out = popen(command.c_str(), "r");
        if (!out) break;
        double seconds = 0;
        std::vector<double> values(3);
        // A child that died or printed something else yields fewer than four numbers and is left
        // out of the median.
        if (std::fscanf(out, "%lf %lf %lf %lf", &seconds, &values[0], &values[1], &values[2]) == 4) {
            times.push_back(seconds);
            if (sums.empty()) sums = values;
        }
        pclose(out);
    }
    // With no usable run, the NaN makes the goal fail in main.
    if (times.empty()) return {std::numeric_limits<double>::quiet_NaN(), {}};
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], sums};
}

}  // namespace

int main(int argc, char** argv) {
    const std::string data = argc > 1 ? argv[1] : "bench-data";
    // Handled before the report is opened: a child process only measures and prints one line,
    // while its parent does the comparing.
    if (argc > 4 && std::string(argv[2]) == "--once") return run_once(data, argv[3], argv[4]);
    std::ifstream in(data + "/cooler_reference.json");
    if (!in) {
        std::fprintf(stderr, "Run bench/cooler_reference.py %s first.\n", data.c_str());
        return 1;
    }
    std::stringstream report;
    report << in.rdbuf();

    struct Workload {
        const char* name;
        std::function<numeric::Matrix(const std::string&, const std::string&)> work;
        std::string file;
        double goal;
    };
    const Workload workloads[] = {{"whole_genome", whole_genome, data + "/genome_1mb.cool", 30},
                                  {"chr1_100kb", intra, data + "/chr1_100kb.cool", 10}};
    bool all_met = true;
    std::printf("%-36s %12s %12s %9s %6s  %s\n", "workload", "python (s)", "ours (s)", "speed-up", "goal",
                "same result");
    for (const Workload& w : workloads) {
        double raw_seconds = 0;
        // Raw must come first, because the balanced pass divides its time by raw_seconds.
        for (const std::string balance : {"", "weight"}) {
            const std::string key = std::string(w.name) + (balance.empty() ? "_raw" : "_balanced");
            numeric::Matrix result;
            const double seconds = best_of(
                5, [&] { return w.work(w.file, balance); }, result);
            const Reference ref = reference(report.str(), key);
            const bool same = same_checksum(checksum(result), ref.checksum);
            const double speed_up = ref.seconds / seconds;
            all_met = all_met && same && speed_up >= w.goal;
            std::printf("%-36s %12.4f %12.4f %8.1fx %5.1fx  %s\n", key.c_str(), ref.seconds, seconds,
                        speed_up, w.goal, same ? "yes" : "NO");
            if (balance.empty()) {
                raw_seconds = seconds;
            } else {
                const double cost = seconds / raw_seconds;
                all_met = all_met && cost <= 1.3;
                std::printf("%-36s balanced / raw = %.2f (goal <= 1.30)\n", w.name, cost);
            }
        }
    }
    std::printf("fresh processes (median of 7):\n");
    for (const auto& [name, w] : fresh_workloads()) {
        for (const std::string balance : {"raw", "weight"}) {
            const std::string key = name + (balance == "raw" ? "_raw" : "_balanced");
            const auto [seconds, sums] = run_fresh(argv[0], data, name, balance);
            // Looked up under the workload's reference key, which may differ from its own name:
            // fresh_whole_genome_1mb is held against fresh_whole_genome_1mb_one_read.
            const Reference ref =
                reference(report.str(), w.reference + (balance == "raw" ? "_raw" : "_balanced"));
            const bool same = same_checksum(sums, ref.checksum);
            const double speed_up = ref.seconds / seconds;
            all_met = all_met && same && speed_up >= w.goal;
            std::printf("%-36s %12.4f %12.4f %8.1fx %5.1fx  %s\n", key.c_str(), ref.seconds, seconds,
                        speed_up, w.goal, same ? "yes" : "NO");
        }
    }
    std::printf(all_met ? "All goals met.\n" : "Some goals NOT met.\n");
    // The exit status lets a script tell a missed goal or a wrong result from success.
    return all_met ? 0 : 1;
}
