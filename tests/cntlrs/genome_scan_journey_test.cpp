// Functions > "Scan Genome" in Discovery with the committed networks, through the shell as the application
// wires it: the calls fill a sortable table and the SV list; a double-click shows a call on the map and "Open
// in Reconstruction" rebuilds it there; Cancel stops a scan at once and leaves the window working; the calls
// are saved as BEDPE.
#include <QElapsedTimer>
#include <QHeaderView>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

#include "cntlrs/genome_scan_runner.h"
#include "cntlrs/two_mode_app.h"
#include "support/timing_scale.h"
#include "views/genome_scan_window.h"

namespace {

using namespace reconstruction_test;

// tests/data/scan/make_scan_fixtures.py: three 10 Mb chromosomes at 50 kb with a deletion, a duplication and
// an inversion, and a translocation chr1:7.01 Mb "+" / chr3:5.02 Mb "-".
// Calls at 50 kb; the whole genome shows at 1 Mb, so a call shown at its own resolution shows finer than the
// automatic step from 1 Mb (200 kb) would.
const std::string kPlanted = CORVEX_TEST_DATA_DIR "/scan/planted.mcool";
constexpr std::int64_t kRes = 50000;
constexpr std::int64_t kHalfView = 1000000;

class GenomeScanJourney : public ::testing::Test, protected TwoModeApp {
  protected:
    void SetUp() override {
        fs::create_directories(home.models());
        fs::copy(kCommittedModels / "corvex", home.models() / "corvex", fs::copy_options::recursive);
        wire();
        main_view.svd_mode->click();
    }
    void TearDown() override {
        svd_view.close();
        svr_view.close();
    }

    void open(const std::string& file) {
        modals.paths.push_back(QString::fromStdString(file));
        svd_view.imp_cl_action->trigger();
        ASSERT_EQ(svd_cntlr.file_path, file);
        svd_view.ice_norm_action->trigger();
        take_messages();
    }

    GenomeScanRunner* runner() const { return svd_view.findChild<GenomeScanRunner*>(); }

    // Starts the scan from the menu and waits for its end.
    bool scan() {
        QSignalSpy finished(runner(), &GenomeScanRunner::finished);
        svd_view.scan_action->trigger();
        return finished.count() > 0 || finished.wait(120000 * kTimingScale);
    }

