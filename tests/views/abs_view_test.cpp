// The frame both mode windows share, checked on each window: the gene and track panel, the three side
// windows, the message box and file dialogs through the modal seam, the list and track helpers, the
// cursor shapes and the resize rule.
#include "views/abs_view.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QSlider>
#include <QStandardItem>
#include <QTest>
#include <memory>

#include "platform/widgets/range_slider.h"
#include "support/scripted_modals.h"
#include "utilities/library/settings.h"
#include "views/styles.h"
#include "views/svd_view.h"
#include "views/svr_view.h"

namespace {

// Runs one set of checks against SvdView and SvrView through a typed fixture. Each test gets a
// fresh window: SetUp sets the application folder and then calls init_ui, and the tests read the
// window's widget pointers only after that. Tests call the window's own helpers or send it Qt
// events, then read the result back from the widgets. Message boxes and file dialogs take their
// answers from queues in the shared modals object, which also records what was asked, so a test
// fills the queue before the call and inspects the record after it.
template <typename View>
class AbsViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        library::set_application_dir(CORVEX_SOURCE_DIR);
        view.init_ui();
    }

    // Equal minimum and maximum sizes mean the user cannot resize the dialog. The dialog must also
    // be built but still hidden once init_ui returns. The null check comes first because the lines
    // below it dereference the pointer.
    static void expect_side_window(QDialog* dialog, const QString& title, QSize size) {
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), title);
        EXPECT_EQ(dialog->minimumSize(), size);
        EXPECT_EQ(dialog->maximumSize(), size);
        EXPECT_TRUE(dialog->windowFlags() & Qt::WindowStaysOnTopHint);
        EXPECT_FALSE(dialog->isVisible());
    }

    // Declared before the view, so it is constructed first and destroyed last, and the scripted
    // answers outlive the window that asks for them.
    ScriptedModals modals;
    View view;
};

using Windows = ::testing::Types<SvdView, SvrView>;
// The type list goes through an alias because the comma between the two types would otherwise be
// split into separate macro arguments.
TYPED_TEST_SUITE(AbsViewTest, Windows);

TYPED_TEST(AbsViewTest, GeneAndTrackPanelStartsEmptyWithItsDefaults) {
    // The test body is a member of a class template derived from the fixture, so fixture members
    // are found only through this->.
    auto& v = this->view;
    EXPECT_EQ(v.add_gene->text(), "Add Gene");
    EXPECT_EQ(v.add_track->text(), "Add Track");
    EXPECT_EQ(v.gene_list->count(), 0);
    EXPECT_EQ(v.track_list->count(), 0);
    EXPECT_EQ(v.bins_slider->minimum(), 1000);
    EXPECT_EQ(v.bins_slider->maximum(), 10000);
    EXPECT_EQ(v.bins_slider->value(), 1000);
    EXPECT_EQ(v.bins->text(), "Bins: 1000");
    for (QListWidget* list : {v.gene_list, v.track_list}) {
        EXPECT_EQ(list->maximumWidth(), 200);
        EXPECT_EQ(list->styleSheet(), styles::LIST);
    }
    EXPECT_EQ(v.add_gene->styleSheet(), styles::ROUNDED_BUTTON);
    EXPECT_EQ(v.bins_slider->styleSheet(), styles::SLIDER);
}

TYPED_TEST(AbsViewTest, ColourPercentileWindowHoldsTheDefaultPercentiles) {
    auto& v = this->view;
    this->expect_side_window(v.col_perc_window, "Color Scale Percentile", {250, 200});
    struct Case {
        QDoubleSpinBox* box;
        double value;
    };
    // Percentiles are fractions from 0 to 1. Two decimals match the 0.01 step, so a default such
    // as 0.95 is held without rounding, and the second default sits exactly at the upper limit.
    for (const Case& c : {Case{v.col_perc_intra_box, 0.95}, Case{v.col_perc_inter_box, 1.0}}) {
        EXPECT_DOUBLE_EQ(c.box->value(), c.value);
        EXPECT_EQ(c.box->decimals(), 2);
        EXPECT_DOUBLE_EQ(c.box->singleStep(), 0.01);
        EXPECT_DOUBLE_EQ(c.box->minimum(), 0.0);
        EXPECT_DOUBLE_EQ(c.box->maximum(), 1.0);
    }
    EXPECT_EQ(v.col_perc_cncl_button->text(), "Cancel");
    EXPECT_EQ(v.col_perc_conf_button->text(), "Confirm");
    EXPECT_EQ(v.col_perc_conf_button->styleSheet(), styles::BORDERED_BUTTON);
}

