/*
 * Checks loading a saved XGBoost model and predicting with it. Models are trained by tiny_booster
 * into a temporary folder made for each test, then loaded by path, so that saving, loading and
 * prediction are covered together. Failures must come as classifier::Error.
 */
#include "platform/classifier/classifier.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/classifier/error.h"
#include "platform/classifier/tiny_booster.h"

namespace {

namespace fs = std::filesystem;

class ClassifierTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's folder.
        dir_ = fs::temp_directory_path() / ("classifier_test_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

TEST_F(ClassifierTest, GivesThePositiveClassProbabilityOfSavedModels) {
    const std::vector<std::pair<std::string, tiny_booster::Params>> models = {
        {"logistic", tiny_booster::logistic()},
        {"softprob",
         {{"objective", "multi:softprob"}, {"num_class", "2"}, {"max_depth", "2"}, {"nthread", "1"}}},
        {"dart", {{"booster", "dart"}, {"objective", "binary:logistic"}, {"max_depth", "2"}, {"nthread", "1"}}},
    };
    // The first column lies on both sides of 0.5, the border used in training: 0.05 and 0.3 are
    // negative, 0.7 and 0.95 positive.
    numeric::Matrix rows(4, 2);
    rows << 0.05, 3, 0.3, 0, 0.7, 6, 0.95, 1;
    for (const auto& [name, params] : models) {
        SCOPED_TRACE(name);
        const fs::path file = dir_ / (name + ".json");
        tiny_booster::train_and_save(params, file);
        const auto model = classifier::Classifier::load(file.string());
        EXPECT_EQ(model->num_features(), 2);
        const std::vector<double> p = model->predict_positive(rows);
        // multi:softprob yields one probability per class, so for that model eight values have to
        // be reduced to four.
        ASSERT_EQ(p.size(), 4u);
        EXPECT_LT(p[0], 0.1);
        EXPECT_LT(p[1], 0.1);
        EXPECT_GT(p[2], 0.9);
        EXPECT_GT(p[3], 0.9);
        EXPECT_TRUE(model->predict_positive(numeric::Matrix(0, 2)).empty());
        EXPECT_THROW(model->predict_positive(numeric::Matrix::Zero(1, 3)), classifier::Error);
    }
}

TEST_F(ClassifierTest, RefusesMissingAndUnreadableFiles) {
    const fs::path garbage = dir_ / "garbage.json";
    // The closing brace is missing, and the temporary stream is closed at the end of the
    // statement, so the text is written out before load reads it.
    std::ofstream(garbage) << "{\"not\": \"a model\"";
    // The folder itself stands for a path that exists but is no file.
    for (const fs::path& file : {dir_ / "absent.json", garbage, dir_}) {
        SCOPED_TRACE(file.string());
        try {
            classifier::Classifier::load(file.string());
            ADD_FAILURE() << "loaded";
        } catch (const classifier::Error& e) {
            EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
        }
    }
}

}  // namespace
