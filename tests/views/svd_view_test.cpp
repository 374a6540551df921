// The Discovery window as built at start: menus, query bar, control bar, figure area, its own side
// windows, the assembly switch of its chromosome boxes and closing.
#include "views/svd_view.h"

#include <gtest/gtest.h>

#include <QApplication>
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
#include <QTest>

#include "platform/widgets/range_slider.h"
#include "utilities/library/resolution.h"
#include "views/view_test_support.h"

namespace {

// Checks the state SvdView is in once init_ui has run, before a file is loaded or a button
// pressed. Each test gets its own window from the fixture, reads the public widget pointers and
// compares texts, ranges and sizes with fixed values. Menus and combo boxes are first turned into
// string lists by the shared helpers, so one comparison covers content and order. Two tests go
// further and act on the window: one switches the assembly, the other shows and closes it together
// with its dialogs.
class SvdViewTest : public ::testing::Test {
protected:
    // The tests dereference widget pointers that init_ui has to fill, so it runs here before each
    // body. GoogleTest builds a new fixture per test, so an assembly switched in one does not
    // reach another.
    void SetUp() override { view.init_ui(); }
    SvdView view;
};

TEST_F(SvdViewTest, MenusListEveryEntryInOrderWithShortcutsAndStartStates) {
    // Indentation shows depth: none for a menu title, two spaces for its entries, four for those
    // of a submenu. The ✓ is part of the action's own text, since describe_menu does not print a
    // checked state; "(off)" comes from isEnabled.
    const QStringList expected{
        "&File",
        "  imp_cl_action: Import Cooler [Ctrl+I]",
        "  imp_bw_action: Import BigWig (off)",
        "  imp_lp_action: Import Loop List (off)",
        "  ---",
        "  save_action: Save Figure [Ctrl+S] (off)",
        "  export_sv_action: Export SV List as BEDPE (off)",
        "&Functions",
        "  ref_action: Refresh [Ctrl+R] (off)",
        "  clear_action: Clear Loci Input",
        "  clear_gene_action: Clear All Genes (off)",
        "  remove_track_action: Remove Track [Del] (off)",
        "  remove_lp_action: Clear Loops (off)",
        "  ---",
        "  call_sv_action: Call SV (off)",
        "  scan_action: Scan Genome (off)",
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
        "  col_perc_action: Color Scale Percentile",
        "  map_col_action: Heatmap Color [Ctrl+C]",
        "  loop_col_action: Loop Color",
        "  ---",
        "  svr_mode_action: Switch to Reconstruction Mode [Ctrl+M]",
        "  ---",
        "  quit_action: Quit [Ctrl+Q]",
    };
    EXPECT_EQ(describe_menu_bar(view.menuBar()), expected);
}

TEST_F(SvdViewTest, MenuFontsAreLargeExceptAssemblyAndNormalization) {
    EXPECT_EQ(view.menuBar()->font().pointSize(), 16);
    for (QAction* top : view.menuBar()->actions()) EXPECT_EQ(top->menu()->font().pointSize(), 16);
    // A single associated object means front() below is the submenu itself and not a second widget
    // that shares the action.
    EXPECT_EQ(view.hide_gene_action->associatedObjects().size(), 1);
    auto* gene_menu = qobject_cast<QMenu*>(view.hide_gene_action->associatedObjects().front());
    EXPECT_EQ(gene_menu->font().pointSize(), 16);
    // These two submenus are reached through one of their actions. Their size must equal the
    // default for a menu, and the check against 16 keeps that comparison from passing where the
    // default happens to be 16.
    for (QAction* action : {view.hg38_action, view.raw_norm_action}) {
        auto* menu = qobject_cast<QMenu*>(action->associatedObjects().front());
        EXPECT_EQ(menu->font().pointSize(), QApplication::font(menu).pointSize());
        EXPECT_NE(menu->font().pointSize(), 16);
    }
}

TEST_F(SvdViewTest, QueryBarStartsOnTheWholeGenome) {
    EXPECT_EQ(items(view.chr1_box), chromosomes(22, true));
    EXPECT_EQ(items(view.chr2_box), chromosomes(22, true));
    EXPECT_EQ(view.chr1_box->currentText(), "ALL");
    EXPECT_EQ(view.go_button->text(), "Go");

    QStringList labels;
    for (const std::string& label : library::DEFAULT_RES_LABELS()) labels << QString::fromStdString(label);
    EXPECT_EQ(items(view.res_box), labels);
    EXPECT_EQ(view.res_box->currentText(), "20kb");

    EXPECT_EQ(view.col_slider->minimum(), 0);
    EXPECT_EQ(view.col_slider->maximum(), 50);
    // The pair holds both ends of the chosen range, here 0 and 25 on a scale to 50. The label
    // below repeats these three numbers in one text, with double tabs as spacing.
    EXPECT_EQ(view.col_slider->value(), std::make_pair(0, 25));
    EXPECT_EQ(view.col_slider->tickInterval(), 1);
    EXPECT_EQ(view.col_slider->barColor(), QColor("#836eaa"));
    EXPECT_EQ(view.col_label->text(), "0\t\t25\t\t50");
    EXPECT_EQ(view.col_label->font().pointSize(), 12);

    // With ALL chosen at start the position fields are disabled, though each already has its clear
    // button.
    for (QLineEdit* edit : {view.loci11, view.loci12, view.loci21, view.loci22}) {
        EXPECT_TRUE(edit->text().isEmpty());
        EXPECT_FALSE(edit->isEnabled());
        EXPECT_TRUE(edit->isClearButtonEnabled());
        EXPECT_EQ(edit->alignment(), Qt::AlignCenter);
        EXPECT_EQ(edit->font().pointSize(), 14);
    }
    EXPECT_TRUE(view.gene_box->isEditable());
    EXPECT_EQ(view.gene_box->itemText(0), "None");
}

TEST_F(SvdViewTest, ControlBarStartsWithEmptyReadOuts) {
    // Row order matters: the loop below compares row i with the layout's item i by pointer, then
    // checks the text, trailing spaces included.
    const std::pair<QLabel*, QString> read_outs[] = {
        {view.file_name, "No File"},      {view.depth, "Seq Depth:"},    {view.chrom, "Chrom:"},
        {view.resolution, "Resolution:"}, {view.counts, "Color Scale:"}, {view.location1, "Loci  #1:"},
        {view.location2, "Loci  #2:"},    {view.coord_x, "Chr #1: "},    {view.coord_y, "Chr #2: "},
    };
    QLayout* info = view.heatmap_info_box->layout();
    // Stops the test on another count, because itemAt returns null past the end and the loop would
    // dereference it.
    ASSERT_EQ(info->count(), 9);
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(info->itemAt(i)->widget(), read_outs[i].first);
        EXPECT_EQ(read_outs[i].first->text(), read_outs[i].second);
    }
    EXPECT_EQ(view.heatmap_info_box->title(), "Heatmap Info");
    EXPECT_EQ(view.heatmap_info_box->font().pointSize(), 14);
    EXPECT_EQ(view.heatmap_info_box->alignment(), Qt::AlignHCenter);

