// Times the Cooler reader on the workloads of bench/cooler_reference.py (run it first: it makes the data and
// records python3-cooler's times and checksums) and prints the ratios.
// Usage: cooler_bench DATA_DIR
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <limits>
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
    std::vector<Eigen::Index> edges{0};
    for (const auto& name : names) edges.push_back(edges.back() + clr.extent(name).size());
    numeric::Matrix matrix = numeric::Matrix::Zero(edges.back(), edges.back());
    const auto place = [&](std::size_t i, std::size_t j) {
        matrix.block(edges[i], edges[j], edges[i + 1] - edges[i], edges[j + 1] - edges[j]) =
            clr.fetch(names[i], names[j], balance);
    };
    for (std::size_t i = 0; i < names.size(); ++i) {
        place(i, i);
        for (std::size_t j = i + 1; j < names.size(); ++j) {
            place(i, j);
            place(j, i);
        }
    }
    return matrix;
}

numeric::Matrix intra(const std::string& path, const std::string& balance) {
    return cooler::Cooler(path).fetch("chr1", "chr1", balance);
}

double best_of(int runs, const std::function<numeric::Matrix()>& work, numeric::Matrix& result) {
    double best = std::numeric_limits<double>::infinity();
    for (int run = 0; run < runs; ++run) {
        const auto start = Clock::now();
        result = work();
        best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
    }
    return best;
}

// nansum, nansum weighted by row + 1, NaN count: as cooler_reference.py takes them.
std::vector<double> checksum(const numeric::Matrix& m) {
    long double s0 = 0, s1 = 0;
    double nan = 0;
    for (Eigen::Index r = 0; r < m.rows(); ++r)
        for (Eigen::Index c = 0; c < m.cols(); ++c) {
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
    double seconds = std::numeric_limits<double>::quiet_NaN();
    std::vector<double> checksum;
};

Reference reference(const std::string& report, const std::string& key) {
    Reference ref;
    const auto at = report.find("\"" + key + "\"");
    if (at == std::string::npos) return ref;
    std::istringstream seconds(report.substr(report.find(':', report.find("\"seconds\"", at)) + 1));
    seconds >> ref.seconds;
    std::string list = report.substr(report.find('[', report.find("\"checksum\"", at)) + 1);
    list = list.substr(0, list.find(']'));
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

}  // namespace

int main(int argc, char** argv) {
    const std::string data = argc > 1 ? argv[1] : "bench-data";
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
    std::printf("%-24s %12s %12s %9s %6s  %s\n", "workload", "python (s)", "ours (s)", "speed-up", "goal",
                "same result");
    for (const Workload& w : workloads) {
        double raw_seconds = 0;
        for (const std::string balance : {"", "weight"}) {
            const std::string key = std::string(w.name) + (balance.empty() ? "_raw" : "_balanced");
            numeric::Matrix result;
            const double seconds = best_of(5, [&] { return w.work(w.file, balance); }, result);
            const Reference ref = reference(report.str(), key);
            const bool same = same_checksum(checksum(result), ref.checksum);
            const double speed_up = ref.seconds / seconds;
            all_met = all_met && same && speed_up >= w.goal;
            std::printf("%-24s %12.4f %12.4f %8.1fx %5.0fx  %s\n", key.c_str(), ref.seconds, seconds, speed_up,
                        w.goal, same ? "yes" : "NO");
            if (balance.empty()) {
                raw_seconds = seconds;
            } else {
                const double cost = seconds / raw_seconds;
                all_met = all_met && cost <= 1.3;
                std::printf("%-24s balanced / raw = %.2f (goal <= 1.30)\n", w.name, cost);
            }
        }
    }
    std::printf(all_met ? "All goals met.\n" : "Some goals NOT met.\n");
    return all_met ? 0 : 1;
}
