// The handlers both mode windows share, driven through the Discovery window: reading typed regions and loop
// lists, opening files that cannot be read, switching assemblies, the automatic resolution and quitting.
#include <QDialog>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTimer>

#include "cntlrs/discovery_fixture.h"
#include "cntlrs/loop_list.h"
#include "cntlrs/region_input.h"
#include "utilities/library/colors.h"
#include "utilities/library/resolution.h"
#include "views/view_test_support.h"

namespace {

using namespace discovery_test;

TEST(RegionInput, ReadsPositionsAndRefusesWhatIsNoRegion) {
    // An empty field is an open bound, not an error, whereas the single blank in the list below is
    // refused.
    EXPECT_EQ(read_bound(""), std::nullopt);
    EXPECT_EQ(read_bound("1200000"), 1200000);
    EXPECT_EQ(read_bound(" 42 "), 42);
    for (const char* text : {"abc", "12kb", "1.5", "-3", "1e6", " "}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(read_bound(text), InputError);
    }
    // An empty optional stands for a bound left open. The refused cases cover a region of no
    // length (500 to 500), a reversed one (600 to 100) and starts at or past the end; 0 to 1000
    // shows that an end equal to the length is accepted.
    struct Case {
        std::optional<std::int64_t> start;
        std::optional<std::int64_t> end;
        bool refused;
    };
    // chr1 of 1,000 bp: an end past it is cut later, a start at or past it is no region.
    for (const Case& c : {Case{std::nullopt, std::nullopt, false}, Case{0, 1000, false}, Case{10, 5000, false},
                          Case{500, 500, true}, Case{600, 100, true}, Case{1000, std::nullopt, true},
                          Case{5000, 6000, true}}) {
        const auto check = [&] { check_region(c.start, c.end, 1000, "chr1"); };
        if (c.refused) {
            EXPECT_THROW(check(), InputError);
        } else {
            EXPECT_NO_THROW(check());
        }
    }
}

TEST(LoopList, TakesFiveTabSeparatedFieldsWithBlanksAroundNumbers) {
    const LoopLine loop = parse_loop_line("chr1\t1000\t2000\tchrX\t 5000\n");
    EXPECT_EQ(loop.chr1, "chr1");
    EXPECT_EQ(loop.start1, 1000);
    EXPECT_EQ(loop.end1, 2000);
    EXPECT_EQ(loop.chr2, "chrX");
    EXPECT_EQ(loop.start2, 5000);
    // Fields after the fifth are ignored, so a line with an end for the second anchor reads the
    // same as one without.
    EXPECT_EQ(parse_loop_line("chr1\t1\t2\tchr1\t3\t4\textra").start2, 3);
    // In order: an empty line, one field too few, spaces in place of tabs, a word as a number, and
    // a decimal number.
    for (const char* line : {"", "chr1\t1\t2\tchr1", "chr1 1 2 chr1 3", "chr1\tx\t2\tchr1\t3", "chr1\t1\t2.5\tchr1\t3"}) {
        SCOPED_TRACE(line);
        EXPECT_THROW(parse_loop_line(line), std::invalid_argument);
    }
}

using SharedHandlers = DiscoveryTest;

// Each file is refused with "Error!" and a reason naming it; nothing changes.
TEST_F(SharedHandlers, FilesThatCannotBeReadLeaveEverythingAsItWas) {
    for (const std::string& name : {std::string("not_cooler.h5"), std::string("damaged.cool"),
                                    std::string("absent.mcool")}) {
        // All passes share one window and controller, so the checks below also show that an
        // earlier refusal left nothing behind for the next file.
        SCOPED_TRACE(name);
        modals.paths = {QString::fromStdString(cooler_fixture(name))};
        view.imp_cl_action->trigger();
        const QStringList messages = take_messages();
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].startsWith("Error!: ")) << messages[0].toStdString();
        EXPECT_TRUE(messages[0].contains(QString::fromStdString(name))) << messages[0].toStdString();
        EXPECT_FALSE(cntlr.file_path);
        EXPECT_FALSE(view.ref_action->isEnabled());
        EXPECT_EQ(figure_widget(), nullptr);
    }
}