    EXPECT_EQ(view.tri_mode->text(), "TRI Mode");
    EXPECT_TRUE(view.tri_mode->isCheckable());
    EXPECT_FALSE(view.tri_mode->isChecked());
    EXPECT_EQ(view.clear->text(), "Clear");
    EXPECT_EQ(view.fig1_size_slider->minimum(), 100);
    EXPECT_EQ(view.fig1_size_slider->maximum(), 400);
    EXPECT_EQ(view.fig1_size_slider->value(), 110);
    EXPECT_EQ(view.fig1_size_slider->tickInterval(), 20);

    const std::pair<QPushButton*, QString> buttons[] = {
        {view.zoom_in, "In (+)"},   {view.zoom_out, "Out (-)"}, {view.move_up, "Move ↑"},
        {view.move_down, "Move ↓"}, {view.move_left, "Move ←"}, {view.move_right, "Move →"},
    };
    for (const auto& [button, text] : buttons) EXPECT_EQ(button->text(), text);
    EXPECT_EQ(items(view.zoom_times), (QStringList{"x1.2", "x1.5", "x2.5", "x3", "x5", "x8", "x10"}));
    EXPECT_EQ(view.zoom_times->currentText(), "x1.2");
    EXPECT_EQ(items(view.move_times), (QStringList{"25%", "50%", "75%", "100%"}));
    EXPECT_EQ(view.move_times->currentText(), "50%");
}

