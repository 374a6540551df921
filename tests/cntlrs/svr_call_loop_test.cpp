/*
 * Runs the loop call of the Reconstruction window directly, without the controller, and checks
 * what the user is told and whether the window is redrawn. The fixture draws and reconstructs a
 * map, each test alters one condition, and call() then acts on the shared view, model and canvas.
 * Messages land in the scripted modals and redraws in a counter, so a refused or failed call shows
 * as one warning and no redraw.
 */
#include "cntlrs/svr_call_loop.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <functional>

#include "models/svr_model.h"
#include "platform/nn/model_home.h"
#include "support/plot_requests.h"
#include "support/scripted_modals.h"
#include "utilities/svr_canvas.h"
#include "views/svr_view.h"

namespace {

namespace fs = std::filesystem;

const std::string kTranslocation = CORVEX_TEST_DATA_DIR "/reconstruction/translocation.cool";
const fs::path kClassifiers = fs::path(CORVEX_TEST_DATA_DIR) / ".." / ".." / "models" / "crestova";

// The window over a reconstructed translocation in a temporary home without models.
class SvrCallLoopTest : public ::testing::Test {
  public:
    void SetUp() override {
        view.init_ui();
        const PlotResult reference = canvas.plot(
            model, test_requests::svr(kTranslocation, {"chr1", "chr2"}, "10000", {1000000, 1200000}, {"+", "-"},
                                      500000, false));
        // A fatal failure here makes GoogleTest skip the test body, so no test runs on a map that
        // was not drawn.
        ASSERT_TRUE(reference.drawn());
        canvas.reconstruct(model, 0, 20, 1000, 1.0);
        model.set_balance("ice");
    }
    void add_classifiers() const {
        // The parent must exist first, as the recursive copy creates only the last directory of
        // its target.
        fs::create_directories(home.models());

        fs::copy(kClassifiers, home.models() / "crestova", fs::copy_options::recursive);
    }
    void call() {
        svr_call_loop::call_loop(view, model, canvas, [this] { ++redraws; });
    }
    // Uses EXPECT because ASSERT needs a void function; the early return keeps an empty list from
    // being indexed.
    std::string only_warning() const {
        EXPECT_EQ(modals.messages.size(), 1u);
        if (modals.messages.empty()) return {};
        EXPECT_EQ(modals.messages[0].title, "Warning!");
        EXPECT_EQ(modals.messages[0].icon, QMessageBox::Warning);
        return modals.messages[0].text.toStdString();
    }

    // The members are public because the case lambdas reach them through a SvrCallLoopTest
    // reference, which protected access would not allow from a test's derived class.
    test_home::ModelHome home;
    ScriptedModals modals;
    SvrView view;
    SvrModel model;
    SvrCanvas canvas;
    int redraws = 0;
};

TEST_F(SvrCallLoopTest, MapsThatCannotBeCalledAreRefused) {
    struct Case {
        std::function<void(SvrCallLoopTest&)> change;
        std::string message;
    };
    // The loop restores resolution, balance and distance before each case but not the second
    // heatmap, so the case that clears it has to stay last.
    const std::vector<Case> cases{
        {[](SvrCallLoopTest& t) { t.model.set_res(40'000); }, "Resolution is too low!"},
        {[](SvrCallLoopTest& t) { t.model.set_balance("raw"); },
         "Sorry, Corvex Explorer currently only supports call loop function on ICE/CNV-normalized matrices!"},
        {[](SvrCallLoopTest& t) { t.view.cl_max_dist->setText("3e6"); },
         "The maximum distance must be a positive whole number!"},
        {[](SvrCallLoopTest& t) { t.model.clear_heatmap2(); }, "Please reconstruct the SV first!"},
    };
    for (const Case& c : cases) {
        model.set_res(10'000);
        model.set_balance("ice");
        view.cl_max_dist->setText("3000000");
        modals.messages.clear();
        c.change(*this);
        call();
        EXPECT_EQ(only_warning(), c.message);
    }
    EXPECT_EQ(redraws, 0);
}

TEST_F(SvrCallLoopTest, AMissingClassifierIsNamedAndTheWindowKeepsWorking) {
    call();
    const std::string text = only_warning();
    // The match stops at the classifier directory, leaving the file's name open.
    EXPECT_NE(text.find("The loop classifier cannot be used: The classifier file " + home.models().string() +
                        "/crestova/"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("does not exist."), std::string::npos) << text;
    EXPECT_EQ(redraws, 0);

    // Once the models are there, the same window calls loops.
    add_classifiers();
    modals.messages.clear();
    call();
    ASSERT_EQ(modals.messages.size(), 1u);
    EXPECT_EQ(modals.messages[0].title, "Call loop");
    EXPECT_EQ(modals.messages[0].text,
              "Loop list is exported to " + QString::fromStdString(home.dir().string()));
    EXPECT_EQ(redraws, 1);
    EXPECT_TRUE(fs::exists(home.dir() / "crestova_loop_list.txt"));
}

TEST_F(SvrCallLoopTest, AnUnwritableLoopListIsNamedAndTheModelKeepsItsLoops) {
    add_classifiers();
    // One loop is stored beforehand, so a final count of 1 shows that the failed export neither
    // emptied the list nor added to it.
    model.add_loop(1'000'000, 1'100'000, "chr1", "chr1", 10'000);
    // Nothing creates the directory "missing" in the home, so the list cannot be opened for
    // writing there.
    view.cl_output_name->setText("missing/loops.txt");
    call();
    EXPECT_EQ(only_warning(), "The loop list " + (home.dir() / "missing/loops.txt").string() +
                                  " cannot be written: No such file or directory.");
    EXPECT_EQ(model.get_loop_list_size(), 1u);
    EXPECT_EQ(redraws, 0);
}

}  // namespace
