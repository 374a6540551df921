/*
 * Checks the JSON reader that the golden tables depend on, since a number or string misread there
 * would turn up as a false numeric failure. One document covers nesting, exact doubles and the
 * spellings of non-finite numbers; a list of broken texts must each throw.
 */
#include "support/json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

namespace {

TEST(TestJson, ReadsNestedValuesAndExactNumbers) {
    const auto doc = test_json::parse(
        R"({"a": [1, -2.5e-3, 0.1, 3.8499999999999996, 150000000], "b": {"s": "x\"\\\n\u00e9", "t": true},
            "n": null, "nan": "NaN", "inf": "-Infinity", "bare": NaN, "e": [], "o": {}})");
    const std::vector<double> a = doc["a"].numbers();
    EXPECT_EQ(a, (std::vector<double>{1, -2.5e-3, 0.1, 3.8499999999999996, 150000000}));
    EXPECT_EQ(doc["b"]["s"].string(), "x\"\\\n\xc3\xa9");
    EXPECT_TRUE(doc["b"]["t"].boolean());
    // A null read as a number gives NaN instead of throwing, unlike the string further down.
    EXPECT_TRUE(std::isnan(doc["n"].number()));
    EXPECT_TRUE(std::isnan(doc["nan"].number()));
    EXPECT_TRUE(std::isnan(doc["bare"].number()));
    EXPECT_EQ(doc["inf"].number(), -INFINITY);
    EXPECT_EQ(doc["e"].size(), 0u);
    EXPECT_EQ(doc["o"].size(), 0u);
    EXPECT_FALSE(doc.contains("missing"));
    EXPECT_THROW(doc["missing"], std::runtime_error);
    EXPECT_THROW(doc["b"]["s"].number(), std::runtime_error);
}

TEST(TestJson, RefusesMalformedText) {
    for (const char* text : {"", "[1, 2", "{\"a\" 1}", "[1,]", "\"open", "[1] 2", "{1: 2}", "[\"\\q\"]"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(test_json::parse(text), std::runtime_error);
    }
}

}  // namespace