TYPED_TEST(AbsViewTest, GeneWindowListsItsLabelsInOrder) {
    auto& v = this->view;
    this->expect_side_window(v.gene_window, "Gene Info", {200, 200});
    QLayout* layout = v.gene_window->layout();
    // Stops the test on a wrong count, since itemAt returns null past the end and the loop below
    // dereferences its result.
    ASSERT_EQ(layout->count(), 5);
    // Rows are in layout order, top to bottom. The trailing space after each colon is part of the
    // compared text.
    const std::vector<std::pair<QWidget*, QString>> expected{{v.gene_id, "Gene ID: "},
                                                             {v.gene_loci, "Loci: "},
                                                             {v.gene_chrom, "Chromosome: "},
                                                             {v.gene_strand, "Strand: "}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(layout->itemAt(i)->widget(), expected[i].first);
        EXPECT_EQ(qobject_cast<QLabel*>(expected[i].first)->text(), expected[i].second);
    }
    EXPECT_EQ(layout->itemAt(4)->widget(), v.remove_gene);
    EXPECT_EQ(v.remove_gene->text(), "Remove");
}

TYPED_TEST(AbsViewTest, TrackWindowStartsWithTheTrackDefaults) {
    auto& v = this->view;
    this->expect_side_window(v.track_window, "Track Info", {550, 500});
    EXPECT_EQ(v.track_file_path->text(), "BW File Path");
    EXPECT_EQ(v.track_name->text(), "Track Name");
    EXPECT_EQ(v.track_name->styleSheet(), styles::GREY_BORDERED_LINE_EDIT);
    EXPECT_EQ(v.track_rename->text(), "Rename");
    // With the count fixed at seven, the loop below covers the whole list, so an added or dropped
    // colour fails here. The order matters too, because refresh_track_window is checked by index.
    ASSERT_EQ(v.color_box->count(), 7);
    const QStringList colours{"Blue", "Red", "Green", "Yellow", "Black", "Purple", "Pink"};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(v.color_box->itemText(i), colours[i]);
    // The comparison is on text, so case counts: the starting style says "blue" in lower case,
    // while later updates carry the name just as it was passed, such as "Red".
    EXPECT_EQ(v.color_label->styleSheet(), "background-color: blue");
    EXPECT_EQ(v.more_color->text(), "+");
    EXPECT_EQ(v.track_type_box->currentText(), "Mean");
    EXPECT_EQ(v.track_type_box->count(), 3);
    EXPECT_DOUBLE_EQ(v.track_min->value(), 0.0);
    EXPECT_DOUBLE_EQ(v.track_max->value(), 5.0);
    for (QDoubleSpinBox* box : {v.track_min, v.track_max}) {
        EXPECT_EQ(box->decimals(), 2);
        EXPECT_DOUBLE_EQ(box->maximum(), 99.99);
    }
    EXPECT_EQ(v.track_height_slider->minimum(), 1);
    EXPECT_EQ(v.track_height_slider->maximum(), 20);
    EXPECT_EQ(v.track_height_slider->value(), 10);
    EXPECT_EQ(v.remove_track->text(), "Remove Track");
    EXPECT_EQ(v.remove_track->minimumSize(), QSize(120, 25));
    EXPECT_EQ(v.remove_track->maximumSize(), QSize(120, 25));
}

TYPED_TEST(AbsViewTest, MessageBoxKindsAnswerThroughTheSeam) {
    auto& v = this->view;
    auto& modals = this->modals;
    // One answer is used per box, in order, so this list must stay in step with the cases below:
    // Cancel gives 0 for the first "Confirm", and Yes gives 1 for the second.
    modals.buttons = {QMessageBox::Cancel, QMessageBox::Yes, QMessageBox::Ok, QMessageBox::Ok};
    struct Case {
        QString kind;
        int answer;
        QMessageBox::Icon icon;
        QMessageBox::StandardButtons buttons;
    };
    const Case cases[] = {
        {"Confirm", 0, QMessageBox::Question, QMessageBox::Yes | QMessageBox::Cancel},
        {"Confirm", 1, QMessageBox::Question, QMessageBox::Yes | QMessageBox::Cancel},
        {"Message", 1, QMessageBox::Information, QMessageBox::Ok},
        {"Warning", 1, QMessageBox::Warning, QMessageBox::Ok},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(v.refresh_message_box("Wait!", "Go on?", c.kind), c.answer) << c.kind.toStdString();
        // Taken after the call above has shown its box, so the last record belongs to this case.
        const ModalSeam::Message& shown = modals.messages.back();
        EXPECT_EQ(shown.icon, c.icon);
        EXPECT_EQ(shown.buttons, c.buttons);
        EXPECT_EQ(shown.parent, &v);
        EXPECT_EQ(shown.title, "Wait!");
        EXPECT_EQ(shown.text, "Go on?");
    }
}