TEST_F(SvdViewTest, FigureAreaInvitesADrop) {
    EXPECT_TRUE(view.fig1_canvas->acceptDrops());
    EXPECT_EQ(view.fig1_canvas->minimumSize(), QSize(750, 625));
    EXPECT_EQ(view.fig1_canvas->alignment(), Qt::AlignCenter);
    // The drop hint is the scroll area's content widget. qobject_cast gives null for another type,
    // so the assert must come before the text is read.
    auto* label = qobject_cast<QLabel*>(view.fig1_canvas->widget());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "Drag Your Cooler File Here");
    EXPECT_EQ(label->font().pointSize(), 20);
}

TEST_F(SvdViewTest, WindowTakesTheScreenLessAMargin) {
    // Expected sizes follow the screen the test runs on. With 1920 by 1080 available, _in_width is
    // 1720 and _in_height 1030, or the layout's minimum height if that is larger.
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(view._in_width, available.width() - 200);
    // Never below the height the layout needs, which a small screen may not offer.
    EXPECT_EQ(view._in_height, std::max(available.height() - 50, view.minimumSizeHint().height()));
    EXPECT_EQ(view.height(), view._in_height);
    EXPECT_EQ(view.windowTitle(), "Discovery Mode");
    EXPECT_FALSE(view.isVisible());
}

TEST_F(SvdViewTest, SideWindowsHaveTheirSizesTitlesAndDefaults) {
    const std::tuple<QDialog*, QString, QSize> windows[] = {
        {view.add_gene_window, "Add gene", {250, 150}},
        {view.sv_window, "Call SV", {400, 350}},
        {view.mouse_select_window, "Please Select", {200, 80}},
    };
    for (const auto& [dialog, title, size] : windows) {
        EXPECT_EQ(dialog->windowTitle(), title);
        // Equal minimum and maximum make the dialog fixed in size.
        EXPECT_EQ(dialog->minimumSize(), size);
        EXPECT_EQ(dialog->maximumSize(), size);
        EXPECT_TRUE(dialog->windowFlags() & Qt::WindowStaysOnTopHint);
        EXPECT_FALSE(dialog->isVisible());
    }
    EXPECT_EQ(view.add_gene_cncl_button->text(), "Cancel");
    EXPECT_EQ(view.add_gene_conf_button->text(), "Confirm");
    EXPECT_EQ(view.mouse_zoom_in_button->text(), "Zoom In");
    EXPECT_EQ(view.mouse_call_sv_button->text(), "Call SV");

    // No ALL entry here: chr1 to chr22, chrX and chrY, 24 in total.
    EXPECT_EQ(items(view.sv_chr1), chromosomes(22, false));
    EXPECT_EQ(items(view.sv_chr2), chromosomes(22, false));
    EXPECT_EQ(items(view.sv_bal), (QStringList{"Raw", "ICE", "CNV"}));
    EXPECT_EQ(view.sv_bal->currentText(), "Raw");
    EXPECT_DOUBLE_EQ(view.sv_cutoff->value(), 0.5);
    EXPECT_EQ(view.sv_cutoff->decimals(), 2);
    EXPECT_DOUBLE_EQ(view.sv_cutoff->singleStep(), 0.01);
    EXPECT_DOUBLE_EQ(view.sv_cutoff->maximum(), 99.99);
    EXPECT_EQ(view.sv_output_name->text(), "corvex_sv_list.txt");
    // Unlike the position fields of the query bar, these accept input from the start.
    for (QLineEdit* edit : {view.sv_loci11, view.sv_loci12, view.sv_loci21, view.sv_loci22}) {
        EXPECT_TRUE(edit->text().isEmpty());
        EXPECT_TRUE(edit->isEnabled());
    }
    EXPECT_EQ(view.sv_cncl_button->text(), "Cancel");
    EXPECT_EQ(view.sv_sub_button->text(), "Submit");
}

