// "Call SV" through the SV window on a single-resolution file: a call that works, and failures that each say
// what went wrong.
#include <QDoubleSpinBox>
#include <QSignalSpy>

#include "cntlrs/discovery_fixture.h"
#include "cntlrs/sv_call_runner.h"
#include "utilities/corvex_api.h"

namespace {

using namespace discovery_test;

// chr1 (8 Mb) and chr2 (6 Mb) at 100 kb, one resolution.
const std::string kSim = test_home::sv_fixture("sim.cool");
constexpr const char* kBands[] = {"5M-10M", "10M-50M", "50M-100M", "100M-200M", "200M-300M", "300M-800M"};

class SvCallJourney : public DiscoveryTest {
  protected:
    void install_networks(const char* fixture) const {
        for (const char* band : kBands) home.add_network(band, "CNN-weights.any.h5", fixture);
    }

    // Fills the SV window as a user does, submits it and waits for the caller's answer.
    QStringList submit(const QString& chr1, const QString& chr2) {
        view.call_sv_action->trigger();
        choose(view.sv_chr1, chr1);
        choose(view.sv_chr2, chr2);
        view.sv_loci11->setText("1000000");
        view.sv_loci12->setText("3000000");
        view.sv_loci21->setText("1000000");
        view.sv_loci22->setText("3000000");
        SvCallRunner* runner = view.findChild<SvCallRunner*>();
        QSignalSpy finished(runner, &SvCallRunner::finished);
        view.sv_sub_button->click();
        EXPECT_TRUE(finished.count() > 0 || finished.wait(60000));
        return take_messages();
    }
};

TEST_F(SvCallJourney, ACoolFileIsCalledAndEachFailureSaysItsCause) {
    view.hg19_action->trigger();
    modals.paths = {QString::fromStdString(kSim)};
    view.imp_cl_action->trigger();
    take_messages();
    ASSERT_EQ(cntlr.file_path, kSim);
    const QString home_dir = QString::fromStdString(library::HOME_DIR());
    const QString model_advice =
        "Error!: Something wrong! Please make sure you download the correct model file and put it under " +
        home_dir;

    struct Case {
        const char* networks;  // the weight file in every band folder; nullptr for none
        QString chr1, chr2;
        QString starts;    // how the one message starts
        QString mentions;  // and what else it says
    };
    // Models are cached per file once built, so the cases without usable networks come first.
    const std::vector<Case> cases = {
        {nullptr, "chr1", "chr1", model_advice + "\n", "corvex"},
        {"network_wrong_shape.h5", "chr1", "chr1", model_advice + "\n", "CNN-weights.any.h5"},
        {"network_weights_only.h5", "chr3", "chr3", "Error!: ", "chr3"},
        {"network_weights_only.h5", "chr1", "chr2", "Call SV: Found ",
         "\nSV list is exported to " + home_dir},
    };
    QString last;
    for (const Case& c : cases) {
        SCOPED_TRACE((c.chr1 + " " + c.chr2 + " " + (c.networks ? c.networks : "no networks")).toStdString());
        if (c.networks) install_networks(c.networks);
        const QStringList messages = submit(c.chr1, c.chr2);
        ASSERT_EQ(messages.size(), 1) << messages.join(" | ").toStdString();
        EXPECT_TRUE(messages[0].startsWith(c.starts)) << messages[0].toStdString();
        EXPECT_TRUE(messages[0].contains(c.mentions)) << messages[0].toStdString();
        if (c.starts == "Error!: ") {
            EXPECT_FALSE(messages[0].contains("model file")) << messages[0].toStdString();
        }
        last = messages[0];
    }

    // The successful call read the file by its own address, as the figure does: the same report and list as
    // the caller gives for that address.
    const std::string blocking = corvex_api::call_sv(kSim, "chr1", 1000000, 3000000, "chr2", 1000000, 3000000,
                                                     "Raw", 0.5, "blocking.txt");
    EXPECT_EQ(last, "Call SV: " + QString::fromStdString(blocking) + "\nSV list is exported to " + home_dir);
    std::ifstream written(home.dir() / library::DEFAULT_SV_LIST_NAME), expected(home.dir() / "blocking.txt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(written), {}),
              std::string(std::istreambuf_iterator<char>(expected), {}));
}

}  // namespace