TEST_F(SharedHandlers, LoopListBeforeAnyFileThenTheCoolerDialog) {
    QTemporaryDir dir;
    // The last line of the bad list is well formed. That it is missing from the model afterwards
    // shows that reading stops at the bad line and does not just skip it.
    const QString good = dir.filePath("good.txt"), bad = dir.filePath("bad.txt");
    std::ofstream(good.toStdString()) << "chr1\t1000000\t1100000\tchr1\t2000000\t2100000\n"
                                         "chr1\t3000000\t3100000\tchr2\t 500000\n";
    std::ofstream(bad.toStdString()) << "chr2\t1000000\t1100000\tchr2\t2000000\n"
                                        "chr2\tstart\tend\tchr2\t2000000\n"
                                        "chr3\t1000000\t1100000\tchr3\t2000000\n";
    // The window offers the action only with a file open; without one, the handler asks for a file.
    ASSERT_FALSE(cntlr.file_path);
    view.imp_lp_action->setEnabled(true);
    modals.file_requests.clear();
    // The answers are used in order: the first dialog gets the loop list, the second is the Cooler
    // dialog, where an empty path means cancel.
    modals.paths = {good, ""};
    view.imp_lp_action->trigger();
    EXPECT_TRUE(take_messages().isEmpty());
    ASSERT_EQ(model.get_loop_list_size(), 2u);
    EXPECT_TRUE(model.get_loop(0).is_intra());
    EXPECT_FALSE(model.get_loop(1).is_intra());
    EXPECT_EQ(model.get_loop(1).get_y(), 500000);
    // The loop's resolution is the width of its first anchor: 1,100,000 - 1,000,000 = 100,000.
    EXPECT_EQ(model.get_loop(0).get_res(), 100000);
    ASSERT_EQ(modals.file_requests.size(), 2u);
    EXPECT_EQ(modals.file_requests[1].filter, library::COOL_TYPE);
    EXPECT_TRUE(view.remove_lp_action->isEnabled());

    // A malformed line ends the reading: the lines before it stay, nothing is redrawn.
    modals.paths = {bad};
    view.imp_lp_action->trigger();
    EXPECT_EQ(take_messages(), QStringList{"Error!: Illegal loop file format!"});
    // One loop, not three: the new list replaces the two loops read before instead of adding to
    // them.
    ASSERT_EQ(model.get_loop_list_size(), 1u);
    EXPECT_EQ(model.get_loop(0).get_chr1(), "chr2");
    // Only the request for the loop list was added; after a failed reading no Cooler dialog
    // follows.
    EXPECT_EQ(modals.file_requests.size(), 3u);
    EXPECT_EQ(figure_widget(), nullptr);

    view.remove_lp_action->trigger();
    EXPECT_EQ(model.get_loop_list_size(), 0u);
    EXPECT_FALSE(view.remove_lp_action->isEnabled());
}

TEST_F(SharedHandlers, AssemblySwitchRewritesMenusBoxesAndGeneLists) {
    view.hg38_action->trigger();  // already current: only the texts
    EXPECT_EQ(view.hg38_action->text(), "hg38 ✓");
    view.mm10_action->trigger();
    EXPECT_EQ(cntlr.genome, "mm10");
    EXPECT_EQ(model.get_genome(), "mm10");
    EXPECT_EQ(view.hg38_action->text(), "hg38");
    EXPECT_EQ(view.mm10_action->text(), "mm10 ✓");
    EXPECT_EQ(items(view.chr1_box), chromosomes(19, true));
    // With no file open, the box offers this fixed list of resolutions.
    EXPECT_EQ(items(view.res_box), (QStringList{"50kb", "100kb", "250kb", "500kb", "1mb"}));
    EXPECT_EQ(view.res_box->currentText(), "1mb");
    EXPECT_EQ(view.gene_box->itemText(0), "None");
    // The extra entry is the "None" in the first row, which is not part of the gene list.
    EXPECT_EQ(view.gene_box->count(), static_cast<int>(library::GENE_LIST.size()) + 1);
    EXPECT_EQ(view.file_name->text(), "No File");
}

// Hiding genes empties the gene box to "None"; showing them lists every gene again, without colours.
TEST_F(SharedHandlers, HidingGenesEmptiesTheGeneBox) {
    // The action's text names what the next trigger will do, so it changes with each one. The gene
    // list is shared library state, and hiding empties the list itself, not only the box.
    view.hide_gene_action->trigger();
    EXPECT_EQ(view.hide_gene_action->text(), "Show Gene");
    EXPECT_TRUE(library::GENE_LIST.empty());
    EXPECT_EQ(items(view.gene_box), QStringList{"None"});
    view.hide_gene_action->trigger();
    EXPECT_EQ(view.hide_gene_action->text(), "Hide Gene");
    EXPECT_EQ(view.gene_box->count(), static_cast<int>(library::GENE_LIST.size()) + 1);
    // A combo box keeps its rows in a QStandardItemModel by default, so a gene's colour can be
    // read from the foreground of its row.
    auto* entries = qobject_cast<QStandardItemModel*>(view.gene_box->model());
    const int myc = view.gene_box->findText("MYC");
    EXPECT_NE(entries->item(myc)->foreground().color(), QColor("#ff3333"));

    view.gene_name_action->trigger();
    EXPECT_EQ(view.gene_name_action->text(), "Show Gene Name");
    view.hide_track_lab_action->trigger();
    EXPECT_EQ(view.hide_track_lab_action->text(), "Show Track Label");
}

