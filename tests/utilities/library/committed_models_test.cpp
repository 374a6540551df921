// The models committed under models/ answer every lookup the model store can make: a network for each depth
// band and a loop classifier for each depth and resolution of its ladder, each loadable and of the right shape.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/classifier/classifier.h"
#include "utilities/corvex_api.h"
#include "utilities/library/model_store.h"

namespace {

namespace fs = std::filesystem;

const fs::path kModels = fs::path(CORVEX_SOURCE_DIR) / "models";

TEST(CommittedModels, EveryDepthBandHasLoadableNetworks) {
    // One depth inside each band, from the lowest to the highest.
    const std::vector<double> depths = {1e6, 30e6, 75e6, 150e6, 250e6, 500e6};
    std::set<std::string> bands;
    for (const double depth : depths) {
        const std::string band = library::cnn_depth_band(depth);
        bands.insert(band);
        int networks = 0;
        for (const auto& entry : fs::directory_iterator(kModels / "corvex" / band)) {
            const std::string name = entry.path().filename().string();
            if (!name.starts_with("CNN-weights.") || !name.ends_with(".h5")) continue;
            const nn::FloatMatrix out =
                corvex_api::create_cnn(entry.path().string())
                    ->predict(nn::FloatMatrix::Constant(2, corvex_api::kWindowValues, 0.5f));
            EXPECT_EQ(out.cols(), 6) << name;
            EXPECT_TRUE((out.array() >= 0).all() && (out.array() <= 1).all()) << name;
            ++networks;
        }
        EXPECT_GE(networks, 1) << band;
    }
    EXPECT_EQ(bands.size(), 6u);
}

// The window of a reciprocal translocation between two chromosomes: both derivatives join at the centre, so
// contacts fall off from it in the top-right ("+-") and the bottom-left ("-+") quadrant, over a faint
// background. The first networks had never seen this bow-tie and called it "no breakpoint".
numeric::Matrix reciprocal_translocation_window() {
    numeric::Matrix window(corvex_api::kWindowSide, corvex_api::kWindowSide);
    for (int u = 0; u < corvex_api::kWindowSide; ++u) {
        for (int v = 0; v < corvex_api::kWindowSide; ++v) {
            const bool top_right = u < corvex_api::kHalfWidth && v >= corvex_api::kHalfWidth;
            const bool bottom_left = u >= corvex_api::kHalfWidth && v < corvex_api::kHalfWidth;
            const int distance = std::abs(u - corvex_api::kHalfWidth) + std::abs(v - corvex_api::kHalfWidth);
            window(u, v) = top_right || bottom_left ? 1.0 / distance : 1e-3;
        }
    }
    return window;
}

// From 10M-50M up; the shallowest band's maps hold too few contacts to draw such a window.
TEST(CommittedModels, DepthBandsFrom10MCallTheBowTieOfAReciprocalTranslocation) {
    const numeric::Matrix window = reciprocal_translocation_window();
    const corvex_api::Tensors input =
        corvex_api::arr_to_tensor(Eigen::Map<const Eigen::RowVectorXd>(window.data(), corvex_api::kWindowValues));
    for (const double depth : {30e6, 75e6, 150e6, 250e6, 500e6}) {
        const std::string band = library::cnn_depth_band(depth);
        std::vector<std::shared_ptr<nn::SvNetwork>> networks;
        for (const auto& entry : fs::directory_iterator(kModels / "corvex" / band)) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with("CNN-weights.") && name.ends_with(".h5"))
                networks.push_back(corvex_api::create_cnn(entry.path().string()));
        }
        const corvex_api::Prediction prediction = corvex_api::predict_core(input.values, networks);
        EXPECT_GE(prediction.votes[0], 1) << band;
        EXPECT_GT(prediction.probabilities(0, 1), 0.5) << band << ": \"+-\"";
        EXPECT_GT(prediction.probabilities(0, 2), 0.5) << band << ": \"-+\"";
    }
}

TEST(CommittedModels, EveryDepthAndResolutionHasALoopClassifier) {
    const std::vector<double> ladder = {5e6,   10e6,  30e6,  50e6,  100e6, 150e6, 200e6, 250e6, 300e6,
                                        350e6, 400e6, 450e6, 500e6, 550e6, 600e6, 650e6, 700e6, 750e6,
                                        800e6, 850e6, 900e6, 1e9,   1.2e9, 1.4e9, 1.6e9, 1.8e9, 2e9};
    std::set<std::string> names;
    for (const std::int64_t res : {5000, 10000, 25000}) {
        const int side = res == 25000 ? 11 : 13;  // window half-width 5 at 25 kb, 6 otherwise
        for (const double depth : ladder) {
            const std::string name = library::crestova_model_name(res, depth);
            names.insert(name);
            const auto model = classifier::Classifier::load((kModels / "crestova" / name).string());
            EXPECT_EQ(model->num_features(), side * side) << name;
            const auto p = model->predict_positive(numeric::Matrix::Constant(1, side * side, 0.5));
            EXPECT_TRUE(p[0] >= 0 && p[0] <= 1) << name;
        }
    }
    EXPECT_EQ(names.size(), 81u);
    std::size_t files = 0;
    for (const auto& entry : fs::directory_iterator(kModels / "crestova")) files += entry.is_regular_file();
    EXPECT_EQ(files, names.size()) << "a classifier in models/crestova that no lookup reaches";
}

}  // namespace