    QStringList take_messages() { return ::take_messages(modals); }
};

// The row of the table that holds a call near the planted translocation, or -1.
int planted_row(const QTableWidget& table) {
    for (int r = 0; r < table.rowCount(); ++r) {
        const auto at = [&](int column) { return table.item(r, column)->data(Qt::DisplayRole); };
        if (at(0).toString() == "chr1" && at(2).toString() == "chr3" &&
            std::abs(at(1).toLongLong() - 7010000) <= 2 * kRes &&
            std::abs(at(3).toLongLong() - 5020000) <= 2 * kRes) {
            return r;
        }
    }
    return -1;
}

QPoint cell_centre(const QTableWidget& table, int row, int column) {
    return table.visualItemRect(table.item(row, column)).center();
}

TEST_F(GenomeScanJourney, CallsAreListedShownOnTheMapAndRebuiltInReconstruction) {
    open(kPlanted);
    ASSERT_TRUE(scan());
    EXPECT_EQ(take_messages(), QStringList{});
    GenomeScanWindow* window = svd_view.scan_window;
    ASSERT_TRUE(window->isVisible());
    QTableWidget* table = window->table;
    ASSERT_GT(table->rowCount(), 0);

    // Every call is a line of the SV list, in the table's first order.
    std::string list;
    for (int r = 0; r < table->rowCount(); ++r) {
        for (int column : {0, 2, 4, 1, 3, 5}) {
            list += table->item(r, column)->text().toStdString() + (column == 5 ? "\n" : "\t");
        }
    }
    std::ifstream written(home.dir() / library::DEFAULT_SV_LIST_NAME);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(written), {}), list);
    EXPECT_TRUE(window->summary->text().contains("SV list is exported to " +
                                                 QString::fromStdString(library::HOME_DIR())));

    // Clicking the "Position 1" header sorts by position as a number, largest first after a second click.
    QHeaderView* header = table->horizontalHeader();
    const QPoint section(header->sectionViewportPosition(1) + 5, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, section);
    if (header->sortIndicatorOrder() != Qt::DescendingOrder) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, section);
    }
    for (int r = 1; r < table->rowCount(); ++r) {
        EXPECT_GE(table->item(r - 1, 1)->data(Qt::DisplayRole).toLongLong(),
                  table->item(r, 1)->data(Qt::DisplayRole).toLongLong());
    }

    // A double-click shows the junction in the chromosome-pair view, centred on it.
    const int row = planted_row(*table);
    ASSERT_GE(row, 0) << "the planted translocation is not listed";
    const std::int64_t pos1 = table->item(row, 1)->data(Qt::DisplayRole).toLongLong();
    const std::int64_t pos2 = table->item(row, 3)->data(Qt::DisplayRole).toLongLong();
    const QString orientation = table->item(row, 4)->text();
    // A real double-click starts with a press and release; QTest's double-click sends only the second half.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell_centre(*table, row, 2));
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, cell_centre(*table, row, 2));
    EXPECT_EQ(take_messages(), QStringList{});
    EXPECT_EQ(svd_view.chr1_box->currentText(), "chr1");
    EXPECT_EQ(svd_view.chr2_box->currentText(), "chr3");
    const auto centre = [](const QLineEdit* start, const QLineEdit* end) {
        return (start->text().toLongLong() + end->text().toLongLong()) / 2;
    };
    EXPECT_EQ(svd_view.loci11->text(), QString::number(pos1 + kRes / 2 - kHalfView));
    EXPECT_EQ(svd_view.loci21->text(), QString::number(pos2 + kRes / 2 - kHalfView));
    EXPECT_EQ(centre(svd_view.loci11, svd_view.loci12), pos1 + kRes / 2);
    EXPECT_EQ(centre(svd_view.loci21, svd_view.loci22), pos2 + kRes / 2);
    EXPECT_EQ(svd_model.get_chr1(), "chr1");
    EXPECT_EQ(svd_model.get_chr2(), "chr3");
    EXPECT_EQ(svd_model.get_res(), kRes);
    EXPECT_FALSE(svd_model.heatmap1_is_empty());
    EXPECT_EQ(svd_view.chrom->text(), "Chrom: chr1 vs chr3");

    // File > "Export SV List as BEDPE": one line per call, the planted one with its bins, strands, type and
    // probability.
    const fs::path bedpe_path = home.dir() / "scan.bedpe";
    modals.paths = {QString::fromStdString(bedpe_path.string())};
    svd_view.export_sv_action->trigger();
    EXPECT_EQ(take_messages(), QStringList{});
    std::ifstream bedpe(bedpe_path);
    int lines = 0, planted = 0;
    for (std::string line; std::getline(bedpe, line); ++lines) {
        const QStringList fields = QString::fromStdString(line).split('\t');
        ASSERT_EQ(fields.size(), 12) << line;
        if (fields[0] != "chr1" || fields[1].toLongLong() != pos1 || fields[3] != "chr3" ||
            fields[4].toLongLong() != pos2) {
            continue;
        }
        ++planted;
        EXPECT_EQ(fields[2].toLongLong(), pos1 + kRes);
        EXPECT_EQ(fields[5].toLongLong(), pos2 + kRes);
        EXPECT_EQ(fields[8] + fields[9], orientation);
        EXPECT_EQ(fields[10], "translocation");
        EXPECT_NEAR(fields[11].toDouble(), table->item(row, 6)->data(Qt::DisplayRole).toDouble(), 0.0006);
    }
    EXPECT_EQ(lines, table->rowCount());
    EXPECT_EQ(planted, 1);

    // "Open in Reconstruction" carries the file over and fills in the breakpoints and strands of the call.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell_centre(*table, row, 0));
    ASSERT_TRUE(window->reconstruct_button->isEnabled());
    window->reconstruct_button->click();
    EXPECT_TRUE(svr_view.isVisible());
    EXPECT_FALSE(svd_view.isVisible());
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(svr_cntlr.file_path, kPlanted);
    EXPECT_EQ(svr_view.chr1_box->currentText(), "chr1");
    EXPECT_EQ(svr_view.chr2_box->currentText(), "chr3");
    EXPECT_EQ(svr_view.bp1->text(), QString::number(pos1));
    EXPECT_EQ(svr_view.bp2->text(), QString::number(pos2));
    EXPECT_EQ(svr_view.str1->isChecked(), orientation[0] == '-');
    EXPECT_EQ(svr_view.str2->isChecked(), orientation[1] == '-');
    EXPECT_EQ(svr_cntlr._state.str1, orientation.left(1).toStdString());
    EXPECT_EQ(svr_cntlr._state.str2, orientation.mid(1, 1).toStdString());
    EXPECT_EQ(svr_view.sv_list_box->count(), table->rowCount() + 1);
    EXPECT_EQ(svr_view.sv_list_box->currentText(),
              QString("chr1,chr3,%1,%2,%3,translocation").arg(orientation).arg(pos1).arg(pos2));
    EXPECT_EQ(svr_model.get_chr1(), "chr1");
    EXPECT_EQ(svr_model.get_chr2(), "chr3");
    EXPECT_FALSE(svr_model.heatmap1_is_empty());
}

TEST_F(GenomeScanJourney, CancelStopsTheScanWithinASecondAndTheWindowWorksOn) {
    open(kPlanted);
    GenomeScanRunner* scan_runner = runner();
    QProgressDialog* progress = scan_runner->progress();
    const auto start_and_cancel = [&] {
        QSignalSpy finished(scan_runner, &GenomeScanRunner::finished);
        svd_view.scan_action->trigger();
        ASSERT_TRUE(progress->isVisible());
        // Under way: a chromosome pair is being scanned.
        ASSERT_TRUE(QTest::qWaitFor([&] { return progress->labelText().contains(" %"); }, 30000));
        ASSERT_TRUE(scan_runner->running());
        QElapsedTimer clock;
        clock.start();
        progress->findChild<QPushButton*>()->click();
        EXPECT_FALSE(progress->isVisible());
        ASSERT_TRUE(finished.count() > 0 || finished.wait(10000 * kTimingScale));
        EXPECT_LT(clock.elapsed(), 1000 * kTimingScale);
        EXPECT_FALSE(scan_runner->running());
    };
    start_and_cancel();
    EXPECT_EQ(take_messages(), QStringList{});
    EXPECT_FALSE(svd_view.scan_window->isVisible());
    EXPECT_EQ(svd_view.scan_window->table->rowCount(), 0);
    EXPECT_FALSE(svd_view.export_sv_action->isEnabled());
    EXPECT_FALSE(fs::exists(home.dir() / library::DEFAULT_SV_LIST_NAME));

    // The window works on: another chromosome pair is drawn, and a new scan starts (and stops again).
    choose(svd_view.chr1_box, "chr2");
    svd_view.go_button->click();
    EXPECT_EQ(take_messages(), QStringList{});
    EXPECT_EQ(svd_model.get_chr1(), "chr2");
    EXPECT_FALSE(svd_model.heatmap1_is_empty());
    start_and_cancel();
}

}  // namespace
