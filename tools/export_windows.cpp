// Exports the inputs the trained models see, made by the engines' own code, so that training data cannot
// drift from what the application scores:
//
//   export_windows sv COOL CHR1 CHR2 BALANCE PAIRS OUT
//     PAIRS holds one window centre "i j" (chromosome bins) per line. OUT gets, for each pair in order, the
//     441 float32 network inputs of the SV caller, or 441 NaN when the caller would not score that pair
//     (window outside the chromosome, too few stored pixels, no positive sum, flat after smoothing).
//     BALANCE is the weight column ("weight", "sweight") or "" for raw counts.
//
//   export_windows loops MATRIX N W UPPER FC_CUTOFF OUT
//     MATRIX holds N × N float64 values row after row (a reassembled map). OUT gets, for each candidate of
//     the loop caller that keeps a window of half-width W, int32 x, int32 y and its (2W + 1)² float32
//     features.
//
//   export_windows assembly COOL C1 P1 S1 C2 P2 S2 EXT BALANCE FACTOR OUT
//     the map Reconstruction mode rebuilds for the junction (SvAssembly with the extension EXT, the balance
//     column BALANCE and the interaction factor FACTOR between the two blocks): OUT gets its N × N float64
//     values row after row, OUT.rows one line per row: reference chromosome, bin start, block (0 or 1).
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "utilities/corvex_api.h"
#include "utilities/crestova_api.h"
#include "utilities/library/sv_assembly.h"

namespace {

template <typename T>
void write(std::ofstream& out, const T* values, std::size_t n) {
    out.write(reinterpret_cast<const char*>(values), static_cast<std::streamsize>(n * sizeof(T)));
}

int export_sv(const std::string& path, const std::string& chr1, const std::string& chr2,
              const std::string& balance, const std::string& pairs_path, const std::string& out_path) {
    using namespace corvex_api;
    const cooler::Cooler clr(path);
    std::vector<std::pair<std::int64_t, std::int64_t>> pairs;
    std::ifstream pairs_file(pairs_path);
    for (std::int64_t i = 0, j = 0; pairs_file >> i >> j;) pairs.emplace_back(i, j);

    std::vector<double> expected;
    if (chr1 == chr2) expected = calculate_distance_average(clr, chr1, balance);
    const BinSpan all1{0, clr.extent(chr1).size()}, all2{0, clr.extent(chr2).size()};
    const ContactBand band = fetch_band(clr, chr1, all1, chr2, all2, balance);

    numeric::Matrix windows(static_cast<Eigen::Index>(pairs.size()), kWindowValues);
    std::vector<std::size_t> pair_of_window;
    for (std::size_t k = 0; k < pairs.size(); ++k) {
        const auto [i, j] = pairs[k];
        const SubMatrices sub =
            extract_sub_matrices(band, {i, i + 1}, {j, j + 1}, expected.empty() ? nullptr : &expected);
        if (sub.bins.empty()) continue;
        windows.row(static_cast<Eigen::Index>(pair_of_window.size())) = sub.windows.row(0);
        pair_of_window.push_back(k);
    }
    windows.conservativeResize(static_cast<Eigen::Index>(pair_of_window.size()), kWindowValues);
    const Tensors tensors = arr_to_tensor(windows);

    nn::FloatMatrix out = nn::FloatMatrix::Constant(static_cast<Eigen::Index>(pairs.size()), kWindowValues,
                                                    std::numeric_limits<float>::quiet_NaN());
    for (std::size_t r = 0; r < tensors.windows.size(); ++r) {
        out.row(static_cast<Eigen::Index>(pair_of_window[tensors.windows[r]])) =
            tensors.values.row(static_cast<Eigen::Index>(r));
    }
    std::ofstream file(out_path, std::ios::binary);
    write(file, out.data(), static_cast<std::size_t>(out.size()));
    std::cout << tensors.windows.size() << " of " << pairs.size() << " windows scored\n";
    return file ? 0 : 1;
}

int export_loops(const std::string& matrix_path, int n, int w, int upper, double fc_cutoff,
                 const std::string& out_path) {
    numeric::Matrix big(n, n);
    std::ifstream in(matrix_path, std::ios::binary);
    in.read(reinterpret_cast<char*>(big.data()), static_cast<std::streamsize>(big.size() * sizeof(double)));
    if (!in) {
        std::cerr << "Cannot read " << n << " x " << n << " values from " << matrix_path << "\n";
        return 1;
    }
    const auto expected = crestova_api::calculate_distance_average(big);
    std::ofstream file(out_path, std::ios::binary);
    if (!expected) {
        std::cout << "0 windows (matrix too sparse)\n";
        return file ? 0 : 1;
    }
    const auto candidates = crestova_api::get_candidates(big, *expected, upper, fc_cutoff);
    const auto windows = crestova_api::get_window(big, *expected, candidates, w);
    const Eigen::Matrix<float, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor> features =
        windows.features.cast<float>();
    for (std::size_t k = 0; k < windows.candidates.size(); ++k) {
        const std::int32_t xy[2] = {windows.candidates[k].x, windows.candidates[k].y};
        write(file, xy, 2);
        write(file, features.row(static_cast<Eigen::Index>(k)).data(),
              static_cast<std::size_t>(features.cols()));
    }
    std::cout << windows.candidates.size() << " windows of " << candidates.x.size() << " candidates\n";
    return file ? 0 : 1;
}

int export_assembly(const std::vector<std::string>& a) {
    const auto clr = std::make_shared<const cooler::Cooler>(a[1]);
    const auto length = [&](const std::string& chrom) {
        const auto names = clr->chromnames();
        for (std::size_t k = 0; k < names.size(); ++k)
            if (names[k] == chrom) return clr->chromsizes()[k];
        throw std::runtime_error("No chromosome " + chrom + " in " + a[1]);
    };
    library::SvAssembly assembly(clr, a[2], a[5], a[4], a[7], std::stoll(a[3]), std::stoll(a[6]),
                                 length(a[2]), length(a[5]), a[9], std::stoll(a[8]), clr->binsize());
    assembly.reorganize_matrix({1.0, std::stod(a[10]), 1.0});
    const numeric::Matrix& big = *assembly.big();
    const Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor> rows_first = big;
    std::ofstream file(a[11], std::ios::binary);
    write(file, rows_first.data(), static_cast<std::size_t>(rows_first.size()));
    std::ofstream rows(a[11] + ".rows");
    for (std::size_t r = 0; r < assembly.reverse().size(); ++r) {
        rows << assembly.reverse()[r].first << " " << assembly.reverse()[r].second << " "
             << assembly.chains()[r] << "\n";
    }
    std::cout << big.rows() << " rows, junction at row " << assembly.fusion_point() << "\n";
    return file && rows ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    try {
        if (args.size() == 7 && args[0] == "sv")
            return export_sv(args[1], args[2], args[3], args[4], args[5], args[6]);
        if (args.size() == 12 && args[0] == "assembly") return export_assembly(args);
        if (args.size() == 7 && args[0] == "loops") {
            return export_loops(args[1], std::stoi(args[2]), std::stoi(args[3]), std::stoi(args[4]),
                                std::stod(args[5]), args[6]);
        }
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    std::cerr << "usage: export_windows sv COOL CHR1 CHR2 BALANCE PAIRS OUT\n"
                 "       export_windows loops MATRIX N W UPPER FC_CUTOFF OUT\n"
                 "       export_windows assembly COOL C1 P1 S1 C2 P2 S2 EXT BALANCE FACTOR OUT\n";
    return 2;
}
