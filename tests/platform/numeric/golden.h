#pragma once
// The reference answers of NumPy, SciPy and scikit-learn (tests/data/numeric/golden.json, written by
// make_golden.py beside it) and the comparison of reals they are held to.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/numeric/matrix.h"
#include "support/json.h"

namespace golden {

inline const test_json::Value& document() {
    static const test_json::Value doc = test_json::parse_file(CORVEX_TEST_DATA_DIR "/numeric/golden.json");
    return doc;
}

// The cases of one facility; a missing or empty table fails loudly rather than passing vacuously.
inline const test_json::Value::Array& cases(std::string_view facility) {
    const auto& table = document()[facility].array();
    if (table.empty()) throw std::runtime_error("The golden table " + std::string(facility) + " is empty.");
    return table;
}

inline bool expects_error(const test_json::Value& c) { return c.contains("error"); }

inline std::vector<std::size_t> indices(const test_json::Value& v) {
    std::vector<std::size_t> out;
    for (const double d : v.numbers()) out.push_back(static_cast<std::size_t>(d));
    return out;
}

inline numeric::Matrix matrix(const test_json::Value& rows) {
    const auto& r = rows.array();
    numeric::Matrix m(static_cast<Eigen::Index>(r.size()),
                      r.empty() ? 0 : static_cast<Eigen::Index>(r[0].size()));
    for (Eigen::Index i = 0; i < m.rows(); ++i) {
        const std::vector<double> row = r[static_cast<std::size_t>(i)].numbers();
        for (Eigen::Index j = 0; j < m.cols(); ++j) m(i, j) = row[static_cast<std::size_t>(j)];
    }
    return m;
}

// Equal within 1e-12 relative; NaN matches NaN and infinities match themselves.
inline testing::AssertionResult same_real(double expected, double actual) {
    if (std::isnan(expected) && std::isnan(actual)) return testing::AssertionSuccess();
    if (expected == actual) return testing::AssertionSuccess();
    if (std::abs(expected - actual) <= 1e-12 * std::max(std::abs(expected), std::abs(actual)))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "expected " << expected << ", got " << actual;
}

inline void expect_same_reals(const std::vector<double>& expected, const std::vector<double>& actual) {
    ASSERT_EQ(expected.size(), actual.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_TRUE(same_real(expected[i], actual[i])) << "at " << i;
}

}  // namespace golden