// Before any file is chosen a save starts in the program's home folder and an import in the user's; then
// both start in the folder of the file last chosen.
TYPED_TEST(AbsViewTest, FileDialogsAskThroughTheSeamAndCancelToEmptyText) {
    auto& v = this->view;
    auto& modals = this->modals;
    // No path is queued yet, so the dialog counts as cancelled.
    EXPECT_EQ(v.save_file(), "");  // cancelled
    // A single path serves only the first import; the second finds the queue empty and returns
    // empty text.
    modals.paths = {"/data/sample.mcool"};
    EXPECT_EQ(v.read_file(library::COOL_TYPE), "/data/sample.mcool");
    EXPECT_EQ(v.read_file(library::BW_TYPE), "");  // cancelled
    // Cancelled dialogs are recorded as well, so three calls leave three requests.
    ASSERT_EQ(modals.file_requests.size(), 3u);
    const auto& save = modals.file_requests[0];
    EXPECT_EQ(save.caption, "Export");
    EXPECT_EQ(save.directory, QString::fromStdString(library::HOME_DIR()));
    EXPECT_EQ(save.filter, "");
    EXPECT_TRUE(save.save);
    const auto& open = modals.file_requests[1];
    EXPECT_EQ(open.caption, "Import");
    // The cancelled save before this import left no chosen file, so the user's home folder still
    // applies.
    EXPECT_EQ(open.directory, QDir::homePath());
    EXPECT_EQ(open.filter, library::COOL_TYPE);
    EXPECT_FALSE(open.save);
    EXPECT_EQ(modals.file_requests[2].filter, library::BW_TYPE);
    // The folder of "/data/sample.mcool", the only path chosen so far.
    EXPECT_EQ(modals.file_requests[2].directory, "/data");
}

TYPED_TEST(AbsViewTest, GeneAndTrackEntriesAreColoured) {
    auto& v = this->view;
    v.add_gene_name("MYC");    // an oncogene
    v.add_gene_name("GAPDH");  // not one
    ASSERT_EQ(v.gene_list->count(), 2);
    EXPECT_EQ(v.gene_list->item(0)->foreground().color(), QColor("red"));
    EXPECT_EQ(v.gene_list->item(1)->foreground().color(), QColor("blue"));

    v.add_track_file_name("a.bw");
    v.add_track_file_name("b.bw");
    EXPECT_EQ(v.track_list->item(1)->text(), "b.bw");
    EXPECT_EQ(v.track_list->item(1)->foreground().color(), QColor("blue"));
    // Rows count from 0, so this recolours "b.bw" alone, and the colour label in the track window
    // changes with it.
    v.set_track_color(1, "Red");
    EXPECT_EQ(v.track_list->item(1)->foreground().color(), QColor("red"));
    EXPECT_EQ(v.track_list->item(0)->foreground().color(), QColor("blue"));
    EXPECT_EQ(v.color_label->styleSheet(), "background-color: Red");

    // The returned item belongs to the caller, so the unique_ptr frees it.
    std::unique_ptr<QStandardItem> item(v.set_item_color("MYC", "#FF3333"));
    EXPECT_EQ(item->text(), "MYC");
    EXPECT_EQ(item->foreground().color(), QColor("#FF3333"));
}

TYPED_TEST(AbsViewTest, RefreshTrackWindowShowsTheTrackSettings) {
    auto& v = this->view;
    // Every value differs from the starting defaults, so a widget left untouched would fail.
    // "Green" is entry 2 of the colour list, and the type index 2 selects "Max".
    v.refresh_track_window("Green", 2, 1.5, 7.25, 4);
    EXPECT_EQ(v.color_box->currentIndex(), 2);
    EXPECT_EQ(v.color_label->styleSheet(), "background-color: Green");
    EXPECT_EQ(v.track_type_box->currentText(), "Max");
    EXPECT_DOUBLE_EQ(v.track_min->value(), 1.5);
    EXPECT_DOUBLE_EQ(v.track_max->value(), 7.25);
    EXPECT_EQ(v.track_height_slider->value(), 4);
}

TYPED_TEST(AbsViewTest, ClearCanvasPutsThePlaceholderBack) {
    auto& v = this->view;
    // setWidget takes ownership and deletes the widget it replaces, so the placeholder made by
    // init_ui is gone and clear_canvas has to supply another.
    v.fig1_canvas->setWidget(new QLabel("a figure"));
    v.clear_canvas();
    auto* label = qobject_cast<QLabel*>(v.fig1_canvas->widget());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "Drag your Cooler file here");
    EXPECT_EQ(label->font().pointSize(), 20);
    EXPECT_EQ(label->alignment(), Qt::AlignCenter);
    EXPECT_EQ(label->minimumSize(), QSize(80, 80));
}

