// Journey 3: "Call Loop" on a reconstructed map with planted loops, with the committed classifiers in a
// temporary home: the loop list holds the planted loops in reference coordinates and figure 2 marks them.
#include <QDialog>
#include <QLineEdit>
#include <algorithm>
#include <cstdlib>
#include <set>
#include <sstream>

#include "cntlrs/reconstruction_fixture.h"
#include "platform/plot/figure.h"

namespace {

using namespace reconstruction_test;

// tests/data/reconstruction_cntlr/make_fixtures.py: chr5 and chr12 of 6 Mb at 10 kb, translocated at 3 Mb.
const std::string kLoops = CORVEX_TEST_DATA_DIR "/reconstruction_cntlr/loops.cool";
constexpr std::int64_t kRes = 10000;

// A loop as an unordered pair of anchors (chromosome, bin start).
using Anchor = std::pair<std::string, std::int64_t>;
using LoopPair = std::pair<Anchor, Anchor>;

LoopPair ordered(Anchor a, Anchor b) { return a < b ? LoopPair{a, b} : LoopPair{b, a}; }

std::vector<LoopPair> read_loops(const fs::path& path, bool with_ends) {
    std::vector<LoopPair> loops;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        Anchor a, b;
        std::int64_t end = 0;
        fields >> a.first >> a.second;
        if (with_ends) fields >> end;
        fields >> b.first >> b.second;
        loops.push_back(ordered(a, b));
    }
    return loops;
}

// Whether two loops are the same within two bins at each anchor, the tolerance the classifiers were judged by.
bool near(const LoopPair& a, const LoopPair& b) {
    const auto close = [](const Anchor& x, const Anchor& y) {
        return x.first == y.first && std::abs(x.second - y.second) <= 2 * kRes;
    };
    return close(a.first, b.first) && close(a.second, b.second);
}

using LoopJourney = ReconstructionTest;

TEST_F(LoopJourney, CalledLoopsAreThePlantedOnesInReferenceCoordinates) {
    add_classifiers();
    open(kLoops);
    type_sv("chr5", "3000000", "+", "chr12", "3000000", "-", "3000000");
    view.ice_norm_action->trigger();
    view.reconst->click();
    ASSERT_TRUE(no_messages());
    ASSERT_EQ(model.get_res(), kRes);
    ASSERT_EQ(cntlr._canvas->reconstruction().re_len, 600);

    view.call_lp_action->trigger();
    view.cl_sub_button->click();
    EXPECT_EQ(take_messages(),
              QStringList{"Call loop: Loop list is exported to " + QString::fromStdString(library::HOME_DIR())});
    EXPECT_FALSE(view.cl_window->isVisible());

    const std::vector<LoopPair> planted = read_loops(kLoops + ".loops.tsv", false);
    const std::vector<LoopPair> called = read_loops(home.dir() / library::DEFAULT_CL_LIST_NAME, true);
    ASSERT_EQ(planted.size(), 15u);
    std::size_t found = 0, extra = 0;
    for (const LoopPair& loop : planted) {
        const bool hit = std::any_of(called.begin(), called.end(), [&](const LoopPair& c) { return near(c, loop); });
        found += hit;
        if (!hit) ADD_FAILURE() << "missed " << loop.first.first << ":" << loop.first.second << " "
                                << loop.second.first << ":" << loop.second.second;
    }
    for (const LoopPair& loop : called) {
        if (std::none_of(planted.begin(), planted.end(), [&](const LoopPair& p) { return near(p, loop); })) {
            ++extra;
        }
    }
    // Pooling ticked: no two calls lie one bin beside each other.
    const auto beside = [](const LoopPair& a, const LoopPair& b) {
        const auto within_a_bin = [](const Anchor& x, const Anchor& y) {
            return x.first == y.first && std::abs(x.second - y.second) <= kRes;
        };
        return within_a_bin(a.first, b.first) && within_a_bin(a.second, b.second);
    };
    for (std::size_t i = 0; i < called.size(); ++i) {
        for (std::size_t j = i + 1; j < called.size(); ++j) {
            EXPECT_FALSE(beside(called[i], called[j]))
                << called[i].first.first << ":" << called[i].first.second << " " << called[i].second.first
                << ":" << called[i].second.second << " beside " << called[j].first.first << ":"
                << called[j].first.second << " " << called[j].second.first << ":" << called[j].second.second;
        }
    }
    RecordProperty("called", static_cast<int>(called.size()));
    RecordProperty("found", static_cast<int>(found));
    RecordProperty("extra", static_cast<int>(extra));
    EXPECT_GE(found * 10, planted.size() * 9) << found << " of " << planted.size() << " found";
    // Extra: a call two bins or more away from every planted loop.
    EXPECT_LE(extra * 10, planted.size()) << extra << " extra of " << called.size() << " called";

    // The model holds the called loops and figure 2 marks their cells (two calls may share one).
    EXPECT_EQ(model.get_loop_list_size(), called.size());
    std::size_t marks = 0;
    for (const auto& artist : model.get_figure2()->axes().front()->artists()) {
        if (const auto* markers = dynamic_cast<const plot::MarkerArtist*>(artist.get())) {
            marks += static_cast<std::size_t>(markers->centres().size());
        }
    }
    EXPECT_LE(marks, called.size());
    EXPECT_GE(marks, found);
    EXPECT_EQ(figure(2)->figure().axes().size(), model.get_figure2()->axes().size());
}

}  // namespace
