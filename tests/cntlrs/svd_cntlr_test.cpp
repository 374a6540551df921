// Journeys through the Discovery window on the GM12878 fixtures: open, navigate, change the display, select
// and call SVs, and the mistakes a user can make on the way.
#include <QDialog>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QListWidget>
#include <QProgressDialog>
#include <QScrollBar>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtConcurrent>

#include "cntlrs/discovery_fixture.h"
#include "cntlrs/sv_call_runner.h"
#include "platform/cooler/cooler.h"
#include "platform/widgets/range_slider.h"
#include "utilities/corvex_api.h"
#include "utilities/library/genome.h"
#include "utilities/library/resolution.h"
#include "utilities/library/canvas_files.h"
#include "views/view_test_support.h"

namespace {

using namespace discovery_test;

constexpr std::int64_t kChr1 = 249250621;  // hg19

std::string read_text(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

QStringList region(const SvdView& view) {
    return {view.loci11->text(), view.loci12->text(), view.loci21->text(), view.loci22->text()};
}

class Journey : public DiscoveryTest {
protected:
    // chr1 against itself between the given bounds, drawn square.
    void show_chr1(const QString& start, const QString& end) {
        choose(view.chr1_box, "chr1");
        choose(view.chr2_box, "chr1");
        type_region(start, end, start, end);
        view.go_button->click();
        ASSERT_EQ(model.get_chr1(), "chr1");
    }
    std::size_t heat_map_rows() const { return static_cast<std::size_t>(model.get_heatmap1().big()->rows()); }
};

// Journey 1: drop → whole genome; chr1 vs chr2; a region with Enter; the automatic resolution; colour scale;
// percentiles; normalisations with their fallback; saving in three formats.
TEST_F(Journey, OpenNavigateAndChangeTheDisplay) {
    open_hg19(kMcool);
    ASSERT_EQ(cntlr.file_path, kMcool);
    EXPECT_EQ(model.get_chr1(), "ALL");
    EXPECT_EQ(model.get_res(), 1000000);
    ASSERT_FALSE(model.heatmap1_is_empty());
    const auto chroms = library::get_cum_sum(*library::check_res(kMcool, "1000000"), 1000000);
    EXPECT_EQ(model.get_heatmap1().big()->rows(), chroms.back());
    ASSERT_NE(figure_widget(), nullptr);
    EXPECT_EQ(view.file_name->text(), "gm12878.mcool");
    EXPECT_EQ(view.chrom->text(), "Chrom: ALL vs ALL");
    EXPECT_EQ(view.resolution->text(), "Resolution: 1mb");
    EXPECT_EQ(items(view.res_box), (QStringList{"100kb", "200kb", "500kb", "1mb"}));
    EXPECT_FALSE(view.zoom_in->isEnabled());
    EXPECT_TRUE(view.call_sv_action->isEnabled());
    EXPECT_TRUE(take_messages().isEmpty());

    choose(view.chr1_box, "chr1");
    EXPECT_EQ(view.chr2_box->currentText(), "chr1");
    choose(view.chr2_box, "chr2");
    EXPECT_FALSE(view.tri_mode->isEnabled());
    view.go_button->click();
    EXPECT_EQ(model.get_chr1(), "chr1");
    EXPECT_EQ(model.get_chr2(), "chr2");
    EXPECT_EQ(view.chrom->text(), "Chrom: chr1 vs chr2");
    EXPECT_EQ(view.location1->text(), "Loci. #1: 0 ~ 249.25");

    // 10 Mb on each axis: the 16 Mb row of the zoom-in table wants 20 or 25 kb, which the file lacks, so the
    // next finer entry than 1 Mb is drawn.
    type_region("10000000", "20000000", "30000000", "40000000");
    QTest::keyClick(view.loci22, Qt::Key_Return);
    EXPECT_EQ(model.get_res(), 500000);
    EXPECT_EQ(view.res_box->currentText(), "500kb");
    EXPECT_EQ(model.get_loci1(), "10000000");
    EXPECT_EQ(model.get_loci4(), "40000000");
    EXPECT_EQ(view.location2->text(), "Loci. #2: 30.0 ~ 40.0");
    EXPECT_EQ(heat_map_rows(), 20u);

    // The colour slider: the label follows the handles and the map is drawn again.
    const HeatMapCanvas* before = figure_widget();
    const int cap = static_cast<int>(model.get_counts());
    // The scale under the slider is spread by tabs, so its last value sits under the slider's end.
    EXPECT_EQ(view.col_label->text(), QString("0\t\t%1\t\t%2").arg(cap / 2).arg(cap));
    view.col_slider->setValue(1, cap);
    emit view.col_slider->sliderReleased();
    EXPECT_EQ(view.counts->text(), QString("Color Scale: 1 ~ %1").arg(cap));
    EXPECT_NE(figure_widget(), before);

    // Percentiles on one chromosome set the cap from the map's own values.
    show_chr1("10000000", "20000000");
    view.col_perc_action->trigger();
    view.col_perc_intra_box->setValue(0.5);
    view.col_perc_conf_button->click();
    EXPECT_EQ(model.get_counts(), library::get_col_perc_value(model.get_count_list(), 50));
    EXPECT_EQ(view.col_slider->maximum(), static_cast<int>(model.get_counts()));

    // ICE and CNV read their weight columns; the map holds balanced values.
    const double raw_max = model.get_heatmap1().big()->maxCoeff();
    view.ice_norm_action->trigger();
    EXPECT_EQ(view.ice_norm_action->text(), "ICE ✓");
    EXPECT_EQ(model.get_balance(), "ice");
    EXPECT_NE(model.get_heatmap1().big()->maxCoeff(), raw_max);
    view.cnv_norm_action->trigger();
    EXPECT_EQ(view.cnv_norm_action->text(), "CNV ✓");
    EXPECT_EQ(view.ice_norm_action->text(), "ICE");
    EXPECT_FALSE(model.heatmap1_is_empty());
    view.raw_norm_action->trigger();
    EXPECT_EQ(view.raw_norm_action->text(), "Raw ✓");
    EXPECT_EQ(model.get_heatmap1().big()->maxCoeff(), raw_max);
    EXPECT_TRUE(take_messages().isEmpty());

    QTemporaryDir dir;
    for (const char* name : {"map.png", "map.pdf", "map.svg"}) {
        SCOPED_TRACE(name);
        modals.paths = {dir.filePath(name)};
        view.save_action->trigger();
        const std::string written = read_text(dir.filePath(name).toStdString());
        ASSERT_GT(written.size(), 100u);
        const std::string kind = std::string(name).substr(4);
        const std::string mark = kind == "png" ? "PNG" : kind == "pdf" ? "%PDF" : "<svg";
        EXPECT_NE(written.substr(0, 400).find(mark), std::string::npos);
    }
    modals.paths = {dir.filePath("absent/map.png")};
    view.save_action->trigger();
    EXPECT_EQ(take_messages(), QStringList{"Warning!: Illegal file name, please try again!"});
}

// The real 2 Mb map has no weights: ICE falls back to raw with its message.
TEST_F(Journey, IceOnAFileWithoutWeightsFallsBackToRaw) {
    view.hg19_action->trigger();
    modals.paths = {QString::fromStdString(k2Mb)};  // a ".cool" file comes by the menu; drops take ".mcool"
    view.imp_cl_action->trigger();
    EXPECT_EQ(take_messages(), QStringList{"Warning!: Resolution not found!"});
    EXPECT_EQ(items(view.res_box), QStringList{"2mb"});
    ASSERT_FALSE(model.heatmap1_is_empty());
    view.ice_norm_action->trigger();
    EXPECT_EQ(take_messages(), QStringList{"Warning!: ICE not found!"});
    EXPECT_EQ(view.raw_norm_action->text(), "Raw ✓");
    EXPECT_EQ(view.ice_norm_action->text(), "ICE");
    EXPECT_EQ(model.get_balance(), "raw");
    EXPECT_FALSE(model.heatmap1_is_empty());
}

// Journey 2: genes, a track, loop lists and the display switches.
TEST_F(Journey, GenesTracksLoopsAndSwitches) {
    open_hg19(kMcool);
    choose(view.gene_box, "MYC");
    EXPECT_EQ(model.get_chr1(), "chr8");
    EXPECT_TRUE(view.tri_mode->isChecked());
    EXPECT_TRUE(cntlr._state.tri_mode);
    EXPECT_EQ(*cntlr._state.dpi1, 130);
    EXPECT_EQ(region(view), (QStringList{"128248315", "129253680", "", ""}));
    EXPECT_EQ(view.location2->text(), "Triangle Mode");

    // Within 500 kb of chr1's start the region begins at 0.
    choose(view.gene_box, "OR4F5");
    EXPECT_TRUE(take_messages().isEmpty());
    EXPECT_EQ(region(view), (QStringList{"0", "570008", "", ""}));
    EXPECT_EQ(model.get_loci1(), "0");
    EXPECT_EQ(view.gene_list->count(), 2);
    ASSERT_FALSE(model.get_gene_list().empty());  // drawn under the map

    type_region("0", "1000000", "", "");
    view.add_gene->click();
    EXPECT_TRUE(view.add_gene_window->isVisible());
    EXPECT_EQ(items(view.add_gene_list), QStringList{"SAMD11"});
    view.add_gene_conf_button->click();
    EXPECT_EQ(model.get_gene_name_list(), (std::vector<std::string>{"MYC", "OR4F5", "SAMD11"}));
    view.gene_list->setCurrentRow(0);
    view.remove_gene->click();
    EXPECT_EQ(model.get_gene_name_list(), (std::vector<std::string>{"OR4F5", "SAMD11"}));
    EXPECT_TRUE(view.clear_gene_action->isEnabled());
    view.clear_gene_action->trigger();
    EXPECT_EQ(view.gene_list->count(), 0);
    EXPECT_FALSE(view.clear_gene_action->isEnabled());

    modals.paths = {QString(CORVEX_TEST_DATA_DIR) + "/bigwig/test.bw"};
    view.add_track->click();
    ASSERT_EQ(model.get_track_list().size(), 1u);
    EXPECT_EQ(view.track_list->item(0)->text(), "test.bw");
    // The track names its chromosomes "1", "10": the map draws without it, and says so once, not on every redraw.
    const QStringList notice = take_messages();
    ASSERT_EQ(notice.size(), 1);
    EXPECT_TRUE(notice[0].startsWith("Warning!: Drawn without:\nTrack ")) << notice[0].toStdString();
    EXPECT_TRUE(notice[0].contains("test.bw has no data for chr1:0-1000000.")) << notice[0].toStdString();
    view.go_button->click();
    EXPECT_TRUE(take_messages().isEmpty());

    QTemporaryDir dir;
    const QString loops = dir.filePath("loops.txt"), bad = dir.filePath("bad.txt");
    std::ofstream(loops.toStdString()) << "chr1\t100000\t200000\tchr1\t600000\t700000\n";
    std::ofstream(bad.toStdString()) << "chr1\t100000\t200000\tchr1\t600000\nchr1\t1\n";
    modals.paths = {loops};
    const HeatMapCanvas* before = figure_widget();
    view.imp_lp_action->trigger();
    EXPECT_EQ(model.get_loop_list_size(), 1u);
    EXPECT_NE(figure_widget(), before);
    before = figure_widget();
    modals.paths = {bad};
    view.imp_lp_action->trigger();
    EXPECT_EQ(take_messages(), QStringList{"Error!: Illegal loop file format!"});
    EXPECT_EQ(model.get_loop_list_size(), 1u);
    EXPECT_EQ(figure_widget(), before);

    for (QAction* toggle : {view.gene_name_action, view.hide_track_lab_action}) {
        const QString shown = toggle->text();
        toggle->trigger();
        EXPECT_TRUE(toggle->text().startsWith("Show")) << shown.toStdString();
        toggle->trigger();
        EXPECT_EQ(toggle->text(), shown);
    }
    EXPECT_TRUE(take_messages().isEmpty());
}

// Journey 3: zoom, move, keys, wheel and double-click.
TEST_F(Journey, ZoomMoveWheelAndDoubleClick) {
    open_hg19(kMcool);
    // Double-click at the crossing of chr2 (rows) and chrX (columns) of the whole genome.
    const auto& ticks = model.get_heatmap1().get_x_ticks();
    QTest::mouseDClick(figure_widget(), Qt::LeftButton, {}, pixel_of(ticks[22], ticks[1]));
    EXPECT_EQ(model.get_chr1(), "chr2");
    EXPECT_EQ(model.get_chr2(), "chrX");
    // Opened at 500 kb, then the automatic choice for spans of 243 and 155 Mb: the file's next finer level.
    EXPECT_EQ(model.get_res(), 200000);

    choose(view.chr1_box, "chr1");
    choose(view.chr2_box, "chr1");
    type_region("", "", "", "");
    view.go_button->click();
    view.zoom_in->click();
    EXPECT_EQ(region(view), (QStringList{"20770885", "228479736", "20770885", "228479736"}));
    type_region("10000000", "20000000", "10000000", "20000000");
    view.zoom_out->click();
    EXPECT_EQ(region(view), (QStringList{"9000000", "21000000", "9000000", "21000000"}));

    type_region("10000000", "20000000", "10000000", "20000000");
    view.move_up->click();
    EXPECT_EQ(region(view), (QStringList{"5000000", "15000000", "10000000", "20000000"}));
    view.move_down->click();
    view.move_left->click();
    EXPECT_EQ(region(view), (QStringList{"10000000", "20000000", "5000000", "15000000"}));
    view.move_right->click();
    EXPECT_EQ(region(view), (QStringList{"10000000", "20000000", "10000000", "20000000"}));
    QTest::keyClick(view.main_widget, Qt::Key_W);
    EXPECT_EQ(view.loci11->text(), "5000000");
    QTest::keyClick(view.main_widget, Qt::Key_Equal);
    EXPECT_EQ(*cntlr._state.dpi1, 185);

    // The wheel toward the user zooms to a third about the pointer; away from the user, out to three times.
    type_region("10000000", "22000000", "10000000", "22000000");
    view.go_button->click();
    const double t = library::get_times(model.get_res()), e = library::get_error(model.get_res());
    const double x = 6 * t - e / t, y = 3 * t - e / t;  // 16 Mb across, 13 Mb down
    wheel(pixel_of(x, y), -120);
    // A pixel is a fraction of a bin: the centre is the pointer's within one bin.
    const double bin = static_cast<double>(model.get_res());
    const QStringList zoomed = region(view);
    EXPECT_NEAR(zoomed[0].toDouble(), 11000000, bin);
    EXPECT_NEAR(zoomed[1].toDouble(), 15000000, bin);
    EXPECT_NEAR(zoomed[2].toDouble(), 14000000, bin);
    EXPECT_NEAR(zoomed[3].toDouble(), 18000000, bin);
    EXPECT_EQ(zoomed[1].toLongLong() - zoomed[0].toLongLong(), 4000000);
    wheel(pixel_of(1, 1), 120);
    EXPECT_EQ(view.loci11->text().toLongLong() < 11000000, true);
    EXPECT_GT(view.loci12->text().toLongLong() - view.loci11->text().toLongLong(), 4000000);

    // Two notches within two seconds zoom once.
    const QStringList once = region(view);
    {
        HeatMapCanvas* canvas = figure_widget();
        const QPoint centre = pixel_of(1, 1);
        QWheelEvent first(centre, canvas->mapToGlobal(centre), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(canvas, &first);
        const QStringList after_first = region(view);
        EXPECT_NE(after_first, once);
        canvas = figure_widget();
        QWheelEvent second(centre, canvas->mapToGlobal(centre), QPoint(), QPoint(0, -120), Qt::NoButton,
                           Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(canvas, &second);
        EXPECT_EQ(region(view), after_first);
    }
    EXPECT_TRUE(take_messages().isEmpty());
}

// In a window just wide enough for the whole figure, the whole genome shows its colour bar with its numbers.
TEST_F(Journey, WholeGenomeShowsTheNumbersOfItsColourBar) {
    view.resize(1300, 900);
    view.show();
    view.hg19_action->trigger();
    modals.paths = {QString::fromStdString(k2Mb)};  // the real 2 Mb map, by the menu
    view.imp_cl_action->trigger();
    take_messages();
    const auto& axes = figure_widget()->figure().axes();
    ASSERT_EQ(axes.size(), 2u);  // the map and its colour bar
    const QRectF bar = axes[1]->drawnBounds(axes[1]->transform());
    const int left = view.fig1_canvas->horizontalScrollBar()->value();
    EXPECT_LE(bar.right(), left + view.fig1_canvas->viewport()->width());
    EXPECT_GE(axes[0]->drawnBounds(axes[0]->transform()).left(), left);
}

// Near a chromosome's end a move goes as far as the chromosome allows and keeps the window's width; at the
// end itself it does nothing.
TEST_F(Journey, MoveNearAChromosomeEndGoesAsFarAsItCan) {
    open_hg19(kMcool);
    choose(view.chr1_box, "chr1");
    choose(view.chr2_box, "chr1");
    const QString chr1_end = "249250621";
    const struct {
        QStringList from;
        QPushButton* button;
        QStringList to;
    } cases[] = {
        {{"10000000", "20000000", "240000000", "248000000"}, view.move_right,
         {"10000000", "20000000", "241250621", chr1_end}},
        {{"10000000", "20000000", "1000000", "3000000"}, view.move_left, {"10000000", "20000000", "0", "2000000"}},
        {{"2000000", "12000000", "10000000", "20000000"}, view.move_up, {"0", "10000000", "10000000", "20000000"}},
        {{"245000000", chr1_end, "10000000", "20000000"}, view.move_down, {"245000000", chr1_end, "10000000", "20000000"}},
        {{"0", "4000000", "10000000", "20000000"}, view.move_up, {"0", "4000000", "10000000", "20000000"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button->text().toStdString() + " from " + c.from.join(' ').toStdString());
        type_region(c.from[0], c.from[1], c.from[2], c.from[3]);
        view.go_button->click();
        const HeatMapCanvas* before = figure_widget();
        c.button->click();
        EXPECT_EQ(region(view), c.to);
        EXPECT_EQ(figure_widget() == before, c.to == c.from);  // redrawn only when it moved
    }
    EXPECT_TRUE(take_messages().isEmpty());
}

// Journey 3, continued: a dragged rectangle, "Call SV", the caller off the interface thread, its report.
TEST_F(Journey, SelectARectangleAndCallSvs) {
    for (const char* band : {"5M-10M", "10M-50M", "50M-100M", "100M-200M", "200M-300M", "300M-800M"}) {
        home.add_network(band, "CNN-weights.any.h5", "network_weights_only.h5");
    }
    open_hg19(kMcool);
    show_chr1("10000000", "19000000");
    ASSERT_EQ(model.get_res(), 500000);
    const double t = library::get_times(500000), e = library::get_error(500000);
    const auto at = [&](double mb_across, double mb_down) { return pixel_of(mb_across * t - e, mb_down * t - e); };
    HeatMapCanvas* canvas = figure_widget();
    QTest::mousePress(canvas, Qt::LeftButton, {}, at(1, 1));
    QTest::mouseMove(canvas, at(5, 6));
    EXPECT_TRUE(canvas->press);
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, at(8, 8));
    ASSERT_TRUE(view.mouse_select_window->isVisible());
    view.mouse_call_sv_button->click();
    ASSERT_TRUE(view.sv_window->isVisible());
    EXPECT_EQ(view.sv_chr1->currentText(), "chr1");
    EXPECT_EQ(view.sv_bal->currentText(), "Raw");
    const std::int64_t start = view.sv_loci11->text().toLongLong(), end = view.sv_loci12->text().toLongLong();
    EXPECT_NEAR(static_cast<double>(start), 11000000, 2 * 500000.0 / 3);
    EXPECT_NEAR(static_cast<double>(end), 18000000, 2 * 500000.0 / 3);

    const std::string uri = kMcool + "::resolutions/500000";
    const std::string blocking =
        corvex_api::call_sv(uri, "chr1", start, end, "chr1", view.sv_loci21->text().toLongLong(),
                            view.sv_loci22->text().toLongLong(), "Raw", 0.5, "blocking.txt");
    SvCallRunner* runner = view.findChild<SvCallRunner*>();
    ASSERT_NE(runner, nullptr);
    QSignalSpy finished(runner, &SvCallRunner::finished);
    view.sv_sub_button->click();
    EXPECT_FALSE(view.sv_window->isVisible());
    ASSERT_TRUE(finished.count() > 0 || finished.wait(60000));
    const QStringList messages = take_messages();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], "Call SV: " + QString::fromStdString(blocking) + "\nSV list is exported to " +
                               QString::fromStdString(library::HOME_DIR()));
    EXPECT_TRUE(messages[0].startsWith("Call SV: Found "));
    EXPECT_EQ(read_text(home.dir() / "corvex_sv_list.txt"), read_text(home.dir() / "blocking.txt"));
    EXPECT_EQ(view.sv_output_name->text(), "corvex_sv_list.txt");
    EXPECT_TRUE(view.sv_loci11->text().isEmpty());
}

// Cancel stops the call before it writes: the SV list stays as it was and no report is shown.
TEST_F(Journey, CancelledSvCallLeavesTheListAsItWas) {
    for (const char* band : {"5M-10M", "10M-50M", "50M-100M", "100M-200M", "200M-300M", "300M-800M"}) {
        home.add_network(band, "CNN-weights.any.h5", "network_weights_only.h5");
    }
    open_hg19(kMcool);
    show_chr1("10000000", "19000000");
    std::ofstream(home.dir() / "corvex_sv_list.txt") << "earlier\n";
    choose(view.sv_chr1, "chr1");
    choose(view.sv_chr2, "chr1");
    view.sv_loci11->setText("10000000");
    view.sv_loci12->setText("19000000");
    view.sv_loci21->setText("10000000");
    view.sv_loci22->setText("19000000");

    // Hold the worker until Cancel has been pressed, so that the call certainly starts after it.
    QThreadPool& pool = *QThreadPool::globalInstance();
    const int threads = pool.maxThreadCount();
    pool.setMaxThreadCount(1);
    QSemaphore gate;
    QFuture<void> blocker = QtConcurrent::run([&gate] { gate.acquire(); });
    SvCallRunner* runner = view.findChild<SvCallRunner*>();
    QSignalSpy finished(runner, &SvCallRunner::finished);
    view.sv_sub_button->click();
    ASSERT_TRUE(runner->progress()->isVisible());
    emit runner->progress()->canceled();
    gate.release();
    ASSERT_TRUE(finished.count() > 0 || finished.wait(60000));
    blocker.waitForFinished();
    pool.setMaxThreadCount(threads);
    EXPECT_TRUE(take_messages().isEmpty());
    EXPECT_EQ(read_text(home.dir() / "corvex_sv_list.txt"), "earlier\n");
    EXPECT_FALSE(runner->progress()->isVisible());
}

// A file opened over another showing the same chromosomes, region and resolution is drawn from itself, not
// from what the first one left in the model.
TEST_F(Journey, AFileOpenedOverAnotherIsDrawnFromItself) {
    const std::string base = cooler_fixture("hostile/base.cool"), twin = cooler_fixture("hostile/twin.cool");
    view.hg19_action->trigger();
    modals.paths = {QString::fromStdString(base)};
    view.imp_cl_action->trigger();
    show_chr1("0", "20000");
    modals.paths = {QString::fromStdString(twin)};
    view.imp_cl_action->trigger();  // redraws the same view from the new file
    ASSERT_EQ(cntlr.file_path, twin);
    EXPECT_EQ(model.get_loci2(), "20000");
    EXPECT_EQ(*model.get_heatmap1().big(), cooler::Cooler(twin).fetch("chr1:0-20000", "chr1:0-20000"));
}

// A file without chrY does not offer it: chrY chosen before such a file is opened gives way to its whole
// genome.
TEST_F(Journey, ChromosomeYOfAFileWithoutItIsNotOffered) {
    view.hg19_action->trigger();
    choose(view.chr1_box, "chrY");  // no file yet: the assembly's chromosomes
    modals.paths = {QString::fromStdString(cooler_fixture("hostile/base.cool"))};  // chr1 and chr2 only
    view.imp_cl_action->trigger();
    take_messages();
    EXPECT_EQ(items(view.chr1_box), (QStringList{"ALL", "chr1", "chr2"}));
    EXPECT_EQ(view.chr1_box->currentText(), "ALL");
    EXPECT_EQ(view.chr2_box->currentText(), "ALL");
    EXPECT_EQ(cntlr._state.chr1, "ALL");
    EXPECT_FALSE(model.heatmap1_is_empty());
}

// Journey 4: each mistake ends with its message, the figure kept and the window alive.
TEST_F(Journey, MistakesAreExplainedAndTheFigureStays) {
    QTemporaryDir dir;
    const QString copy = dir.filePath("copy.mcool");
    ASSERT_TRUE(QFile::copy(QString::fromStdString(kMcool), copy));
    open_hg19(copy.toStdString());
    show_chr1("10000000", "20000000");
    const HeatMapCanvas* shown = figure_widget();
    struct Case {
        QStringList fields;
        QString message;
    };
    const std::vector<Case> cases = {
        {{"ten", "20000000", "10000000", "20000000"}, "\"ten\" is not a position"},
        {{"10000000", "20000000", "10000000", "1.5e7"}, "\"1.5e7\" is not a position"},
        {{"20000000", "10000000", "10000000", "20000000"}, "is not before its end"},
        {{"300000000", "", "10000000", "20000000"}, "beyond the end of chr1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        type_region(c.fields[0], c.fields[1], c.fields[2], c.fields[3]);
        view.go_button->click();
        const QStringList messages = take_messages();
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].startsWith("Warning!: ")) << messages[0].toStdString();
        EXPECT_TRUE(messages[0].contains(c.message)) << messages[0].toStdString();
        EXPECT_EQ(figure_widget(), shown);
        view.zoom_in->click();  // the same fields refused by another action
        EXPECT_EQ(take_messages().size(), 1);
        EXPECT_EQ(figure_widget(), shown);
    }

    // The file disappears after it was opened.
    type_region("10000000", "20000000", "10000000", "20000000");
    ASSERT_TRUE(QFile::remove(copy));
    view.go_button->click();
    const QStringList messages = take_messages();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith("Error!: Plotting heatmap wrong!")) << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains("copy.mcool")) << messages[0].toStdString();
    EXPECT_EQ(figure_widget(), shown);

    // A selection too large for the SV caller.
    QFile::copy(QString::fromStdString(kMcool), copy);
    show_chr1("", "");
    const double t = library::get_times(model.get_res()), e = library::get_error(model.get_res());
    HeatMapCanvas* canvas = figure_widget();
    QTest::mousePress(canvas, Qt::LeftButton, {}, pixel_of(10 * t - e, 10 * t - e));
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, pixel_of(22 * t - e, 13 * t - e));
    view.mouse_call_sv_button->click();
    EXPECT_EQ(take_messages(), QStringList{"Call SV: Region is larger than 10mb, please re-select!"});
    EXPECT_FALSE(view.sv_window->isVisible());

    // A press and release at one point opens nothing.
    view.mouse_select_window->close();
    QTest::mouseClick(figure_widget(), Qt::LeftButton, {}, pixel_of(5 * t, 5 * t));
    EXPECT_FALSE(view.mouse_select_window->isVisible());
    EXPECT_TRUE(view.isVisible());
}

}  // namespace
