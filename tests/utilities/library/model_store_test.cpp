/*
 * Checks how a model is chosen for a contact map and loaded from disk into the library's global
 * stores. The first tests work on plain numbers: a depth becomes a band or a file name, with ties
 * going to the smaller value. The fixture tests then fill a models folder, run the loaders on
 * sim.cool and look at CNN_MODELS and CRESTOVA_MODElS. Those stores are shared by the whole
 * process, so the size checks hold only if they are empty when a test starts.
 */
#include "utilities/library/model_store.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/classifier/classifier.h"
#include "platform/classifier/error.h"
#include "platform/classifier/tiny_booster.h"
#include "platform/nn/error.h"
#include "platform/nn/model_home.h"
#include "support/json.h"

namespace {

using test_home::sv_fixture;

TEST(ModelStore, ChoosesTheNetworkBandByDepth) {
    // Each upper edge belongs to its own band, so 10e6 is still 5M-10M and 10e6 + 1 is in the
    // next. The outer bands are open: depth 0 falls in the lowest and 5e9 in the highest.
    const std::vector<std::pair<double, std::string>> cases = {
        {0, "5M-10M"},
        {10e6, "5M-10M"},
        {10e6 + 1, "10M-50M"},
        {50e6, "10M-50M"},
        {50e6 + 1, "50M-100M"},
        {100e6, "50M-100M"},
        {100e6 + 1, "100M-200M"},
        {200e6, "100M-200M"},
        {200e6 + 1, "200M-300M"},
        {300e6, "200M-300M"},
        {300e6 + 1, "300M-800M"},
        {5e9, "300M-800M"},
    };
    for (const auto& [depth, band] : cases) EXPECT_EQ(library::cnn_depth_band(depth), band) << depth;

    const double depth = library::cnn_sequencing_depth(308837, 500'000'000);
    EXPECT_NEAR(depth, 490'718'405, 1);
    EXPECT_EQ(library::cnn_depth_band(depth), "300M-800M");
}

TEST(ModelStore, ClosestValueTiesGoToTheSmaller) {
    const std::vector<double> resolutions = {5000, 10000, 25000};
    // 7500 lies 2500 from both 5000 and 10000, so the smaller wins; 17501 is 7499 from 25000 but
    // 7501 from 10000, so it goes up. Values outside the list take the nearest end.
    const std::vector<std::pair<double, double>> cases = {{7500, 5000}, {17500, 10000}, {40000, 25000},
                                                          {1000, 5000}, {10001, 10000}, {17501, 25000}};
    for (const auto& [value, closest] : cases) {
        EXPECT_EQ(library::find_the_closest_value(resolutions, value), closest) << value;
    }
    EXPECT_THROW(library::find_the_closest_value({}, 1.0), std::invalid_argument);
}

TEST(ModelStore, NamesTheClassifierFileByResolutionAndDepth) {
    const std::vector<std::tuple<std::int64_t, double, std::string>> cases = {
        {10000, 100e6, "high-confidence.100million.10kb.w6.json"},
        {5000, 5e6, "high-confidence.5million.5kb.w6.json"},
        {25000, 1.2e9, "high-confidence.1.2billion.25kb.w5.json"},
        {10000, 1.1e9, "high-confidence.1billion.10kb.w6.json"},  // a tie goes to the smaller depth
        {10000, 1.1e9 + 1, "high-confidence.1.2billion.10kb.w6.json"},
        {25000, 2.7e9, "high-confidence.2billion.25kb.w5.json"},
        {5000, 0, "high-confidence.5million.5kb.w6.json"},
        {5000, 874e6, "high-confidence.850million.5kb.w6.json"},
    };
    for (const auto& [m_res, depth, name] : cases)
        EXPECT_EQ(library::crestova_model_name(m_res, depth), name);

    // 7.5 kb data against the 5 kb models: the depth grows by 1.5, then 73.3 % of it is intra-chromosomal.
    EXPECT_NEAR(library::crestova_intra_depth(7500, 5000, 3031042417.0, 1e8), 1.5e8 * 0.73256754, 1e-3);
    // Half the length doubles the depth to 2e8; equal resolutions add no factor.
    EXPECT_NEAR(library::crestova_intra_depth(10000, 10000, 3031042417.0 / 2, 1e8), 2e8 * 0.73256754, 1e-3);
}

// sim.cool: 140 bins of 100 kb, about two million contacts; its band comes with the golden results.
class ModelStoreFiles : public ::testing::Test {
  protected:
    test_home::ModelHome home_;
    const cooler::Cooler clr_{sv_fixture("sim.cool")};
    const std::string band_ = test_json::parse_file(sv_fixture("call_sv_golden.json"))["band"].string();
};

TEST_F(ModelStoreFiles, LoadsEveryMatchingWeightFileOfTheBand) {
    home_.add_network(band_, "CNN-weights.b.h5", "centre_b.h5");
    home_.add_network(band_, "CNN-weights.a.h5", "centre_a.h5");
    home_.add_network(band_, "CNN-weights.h5", "network_wrong_shape.h5");         // no match: one dot only
    home_.add_network(band_, "CNN-weights.c.h5.orig", "network_wrong_shape.h5");  // no match: other suffix
    // Picks a band other than the one under test, whatever the golden file says. The decoys hold a
    // network of the wrong shape, so reading one by mistake would throw rather than just change
    // the count.
    home_.add_network(band_ == "5M-10M" ? "10M-50M" : "5M-10M", "CNN-weights.x.h5", "network_wrong_shape.h5");
    EXPECT_EQ(library::cnn_model_folder(clr_), (home_.models() / "corvex" / band_).string());

    library::load_cnn_model(clr_, "sim-address");
    ASSERT_TRUE(library::CNN_MODELS.contains("sim-address"));
    EXPECT_EQ(library::CNN_MODELS["sim-address"].size(), 2u);
    EXPECT_EQ(library::CNN_MODELS.size(), 1u);
}

TEST_F(ModelStoreFiles, StoresNothingWithoutWeightFiles) {
    library::load_cnn_model(clr_, "sim-address");  // no models folder at all
    // centre_a.h5 is a loadable network, so only the file's name keeps it out.
    home_.add_network(band_, "weights.h5", "centre_a.h5");
    library::load_cnn_model(clr_, "sim-address");  // a band folder without a matching file
    EXPECT_TRUE(library::CNN_MODELS.empty());
}

TEST_F(ModelStoreFiles, AWeightFileThatDoesNotFitFailsTheLoading) {
    // This file fits, yet nothing of it may stay: a band is loaded as a whole or not at all.
    home_.add_network(band_, "CNN-weights.a.h5", "centre_a.h5");
    home_.add_network(band_, "CNN-weights.b.h5", "network_wrong_shape.h5");
    EXPECT_THROW(library::load_cnn_model(clr_, "sim-address"), nn::Error);
    EXPECT_TRUE(library::CNN_MODELS.empty());
}

TEST_F(ModelStoreFiles, LoadsTheClassifierOfTheFilesDepthAndResolution) {
    // 100 kb bins use the 25 kb models; 2 million contacts over 14 Mb scale to about 1.27 billion
    // intra-chromosomal contacts, so the 1.2 billion model.
    const double total = *clr_.info_number("sum");
    const double intra = 3031042417.0 / 14e6 * total * 4 * 0.73256754;
    // 1.1e9 is the tie point between the 1 and 1.2 billion models, so the estimate must lie above
    // it for the file name below to hold.
    ASSERT_GT(intra, 1.1e9);
    ASSERT_LT(intra, 1.3e9);
    const std::string path =
        (home_.models() / "crestova" / "high-confidence.1.2billion.25kb.w5.json").string();
    // EXPECT_THROW checks only the type, so the inner catch looks for the expected path in the
    // message and rethrows. The failure thereby shows which file was chosen before that file
    // exists.
    EXPECT_THROW(
        {
            try {
                library::load_crestova_model(clr_);
            } catch (const classifier::Error& e) {
                EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
                throw;
            }
        },
        classifier::Error);

    std::filesystem::create_directories(home_.models() / "crestova");
    tiny_booster::train_and_save(tiny_booster::logistic(), path);
    library::load_crestova_model(clr_);
    // Here the key is the map's own address, while load_cnn_model takes its key from the caller.
    ASSERT_TRUE(library::CRESTOVA_MODElS.contains(clr_.address()));
    EXPECT_EQ(library::CRESTOVA_MODElS[clr_.address()]->num_features(), 2);
}

}  // namespace
