#pragma once
// What Debian's python3-cooler reads from the fixtures (tests/data/cooler/golden.json, written by
// make_golden.py beside them), the fixtures opened once, and the comparisons the reader is held to.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>

#include "platform/cooler/cooler.h"
#include "support/json.h"

namespace cooler_golden {

inline std::string fixture(const std::string& name) { return CORVEX_TEST_DATA_DIR "/cooler/" + name; }

inline const test_json::Value& document() {
    static const test_json::Value doc = test_json::parse_file(fixture("golden.json"));
    return doc;
}

inline const test_json::Value& file(const std::string& key) { return document()["files"][key]; }

inline std::string address(const std::string& key) { return fixture(file(key)["address"].string()); }

// The fixture opened once for all tests, as a caller keeps an opened file between fetches.
inline const cooler::Cooler& open(const std::string& key) {
    static std::map<std::string, std::unique_ptr<cooler::Cooler>> opened;
    auto& clr = opened[key];
    if (!clr) clr = std::make_unique<cooler::Cooler>(address(key));
    return *clr;
}

// Raw counts must be equal; balanced values equal within 1e-12 relative; null stands for NaN.
inline testing::AssertionResult same_value(const test_json::Value& expected, double actual, bool exact) {
    const double e = expected.number();
    if (std::isnan(e) || std::isnan(actual)) {
        if (std::isnan(e) && std::isnan(actual)) return testing::AssertionSuccess();
        return testing::AssertionFailure() << "expected " << e << ", got " << actual;
    }
    if (e == actual || (!exact && std::abs(e - actual) <= 1e-12 * std::max(std::abs(e), std::abs(actual))))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "expected " << e << ", got " << actual;
}

}  // namespace cooler_golden