TEST_F(SvdViewTest, AssemblySwitchRefillsOnlyTheQueryBarBoxes) {
    // mm10 has 19 autosomes, so with ALL, chrX and chrY the boxes hold 22 entries. Refilling must
    // replace the old items, not add to them, and leave ALL selected.
    view.set_genome("mm10");
    EXPECT_EQ(items(view.chr1_box), chromosomes(19, true));
    EXPECT_EQ(items(view.chr2_box), chromosomes(19, true));
    EXPECT_EQ(view.chr1_box->count(), 22);
    EXPECT_EQ(view.chr1_box->currentText(), "ALL");
    // The Call SV boxes keep the 22 autosomes plus chrX and chrY they were filled with at start.
    EXPECT_EQ(view.sv_chr1->count(), 24);
    EXPECT_EQ(view.sv_chr2->count(), 24);
    // The second switch shows that the boxes can also grow again: 22 autosomes, ALL, chrX and chrY
    // make 25.
    view.set_genome("hg19");
    EXPECT_EQ(view.chr2_box->count(), 25);
}

TEST_F(SvdViewTest, ClosingTheWindowClosesEverySideWindow) {
    view.show();
    QDialog* side_windows[] = {view.col_perc_window, view.gene_window, view.add_gene_window,
                               view.track_window,    view.sv_window,   view.mouse_select_window};
    // A dialog that was never shown would pass the last check trivially, so all six are opened
    // before the window closes.
    for (QDialog* dialog : side_windows) dialog->show();
    // close returns false if the close event is ignored, so this also shows that nothing held the
    // window open.
    EXPECT_TRUE(view.close());
    EXPECT_FALSE(view.isVisible());
    for (QDialog* dialog : side_windows)
        EXPECT_FALSE(dialog->isVisible()) << dialog->windowTitle().toStdString();
}

TEST_F(SvdViewTest, WindowWidgetsCarryTheirAttributeNames) {
    const std::pair<const char*, QObject*> attributes[] = {
        {"go_button", view.go_button},
        {"loci11", view.loci11},
        {"loci22", view.loci22},
        {"gene_box", view.gene_box},
        {"coord_x", view.coord_x},
        {"coord_y", view.coord_y},
        {"clear", view.clear},
        {"move_left", view.move_left},
        {"move_times", view.move_times},
        {"tri_mode", view.tri_mode},
        {"sv_window", view.sv_window},
        {"sv_chr2", view.sv_chr2},
        {"sv_loci21", view.sv_loci21},
        {"sv_bal", view.sv_bal},
        {"sv_cutoff", view.sv_cutoff},
        {"sv_output_name", view.sv_output_name},
        {"sv_sub_button", view.sv_sub_button},
        {"mouse_select_window", view.mouse_select_window},
        {"mouse_call_sv_button", view.mouse_call_sv_button},
        {"svr_mode_action", view.svr_mode_action},
        {"call_sv_action", view.call_sv_action},
    };
    for (const auto& [name, object] : attributes) {
        // A null member must stop the test: findChild also returns null for an unknown name, and
        // the comparison below would then pass.
        ASSERT_NE(object, nullptr) << name;
        // findChild searches all descendants of the window, so a match also shows that the object,
        // dialogs included, hangs below it in the ownership tree.
        EXPECT_EQ(view.findChild<QObject*>(name), object) << name;
    }
}

}  // namespace
