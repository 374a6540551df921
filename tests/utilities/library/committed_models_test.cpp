// The models committed under models/ answer every lookup the model store can make: a network for each depth
// band and a loop classifier for each depth and resolution of its ladder, each loadable and of the right shape.
#include <gtest/gtest.h>

#include <filesystem>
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
