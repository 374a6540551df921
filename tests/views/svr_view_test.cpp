// The Reconstruction window as built at start: menus, query bar, control bar, the two figure areas,
// its own side windows, the assembly switch of its chromosome boxes and closing.
#include "views/svr_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSlider>
#include <QSplitter>

#include "platform/widgets/range_slider.h"
#include "utilities/library/resolution.h"
#include "views/styles.h"
#include "views/view_test_support.h"

namespace {

// Checks SvrView as init_ui leaves it: menu table, input fields, read-outs, buttons, the split
// figure area and the dialogs. The fixture builds one window per test, and the tests read its
// public members directly, turning menus and combo boxes into string lists for a single
// comparison. Some tests go on to act on the window: clearing the canvases, setting a cursor,
// switching the assembly, or closing it with its dialogs open. Several style sheets are compared
// with the constants in styles, so the look itself is not spelled out here.
class SvrViewTest : public ::testing::Test {
protected:
    // init_ui must run before each body, as the tests follow widget pointers without building
    // anything themselves.
    void SetUp() override { view.init_ui(); }
    SvrView view;
};

TEST_F(SvrViewTest, MenusListEveryEntryInOrderWithShortcutsAndStartStates) {
    // One line per entry as describe_menu writes it; ✓ belongs to the text, and the factor submenu
    // starts with it on x 1.5, not on the first entry. Adding, moving or renaming an entry, or
    // changing its shortcut or start state, breaks the comparison.
    const QStringList expected{
        "&File",
        "  imp_cl_action: Import Cooler [Ctrl+I]",
        "  imp_sv_action: Import SV List",
        "  imp_bw_action: Import BigWig (off)",
        "  imp_lp_action: Import Loop List (off)",
        "  ---",
        "  save_action: Save Figure [Ctrl+S] (off)",
        "  export_loop_action: Export Loop List as BEDPE",
        "&Functions",
        "  ref_action: Refresh [Ctrl+R] (off)",
        "  clear_gene_action: Clear All Genes (off)",
        "  remove_track_action: Remove Track [Del] (off)",
        "  call_lp_action: Call Loop (off)",
        "  remove_lp_action: Clear Loops (off)",
        "&Settings",
        "  > &Assembly",
        "    hg38_action: hg38 ✓",
        "    hg19_action: hg19",
        "    mm10_action: mm10",
        "    ---",
        "    import_gtf_action: Import Genes (GTF)…",
        "  > &Normalization",
        "    raw_norm_action: Raw ✓",
        "    ice_norm_action: ICE",
        "    cnv_norm_action: CNV",
        "  > &Gene Display",
        "    hide_gene_action: Hide Gene",
        "    gene_name_action: Hide Gene Name",
        "  hide_track_lab_action: Hide Track Label",
        "  > &Interaction Color Scale",
        "    inter_cl_fct1_action: Color Scale x 1",
        "    inter_cl_fct2_action: Color Scale x 1.5 ✓",
        "    inter_cl_fct3_action: Color Scale x 2",
        "    inter_cl_fct4_action: Color Scale x 2.5",
        "    inter_cl_fct5_action: Color Scale x 3",
        "    inter_cl_fct6_action: Color Scale x 3.5",
        "    inter_cl_fct7_action: Color Scale x 4",
        "  col_perc_action: Color Scale Percentile",
        "  map_col_action: Heatmap Color [Ctrl+C]",
        "  loop_col_action: Loop Color",
        "  ---",
        "  svd_mode_action: Switch to Discovery Mode [Ctrl+M]",
        "  ---",
        "  quit_action: Quit [Ctrl+Q]",
    };
    EXPECT_EQ(describe_menu_bar(view.menuBar()), expected);
    EXPECT_EQ(view.menuBar()->font().pointSize(), 16);
    // The submenu is reached through one of its actions. It is expected at the default menu size,
    // so the 16 pt of the menu bar must not be passed on to it.
    auto* factor_menu = qobject_cast<QMenu*>(view.inter_cl_fct1_action->associatedObjects().front());
    EXPECT_EQ(factor_menu->font().pointSize(), QApplication::font(factor_menu).pointSize());
}

TEST_F(SvrViewTest, QueryBarStartsWithAnEmptySv) {
    EXPECT_EQ(items(view.chr1_box), chromosomes(22, false));
    EXPECT_EQ(items(view.chr2_box), chromosomes(22, false));
    for (QLineEdit* edit : {view.bp1, view.bp2, view.ext}) {
        EXPECT_TRUE(edit->text().isEmpty());
        EXPECT_TRUE(edit->isEnabled());
        EXPECT_TRUE(edit->isClearButtonEnabled());
        EXPECT_EQ(edit->font().pointSize(), 14);
        EXPECT_EQ(edit->styleSheet(), styles::WHITE_BORDERED_LINE_EDIT);
    }
    // The caption names both strands; unchecked is the state in which the read-outs of the control
    // bar show + at start.
    for (QPushButton* strand : {view.str1, view.str2}) {
        EXPECT_EQ(strand->text(), "+/-");
        EXPECT_TRUE(strand->isCheckable());
        EXPECT_FALSE(strand->isChecked());
        EXPECT_EQ(strand->styleSheet(), styles::CHECKABLE_BUTTON);
    }
    QStringList labels;
    for (const std::string& label : library::DEFAULT_RES_LABELS()) labels << QString::fromStdString(label);
    EXPECT_EQ(items(view.res_box), labels);
    EXPECT_EQ(view.res_box->currentText(), "20kb");
    // Lower and upper end of the chosen range; the label below shows them followed by the maximum,
    // 50, separated by double tabs.
    EXPECT_EQ(view.col_slider->value(), std::make_pair(0, 25));
    EXPECT_EQ(view.col_slider->maximum(), 50);
    EXPECT_EQ(view.col_slider->tickInterval(), 1);
    EXPECT_EQ(view.col_label->text(), "0\t\t25\t\t50");
    EXPECT_EQ(items(view.sv_list_box), QStringList{"None"});
}

TEST_F(SvrViewTest, ControlBarStartsWithPlusStrandsAndIdleButtons) {
    // Listed in layout order, since the loop compares item i with row i by pointer. Spaces count
    // in the texts, such as the three before each +.
    const std::pair<QLabel*, QString> read_outs[] = {
        {view.file_name, "No File"},   {view.depth, "Seq Depth:"},       {view.sv_type, "SV Type: "},
        {view.chrom, "Chrom:"},        {view.location1, "Loci  #1:"},    {view.strand1, "Strand #1:   +"},
        {view.location2, "Loci  #2:"}, {view.strand2, "Strand #2:   +"}, {view.resolution, "Resolution:"},
        {view.counts, "Color Scale:"},
    };
    QLayout* info = view.heatmap_info_box->layout();
    // A shorter layout would make itemAt return null inside the loop, so a wrong count ends the
    // test here.
    ASSERT_EQ(info->count(), 10);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(info->itemAt(i)->widget(), read_outs[i].first);
        EXPECT_EQ(read_outs[i].first->text(), read_outs[i].second);
    }
    struct Button {
        QPushButton* button;
        QString text;
        bool enabled;
    };
    // Refresh and Clear Gene start disabled, the other four enabled.
    for (const Button& b :
         {Button{view.tri_mode, "Tri Mode", true}, Button{view.reconst, "Reconst", true},
          Button{view.refresh, "Refresh", false}, Button{view.clear_gene, "Clear Gene", false},
          Button{view.zoom_in, "In (+)", true}, Button{view.zoom_out, "Out (-)", true}}) {
        EXPECT_EQ(b.button->text(), b.text);
        EXPECT_EQ(b.button->isEnabled(), b.enabled) << b.text.toStdString();
    }
    EXPECT_TRUE(view.tri_mode->isCheckable());
    for (QSlider* slider : {view.fig1_size_slider, view.fig2_size_slider}) {
        EXPECT_EQ(slider->minimum(), 50);
        EXPECT_EQ(slider->maximum(), 300);
        EXPECT_EQ(slider->value(), 110);
        EXPECT_EQ(slider->tickInterval(), 20);
    }
    EXPECT_EQ(items(view.zoom_times), (QStringList{"x1.2", "x1.5", "x2.5", "x3", "x5", "x8", "x10"}));
    EXPECT_EQ(view.zoom_times->currentIndex(), 0);
}

