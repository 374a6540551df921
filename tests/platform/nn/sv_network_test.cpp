/*
 * Loads networks from HDF5 fixtures and compares their predictions with reference outputs kept as
 * JSON. The reference inputs are not stored: window_inputs computes them again from the formula
 * the fixture script uses, so the formula and the fixtures must change together. The remaining
 * tests cover refusal, by load for files whose layers or shapes do not fit and by predict for
 * windows of the wrong width.
 */
#include "platform/nn/sv_network.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/nn/error.h"
#include "support/json.h"

namespace {

std::string fixture(const std::string& name) { return std::string(CORVEX_TEST_DATA_DIR) + "/sv/" + name; }

// The reference inputs, by the formula of make_network_fixtures.py.
nn::FloatMatrix window_inputs(Eigen::Index n) {
    nn::FloatMatrix windows(n, nn::SvNetwork::kInputs);
    for (Eigen::Index row = 0; row < n; ++row) {
        for (Eigen::Index k = 0; k < windows.cols(); ++k) {
            const double r = static_cast<double>(row), kk = static_cast<double>(k);
            // Worked out in double and narrowed to float only at the end, so that rounding on the
            // way does not move the inputs off the reference. The first factor lies in 0 to 1 and
            // the second in 0.5 to 1.5; row 0, column 0 gives 0.5 * 0.5 = 0.25.
            windows(row, k) = static_cast<float>((std::sin(0.37 * kk + 1.3 * r) + 1.0) / 2.0 *
                                                 (1.0 - 0.5 * std::cos(0.11 * kk * r)));
        }
    }
    return windows;
}

TEST(SvNetwork, MatchesTheReferenceForwardPassInBothKerasLayouts) {
    const test_json::Value reference = test_json::parse_file(fixture("network_reference.json"));
    const auto n = static_cast<Eigen::Index>(reference["windows"].number());
    const nn::FloatMatrix windows = window_inputs(n);
    for (const char* file : {"network_weights_only.h5", "network_full_model.h5"}) {
        SCOPED_TRACE(file);
        const auto network = nn::SvNetwork::load(fixture(file));
        const nn::FloatMatrix out = network->predict(windows);
        ASSERT_EQ(out.rows(), n);
        ASSERT_EQ(out.cols(), nn::SvNetwork::kOutputs);
        // Keeps the largest absolute difference over all windows and outputs, so a mismatch is
        // reported as one number per file.
        double worst = 0.0;
        for (Eigen::Index row = 0; row < n; ++row) {
            const std::vector<double> expected =
                reference["outputs"][static_cast<std::size_t>(row)].numbers();
            for (Eigen::Index k = 0; k < out.cols(); ++k) {
                worst = std::max(worst, std::abs(out(row, k) - expected[static_cast<std::size_t>(k)]));
            }
        }
        EXPECT_LT(worst, 1e-5);
        // A window scores the same alone as inside a batch, whatever its place in it (up to the order of
        // the sums, which the matrix products choose by shape).
        for (const Eigen::Index row : {Eigen::Index{0}, Eigen::Index{99}, Eigen::Index{100}, n - 1}) {
            const nn::FloatMatrix alone = network->predict(windows.middleRows(row, 1));
            EXPECT_LT((alone - out.middleRows(row, 1)).cwiseAbs().maxCoeff(), 1e-6) << row;
        }
    }
}

TEST(SvNetwork, RefusesFilesThatDoNotFitTheNetwork) {
    // Each file is paired with a part of the message it must cause; the message must name the file
    // as well. The JSON file exists but is not HDF5, the last one does not exist, and both are
    // reported in the same words. The huge kernel has 2^20 * 2^20 values, which at 4 bytes each
    // make 2^42 bytes.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"network_wrong_shape.h5", "(1600, 8)"},
        {"network_missing_layer.h5", "no layer conv_2"},
        // 4 TiB if it were allocated before the shape is checked.
        {"network_huge_kernel.h5", "holds arrays of shapes (1048576, 1048576) and (512,) for layer fc_1 where"},
        {"network_reference.json", "cannot be opened as HDF5"},
        {"absent.h5", "cannot be opened as HDF5"},
    };
    for (const auto& [file, message] : cases) {
        SCOPED_TRACE(file);
        try {
            nn::SvNetwork::load(fixture(file));
            // Records the failure without leaving the test, so the remaining files are still
            // tried.
            ADD_FAILURE() << "loaded";
        } catch (const nn::Error& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find(message), std::string::npos) << what;
            EXPECT_NE(what.find(file), std::string::npos) << what;
        }
    }
}

TEST(SvNetwork, RefusesWindowsOfAnotherSize) {
    const auto network = nn::SvNetwork::load(fixture("network_weights_only.h5"));
    EXPECT_THROW(network->predict(nn::FloatMatrix::Zero(2, 440)), nn::Error);
    // Having no windows is not an error as long as the width is right: the result simply has no
    // rows.
    EXPECT_EQ(network->predict(nn::FloatMatrix(0, nn::SvNetwork::kInputs)).rows(), 0);
}

}  // namespace