// The automatic resolution against the ladders of the examples.
TEST_F(SharedHandlers, AutomaticResolutionFollowsTheTwoTables) {
    const std::vector<std::string> full = {"5000",   "10000",  "25000",  "50000",
                                           "100000", "250000", "500000", "1000000"};
    // This ladder steps from 25 kb straight to 100 kb and ends there, so a choice has to land on a
    // resolution the file really has.
    const std::vector<std::string> sparse = {"5000", "10000", "25000", "100000"};
    struct Case {
        std::vector<std::string> ladder;
        std::int64_t res;
        std::int64_t span;
        std::int64_t chosen;
    };
    // Each case gives the ladder, the current resolution, the span in base pairs and the expected
    // choice. The choice can be coarser or finer than the current one: 300 Mb goes from 10 kb to
    // 500 kb, which makes 600 bins, and 3 Mb goes from 250 kb to 5 kb, again 600 bins.
    for (const Case& c : {Case{full, 10000, 300000000, 500000}, Case{full, 250000, 3000000, 5000},
                          Case{sparse, 10000, 20000000, 25000}, Case{full, 1000000, 500000, 5000},
                          Case{full, 1000000, 10000000, 25000}}) {
        SCOPED_TRACE(std::to_string(c.res) + " over " + std::to_string(c.span));
        // Each case gets its own controller, window and model, so no resolution carries over from
        // the case before.
        Cntlr ladder;
        SvdView window;
        SvdModel state;
        window.init_ui();
        ladder.set_model(&state);
        ladder.set_view(&window);
        // The state is set directly because no file is opened here; the box is then filled to
        // match, so that both start from the same resolution.
        ladder._state.resolutions = c.ladder;
        ladder._state.res = c.res;
        window.res_box->clear();
        for (const std::string& res : c.ladder) window.res_box->addItem(QString::fromStdString(library::get_res_name(std::stoll(res))));
        // This must follow the filling: a box that is not editable can only select a text it
        // already lists.
        window.res_box->setCurrentText(QString::fromStdString(library::get_res_name(c.res)));
        ladder._resolution._auto_res(c.span, c.span);
        EXPECT_EQ(ladder._state.res, c.chosen);
        EXPECT_EQ(window.res_box->currentText(), QString::fromStdString(library::get_res_name(c.chosen)));
    }
}

TEST_F(SharedHandlers, ColourChoicesBeforeAnyFile) {
    modals.colors = {QColor("#FF8040")};
    view.map_col_action->trigger();
    // Six colours run from white to the picked one in five equal steps per channel, rounded to the
    // nearest whole number. Green falls from 255 to 128 by 25.4 a step: 229.6 gives E6, 204.2
    // gives CC, 178.8 gives B3, 153.4 gives 99, and the last is 80.
    EXPECT_EQ(library::HEATMAP_COLOR,
              (std::vector<std::string>{"#ffffff", "#FFE6D9", "#FFCCB3", "#FFB38C", "#FF9966", "#FF8040"}));
    ASSERT_EQ(modals.file_requests.size(), 1u);  // the Cooler dialog follows, here cancelled
    EXPECT_EQ(modals.file_requests[0].filter, library::COOL_TYPE);

    view.loop_col_action->trigger();  // cancelled: nothing changes
    EXPECT_EQ(library::LOOP_COLOR, library::DEFAULT_LOOP_COLOR);
    modals.colors = {QColor("#00ff00")};
    view.loop_col_action->trigger();
    // The colour is stored in upper case, however it was picked.
    EXPECT_EQ(library::LOOP_COLOR, "#00FF00");

    // Percentiles typed without a file are dropped.
    view.col_perc_action->trigger();
    EXPECT_TRUE(view.col_perc_window->isVisible());
    view.col_perc_intra_box->setValue(0.5);
    view.col_perc_conf_button->click();
    EXPECT_FALSE(view.col_perc_window->isVisible());
    // The 0.5 typed above never reached the state, which still holds its earlier value.
    EXPECT_EQ(cntlr._state.col_perc[0], 0.95);
}

TEST_F(SharedHandlers, QuitEndsTheEventLoopFromMenuAndShortcut) {
    EXPECT_EQ(view.quit_action->shortcut(), QKeySequence("Ctrl+Q"));
    // The zero timer fires only once exec() is running. A quit triggered before that would have no
    // event loop to end, and exec() would then go on waiting.
    QTimer::singleShot(0, view.quit_action, &QAction::trigger);
    QTimer guard;  // the test must not hang; the guard ends with the test, so no later loop is ended
    guard.setSingleShot(true);
    // The guard exits with 1, so a quit that does nothing fails the comparison with 0 after five
    // seconds.
    QObject::connect(&guard, &QTimer::timeout, [] { QApplication::exit(1); });
    guard.start(5000);
    EXPECT_EQ(QApplication::exec(), 0);
}

}  // namespace