TYPED_TEST(AbsViewTest, CursorShapeFollowsTheKind) {
    auto& v = this->view;
    const std::pair<QString, Qt::CursorShape> cases[] = {
        {"search", Qt::CrossCursor}, {"gene", Qt::PointingHandCursor}, {"move", Qt::ArrowCursor}};
    for (const auto& [kind, shape] : cases) {
        v.set_cursor(kind, 1);
        EXPECT_EQ(v.fig1_canvas->cursor().shape(), shape) << kind.toStdString();
    }
}

// The information box takes all extra height and each list half of it, truncated toward zero.
TYPED_TEST(AbsViewTest, ResizeRuleSharesExtraHeight) {
    auto& v = this->view;
    v.resize(v.width(), v.height() + 200);  // well above the height the layout needs
    struct Case {
        int taller_by;
        int info_min;
        int list_min;
    };
    // With no extra height the minimums are 200 and 150. At 100 taller they become 200 + 100 = 300
    // and 150 + 50 = 200. At -51 the half is -25.5, cut to -25, which gives 125 where rounding
    // down would give 124. At -400 the sums are -200 and -50, and both end at 0.
    for (const Case& c : {Case{100, 300, 200}, Case{-51, 149, 125}, Case{0, 200, 150}, Case{-400, 0, 0}}) {
        // Moving the start height instead of the window gives the wanted difference while the real
        // height stays put.
        v._in_height = v.height() - c.taller_by;
        // Old and new sizes are equal, so the rule has to work from the current height and
        // _in_height, not from the event. Sending it directly runs the handler at once, even
        // though the window is hidden.
        QResizeEvent event(v.size(), v.size());
        QCoreApplication::sendEvent(&v, &event);
        EXPECT_EQ(v.heatmap_info_box->minimumHeight(), c.info_min) << c.taller_by;
        EXPECT_EQ(v.gene_list->minimumHeight(), c.list_min) << c.taller_by;
        EXPECT_EQ(v.track_list->minimumHeight(), c.list_min) << c.taller_by;
    }
}

// Whatever the screen, the window shows at its start height and stays there: the boxes the rule grows
// never push the window's minimum above its height.
TYPED_TEST(AbsViewTest, ShownWindowKeepsItsStartHeight) {
    auto& v = this->view;
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_GE(v._in_height, available.height() - 100);
    v.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&v));
    // Lets queued layout and resize events run, so a late change of height would be caught below.
    QTest::qWait(50);
    EXPECT_EQ(v.height(), v._in_height);
    // At the start height there is no extra to share, so these are the same minimums as in the
    // zero case of the resize rule.
    EXPECT_EQ(v.heatmap_info_box->minimumHeight(), 200);
    EXPECT_EQ(v.gene_list->minimumHeight(), 150);
}

TYPED_TEST(AbsViewTest, SharedWidgetsCarryTheirAttributeNames) {
    auto& v = this->view;
    const std::pair<const char*, QObject*> attributes[] = {
        {"main_widget", v.main_widget},
        {"imp_cl_action", v.imp_cl_action},
        {"quit_action", v.quit_action},
        {"add_gene", v.add_gene},
        {"gene_list", v.gene_list},
        {"bins_slider", v.bins_slider},
        {"track_list", v.track_list},
        {"col_perc_intra_box", v.col_perc_intra_box},
        {"remove_gene", v.remove_gene},
        {"track_height_slider", v.track_height_slider},
        {"chr1_box", v.chr1_box},
        {"res_box", v.res_box},
        {"col_slider", v.col_slider},
        {"heatmap_info_box", v.heatmap_info_box},
        {"fig1_size_slider", v.fig1_size_slider},
        {"zoom_times", v.zoom_times},
        {"fig1_canvas", v.fig1_canvas},
        {"add_gene_list", v.add_gene_list},
        {"add_gene_conf_button", v.add_gene_conf_button},
    };
    for (const auto& [name, object] : attributes) {
        // Checked first because findChild returns null for an unknown name, and a null pointer
        // would then compare equal and pass.
        ASSERT_NE(object, nullptr) << name;
        // findChild searches all descendants and returns one match, so the name must lead to this
        // very object. The template keyword is needed because the type of v depends on the type
        // parameter.
        EXPECT_EQ(v.template findChild<QObject*>(name), object) << name;
    }
}

}  // namespace
