// The loop caller end to end with a real XGBoost classifier, trained here on the windows of the simulated
// map's planted loops and loaded back from its JSON file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "loops_golden.h"
#include "platform/classifier/classifier.h"
#include "platform/classifier/error.h"
#include "platform/classifier/training.h"
#include "utilities/crestova_api.h"

namespace {

using crestova_api::LoopEntry;
using crestova_api::Pixel;

constexpr std::int64_t kRes = 10'000;

bool near(Pixel a, Pixel b, int slack) {
    return std::abs(a.x - b.x) <= slack && std::abs(a.y - b.y) <= slack;
}

// A model that says "loop" for windows within one bin of a planted loop, saved as JSON in `folder`.
std::string train_classifier(const crestova_api::Windows& windows, const std::vector<Pixel>& loops,
                             const std::filesystem::path& folder) {
    const Eigen::Matrix<float, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor> rows =
        windows.features.cast<float>();
    std::vector<float> labels;
    for (const Pixel p : windows.candidates) {
        const bool positive = std::ranges::any_of(loops, [&](Pixel loop) { return near(p, loop, 1); });
        labels.push_back(positive ? 1.0f : 0.0f);
    }
    const std::string path = (folder / "high-confidence.test.10kb.w6.json").string();
    classifier::train_and_save(rows.data(), static_cast<std::size_t>(rows.rows()),
                               static_cast<std::size_t>(rows.cols()), labels,
                               {{"objective", "binary:logistic"},
                                {"max_depth", "3"},
                                {"eta", "0.3"},
                                {"nthread", "1"},
                                {"seed", "0"}},
                               40, path);
    return path;
}

// The simulated map, its planted loops, the classifier trained on them and the windows it is asked about.
struct Trained {
    numeric::Matrix big;
    std::vector<Pixel> loops;
    std::shared_ptr<classifier::Classifier> model;
    crestova_api::Windows windows;
};

Trained train() {
    Trained t{
        loops_golden::big(), loops_golden::pixels(loops_golden::document()["map"]["loops"]), nullptr, {}};
    const auto expected = crestova_api::calculate_distance_average(t.big);
    const auto& c = loops_golden::document()["candidates"];
    const crestova_api::Candidates candidates = crestova_api::get_candidates(
        t.big, *expected, loops_golden::integer(c["upper"]), c["fc_cutoff"].number());

    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("corvex-loops-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string path =
        train_classifier(crestova_api::get_window(t.big, *expected, candidates, 6), t.loops, folder);
    t.model = classifier::Classifier::load(path);
    std::filesystem::remove_all(folder);

    // The half-width follows the classifier's number of features.
    const int w = static_cast<int>((std::sqrt(t.model->num_features()) - 1) / 2);
    t.windows = crestova_api::get_window(t.big, *expected, candidates, w);
    return t;
}

// Built once for the suite and released before exit: XGBoost's own globals must outlive the booster.
class TrainedLoopCaller : public testing::Test {
  protected:
    static void SetUpTestSuite() { trained_ = std::make_unique<Trained>(train()); }
    static void TearDownTestSuite() { trained_.reset(); }
    static inline std::unique_ptr<Trained> trained_;
};

std::vector<LoopEntry> call(const Trained& t, bool pooling) {
    return crestova_api::predict_loops(t.big, t.windows.features, t.windows.candidates, *t.model, kRes, 0.95,
                                       pooling, 2, loops_golden::reverse(), loops_golden::chains());
}

// The rows of an entry's two anchors, through the reassembly's row map.
Pixel rows_of(const LoopEntry& e) {
    const std::vector<library::GenomeBin> reverse = loops_golden::reverse();
    const auto row = [&](const std::string& chrom, std::int64_t start) {
        return static_cast<int>(std::ranges::find(reverse, library::GenomeBin{chrom, start}) -
                                reverse.begin());
    };
    const int a = row(e.chrom1, e.start1);
    const int b = row(e.chrom2, e.start2);
    return {std::min(a, b), std::max(a, b)};
}

TEST_F(TrainedLoopCaller, FindsThePlantedLoopsWithAndWithoutPooling) {
    const Trained& t = *trained_;
    ASSERT_EQ(169, t.model->num_features());
    const int fusion = loops_golden::integer(loops_golden::document()["map"]["fusion_point"]);
    const std::vector<LoopEntry> pooled = call(t, true);
    const std::vector<LoopEntry> unpooled = call(t, false);
    for (const auto& [name, entries] : {std::pair{"pooled", &pooled}, std::pair{"unpooled", &unpooled}}) {
        SCOPED_TRACE(name);
        for (const Pixel loop : t.loops) {
            EXPECT_TRUE(
                std::ranges::any_of(*entries, [&](const LoopEntry& e) { return near(rows_of(e), loop, 1); }))
                << "planted loop " << loop.x << ", " << loop.y << " not called";
        }
        for (const LoopEntry& e : *entries) {
            const Pixel at = rows_of(e);
            EXPECT_TRUE(std::ranges::any_of(t.loops, [&](Pixel loop) { return near(at, loop, 2); }))
                << "called loop " << at.x << ", " << at.y << " is not a planted one";
            EXPECT_EQ((at.y - at.x) * kRes, e.distance);
            EXPECT_EQ(at.x < fusion && at.y >= fusion ? 1 : 0, e.label);
        }
    }
    // Pooling leaves one pixel for most clouds.
    EXPECT_LT(pooled.size(), unpooled.size());
    EXPECT_LE(pooled.size(), t.loops.size() + 2);
}

TEST_F(TrainedLoopCaller, FewerThanTwoFeatureRowsGiveNoLoopsAndWrongRowsFail) {
    // One row of the wrong width would fail in the classifier, so it is never asked.
    const Trained& t = *trained_;
    const numeric::Matrix one_row = numeric::Matrix::Zero(1, 4);
    const std::vector<Pixel> one{{10, 30}};
    EXPECT_TRUE(crestova_api::predict_loops(t.big, one_row, one, *t.model, kRes, 0.95, true, 2,
                                            loops_golden::reverse(), loops_golden::chains())
                    .empty());
    const numeric::Matrix two_rows = numeric::Matrix::Zero(2, 4);
    const std::vector<Pixel> two{{10, 30}, {11, 30}};
    EXPECT_THROW(crestova_api::predict_loops(t.big, two_rows, two, *t.model, kRes, 0.95, true, 2,
                                             loops_golden::reverse(), loops_golden::chains()),
                 classifier::Error);
}

}  // namespace