TEST_F(SvrViewTest, TwoFigureAreasSideBySideTheSecondBlank) {
    // A QSplitter becomes the parent of the widgets added to it, so the canvas's parent leads to
    // it without a member of the view.
    auto* splitter = qobject_cast<QSplitter*>(view.fig1_canvas->parentWidget());
    ASSERT_NE(splitter, nullptr);
    EXPECT_EQ(splitter->orientation(), Qt::Horizontal);
    EXPECT_EQ(splitter->widget(0), view.fig1_canvas);
    EXPECT_EQ(splitter->widget(1), view.fig2_canvas);
    for (QScrollArea* area : {view.fig1_canvas, view.fig2_canvas}) {
        EXPECT_TRUE(area->acceptDrops());
        EXPECT_EQ(area->minimumSize(), QSize(400, 400));
        EXPECT_EQ(area->styleSheet(), styles::FIGURE_AREA);
    }
    auto* placeholder = qobject_cast<QLabel*>(view.fig1_canvas->widget());
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->text(), "Drag Your Cooler File Here");
    // No widget at all yet; the blank label arrives with clear_canvas below.
    EXPECT_EQ(view.fig2_canvas->widget(), nullptr);

    // clear_canvas leaves a hint on the left that differs from the first one in its capitals, so
    // the check can tell the two apart, and a blank white label on the right. The labels are
    // fetched again afterwards because QScrollArea deletes its old widget when it gets a new one,
    // and placeholder could then dangle.
    view.clear_canvas();
    EXPECT_EQ(qobject_cast<QLabel*>(view.fig1_canvas->widget())->text(), "Drag your Cooler file here");
    auto* blank = qobject_cast<QLabel*>(view.fig2_canvas->widget());
    ASSERT_NE(blank, nullptr);
    EXPECT_TRUE(blank->text().isEmpty());
    EXPECT_EQ(blank->styleSheet(), styles::WHITE_LABEL);

    // The label comes back as a raw pointer and is not placed in an area here, so the test takes
    // ownership and deletes it.
    std::unique_ptr<QLabel> no_figure(view.get_no_figure());
    EXPECT_EQ(no_figure->text(), "Reconstruct the Heatmap");
    EXPECT_EQ(no_figure->font().pointSize(), 20);
    EXPECT_EQ(no_figure->minimumSize(), QSize(80, 80));

    // The number picks the figure area: 2 changes the right one and the left keeps its arrow.
    view.set_cursor("gene", 2);
    EXPECT_EQ(view.fig2_canvas->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(view.fig1_canvas->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(SvrViewTest, WindowTakesTheScreenLessAMargin) {
    // Taken from the screen the test runs on. With 1920 by 1080 available, _in_width is 1820 and
    // _in_height 980, unless the layout's minimum height is larger.
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(view._in_width, available.width() - 100);
    // Never below the height the layout needs, which a small screen may not offer.
    EXPECT_EQ(view._in_height, std::max(available.height() - 100, view.minimumSizeHint().height()));
    EXPECT_EQ(view.height(), view._in_height);
    EXPECT_EQ(view.windowTitle(), "Reconstruction Mode");
}

TEST_F(SvrViewTest, SideWindowsHaveTheirSizesTitlesAndDefaults) {
    // Fixed in size: the given one, or larger where the fields need room to show their whole text.
    const std::tuple<QDialog*, QString, QSize> windows[] = {
        {view.add_gene_window, "Add gene", {250, 150}},
        {view.cl_window, "Call Loop", {350, 250}},
    };
    for (const auto& [dialog, title, size] : windows) {
        EXPECT_EQ(dialog->windowTitle(), title);
        // Equal limits mean the user cannot resize the dialog, while the next two checks leave
        // room for a larger size than the table gives.
        EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize());
        EXPECT_GE(dialog->minimumSize().width(), size.width());
        EXPECT_GE(dialog->minimumSize().height(), size.height());
        EXPECT_TRUE(dialog->windowFlags() & Qt::WindowStaysOnTopHint);
    }
    // This dialog must have exactly the listed size, so the allowance for growth above matters
    // just for the Call Loop window.
    EXPECT_EQ(view.add_gene_window->minimumSize(), QSize(250, 150));
    EXPECT_EQ(items(view.add_gene_bp), (QStringList{"Break Point #1", "Break Point #2"}));
    EXPECT_EQ(view.add_gene_list->count(), 0);
    EXPECT_FALSE(view.add_gene_list->styleSheet().contains("background-color"));

    EXPECT_EQ(view.cl_max_dist->text(), "3000000");
    EXPECT_EQ(view.cl_output_name->text(), "crestova_loop_list.txt");
    EXPECT_EQ(view.cl_max_dist->styleSheet(), styles::PADDED_WHITE_BORDERED_LINE_EDIT);
    EXPECT_DOUBLE_EQ(view.cl_fc_cutoff->value(), 1.5);
    EXPECT_DOUBLE_EQ(view.cl_prob_cutoff->value(), 0.95);
    for (QDoubleSpinBox* box : {view.cl_fc_cutoff, view.cl_prob_cutoff}) {
        EXPECT_EQ(box->decimals(), 2);
        EXPECT_DOUBLE_EQ(box->singleStep(), 0.01);
        EXPECT_DOUBLE_EQ(box->maximum(), 99.99);
    }
    // The check box has no text of its own; its caption is a separate label, "Pooling" in the list
    // below.
    EXPECT_TRUE(view.cl_pooling->isChecked());
    EXPECT_TRUE(view.cl_pooling->text().isEmpty());
    EXPECT_EQ(view.cl_cncl_button->text(), "Cancel");
    EXPECT_EQ(view.cl_sub_button->text(), "Submit");

    // Every caption of the call-loop window takes the window's 14 pt.
    QStringList captions;
    // findChildren goes through all descendants; labels without text are skipped, so the list
    // holds captions alone.
    for (const QLabel* label : view.cl_window->findChildren<QLabel*>()) {
        if (label->text().isEmpty()) continue;
        captions << label->text();
        EXPECT_EQ(label->font().pointSize(), 14) << label->text().toStdString();
    }
    // The order of findChildren follows how the widgets are nested and created, so the captions
    // are sorted to match the alphabetical list.
    captions.sort();
    EXPECT_EQ(captions, (QStringList{"Fold Enrichment Cutoff", "Max distance", "Output File Name", "Pooling",
                                     "Probability Cutoff"}));
}

TEST_F(SvrViewTest, AssemblySwitchRefillsBothChromosomeBoxes) {
    // 19 autosomes plus chrX and chrY make 21; there is no ALL entry to count in this window.
    view.set_genome("mm10");
    EXPECT_EQ(items(view.chr1_box), chromosomes(19, false));
    EXPECT_EQ(view.chr1_box->count(), 21);
    EXPECT_EQ(view.chr2_box->count(), 21);
    view.set_genome("hg38");
    EXPECT_EQ(view.chr2_box->count(), 24);
}

TEST_F(SvrViewTest, ClosingTheWindowClosesEverySideWindow) {
    view.show();
    QDialog* side_windows[] = {view.col_perc_window, view.gene_window, view.add_gene_window,
                               view.track_window, view.cl_window};
    // Each dialog is opened first, since one that was never visible would prove nothing after the
    // close.
    for (QDialog* dialog : side_windows) dialog->show();
    // The dialogs are not closed one by one here; the window's own closing has to reach them.
    EXPECT_TRUE(view.close());
    for (QDialog* dialog : side_windows)
        EXPECT_FALSE(dialog->isVisible()) << dialog->windowTitle().toStdString();
}

TEST_F(SvrViewTest, WindowWidgetsCarryTheirAttributeNames) {
    const std::pair<const char*, QObject*> attributes[] = {
        {"imp_sv_action", view.imp_sv_action},
        {"call_lp_action", view.call_lp_action},
        {"svd_mode_action", view.svd_mode_action},
        {"inter_cl_fct7_action", view.inter_cl_fct7_action},
        {"bp1", view.bp1},
        {"str2", view.str2},
        {"ext", view.ext},
        {"sv_list_box", view.sv_list_box},
        {"sv_type", view.sv_type},
        {"strand1", view.strand1},
        {"reconst", view.reconst},
        {"refresh", view.refresh},
        {"clear_gene", view.clear_gene},
        {"add_gene_bp", view.add_gene_bp},
        {"cl_window", view.cl_window},
        {"cl_max_dist", view.cl_max_dist},
        {"cl_fc_cutoff", view.cl_fc_cutoff},
        {"cl_prob_cutoff", view.cl_prob_cutoff},
        {"cl_pooling", view.cl_pooling},
        {"cl_output_name", view.cl_output_name},
        {"cl_cncl_button", view.cl_cncl_button},
        {"cl_sub_button", view.cl_sub_button},
        {"fig2_canvas", view.fig2_canvas},
        {"fig2_size_slider", view.fig2_size_slider},
    };
    for (const auto& [name, object] : attributes) {
        // Without this stop a null member would match the null that findChild returns for an
        // unknown name.
        ASSERT_NE(object, nullptr) << name;
        // Compared by pointer, so another object that carries the same name and is found first
        // would fail the check.
        EXPECT_EQ(view.findChild<QObject*>(name), object) << name;
    }
}

}  // namespace
