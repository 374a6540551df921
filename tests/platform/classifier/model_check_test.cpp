/*
 * Checks that a damaged or unsupported model is refused with an exact message that says what is
 * wrong and where. Damaged fixture files go through Classifier::load, which shows that the
 * structure check is part of loading; short texts go straight to check_model_structure. An
 * undamaged model must still load and predict, so that the check does not refuse too much.
 */
#include "platform/classifier/model_check.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/classifier/classifier.h"
#include "platform/classifier/error.h"

namespace {

std::string fixture(const std::string& name) { return std::string(CORVEX_TEST_DATA_DIR) + "/classifier/" + name; }

// Damaged models made by tests/data/classifier/make_hostile_models.py; each would crash or hang XGBoost.
TEST(ModelCheck, RefusesDamagedModelsBeforeXGBoostReadsThem) {
    // Features count from 0, so with 2 features a split may use 0 or 1 and feature 5 is out of
    // range. Each text here is the end of the message; the path is put in front of it below.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"cycle.json", "has node 1 of tree 0 pointing back to a node already in the tree (a cycle)."},
        {"child_out_of_range.json", "has node 0 of tree 0 pointing to a child outside the tree."},
        {"split_out_of_range.json", "has node 0 of tree 0 splitting on feature 5 of 2."},
        {"short_node_array.json", "has tree 0 with 2 entries in \"left_children\" instead of 3."},
        {"no_features.json", "declares no features (num_feature 0)."},
        {"tree_count.json", "declares 3 trees but holds 2."},
        {"deep.json", "is not valid JSON (nesting deeper than 64 levels at byte 75)."},
        {"duplicate_key.json", "is not valid JSON (the key \"learner\" twice in one object at byte 1499)."},
    };
    for (const auto& [name, problem] : cases) {
        SCOPED_TRACE(name);
        const std::string path = fixture(name);
        try {
            classifier::Classifier::load(path);
            ADD_FAILURE() << "loaded";
        } catch (const classifier::Error& e) {
            EXPECT_EQ(std::string(e.what()), "The classifier file " + path + " " + problem);
        }
    }
}

TEST(ModelCheck, AcceptsTheModelTheDamagedOnesStartFrom) {
    const auto model = classifier::Classifier::load(fixture("valid.json"));
    EXPECT_EQ(model->num_features(), 2);
    numeric::Matrix rows(2, 2);
    rows << 0.2, 0.9, 0.8, 0.1;
    EXPECT_EQ(model->predict_positive(rows).size(), 2u);
}

TEST(ModelCheck, RefusesOtherBoostersAndMalformedText) {
    // Byte positions count from 0: in "[1, 2" the five characters take 0 to 4, so the early end is
    // at 5, and in "[1.]" the digit missing after the point is noticed at the bracket, byte 3. The
    // feature count is a JSON string, so "-3" is well-formed JSON and has to be refused when the
    // string is read as a count.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"({"learner": {"learner_model_param": {"num_feature": "2", "num_class": "0"},
             "gradient_booster": {"name": "gblinear"}}})",
         "uses the booster \"gblinear\"; only tree ensembles (gbtree, dart) are read."},
        {R"({"learner": {"learner_model_param": {"num_feature": "-3", "num_class": "0"}}})",
         "gives the number of features as \"-3\", not a count."},
        {"[1, 2", "is not valid JSON (an early end at byte 5)."},
        {"[1.]", "is not valid JSON (a malformed number at byte 3)."},
        {"{} x", "is not valid JSON (text after the end of the document at byte 3)."},
    };
    for (const auto& [text, problem] : cases) {
        SCOPED_TRACE(text);
        try {
            // No m.json is written here; the name is passed for the message.
            classifier::check_model_structure(text, "m.json");
            ADD_FAILURE() << "accepted";
        } catch (const classifier::Error& e) {
            EXPECT_EQ(std::string(e.what()), "The classifier file m.json " + problem);
        }
    }
}

}  // namespace
