#pragma once
// The simulated reassembled map of tests/data/loops (made by make_golden.py beside it) and the reference
// answers of NumPy, SciPy and scikit-learn for it.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/numeric/matrix.h"
#include "support/json.h"
#include "utilities/crestova_api.h"
#include "utilities/library/sv_assembly.h"

namespace loops_golden {

inline const test_json::Value& document() {
    static const test_json::Value doc = test_json::parse_file(CORVEX_TEST_DATA_DIR "/loops/golden.json");
    return doc;
}

inline int integer(const test_json::Value& v) { return static_cast<int>(v.number()); }

inline std::vector<int> integers(const test_json::Value& v) {
    std::vector<int> out;
    for (const double d : v.numbers()) out.push_back(static_cast<int>(d));
    return out;
}

// Counts times the scale, rebuilt symmetric from the stored upper triangle.
inline numeric::Matrix big() {
    const auto& map = document()["map"];
    const auto n = static_cast<Eigen::Index>(map["counts"].size());
    const double scale = map["scale"].number();
    numeric::Matrix m(n, n);
    for (Eigen::Index i = 0; i < n; ++i) {
        const std::vector<double> row = map["counts"][static_cast<std::size_t>(i)].numbers();
        for (Eigen::Index k = 0; k < static_cast<Eigen::Index>(row.size()); ++k)
            m(i, i + k) = m(i + k, i) = row[static_cast<std::size_t>(k)] * scale;
    }
    return m;
}

inline std::vector<library::GenomeBin> reverse() {
    std::vector<library::GenomeBin> out;
    for (const auto& bin : document()["map"]["reverse"].array())
        out.emplace_back(bin[0].string(), static_cast<std::int64_t>(bin[1].number()));
    return out;
}

inline std::vector<int> chains() { return integers(document()["map"]["chains"]); }

inline std::vector<crestova_api::Pixel> pixels(const test_json::Value& list) {
    std::vector<crestova_api::Pixel> out;
    for (const auto& p : list.array()) out.push_back({integer(p[0]), integer(p[1])});
    return out;
}

inline std::vector<crestova_api::ValuedPixel> valued_pixels(const test_json::Value& list) {
    std::vector<crestova_api::ValuedPixel> out;
    for (const auto& p : list.array()) out.push_back({{integer(p[0]), integer(p[1])}, p[2].number()});
    return out;
}

inline std::vector<crestova_api::Anchor> anchors(const test_json::Value& list) {
    std::vector<crestova_api::Anchor> out;
    for (const auto& a : list.array()) out.push_back({integer(a[0]), integer(a[1]), integer(a[2])});
    return out;
}

// The reference pools by the anchor steps alone, which may leave a call one pixel beside a stronger one;
// pooling drops those. The list without the dropped pixels.
inline std::vector<crestova_api::Pixel> without(std::vector<crestova_api::Pixel> pixels,
                                                const std::vector<crestova_api::Pixel>& dropped) {
    std::erase_if(pixels,
                  [&](crestova_api::Pixel p) { return std::ranges::find(dropped, p) != dropped.end(); });
    return pixels;
}

inline std::vector<crestova_api::LoopEntry> entries(const test_json::Value& list) {
    std::vector<crestova_api::LoopEntry> out;
    for (const auto& e : list.array()) {
        const auto n = [&](std::size_t i) { return static_cast<std::int64_t>(e[i].number()); };
        out.push_back({e[0].string(), n(1), n(2), e[3].string(), n(4), n(5), n(6), static_cast<int>(n(7))});
    }
    return out;
}

}  // namespace loops_golden
