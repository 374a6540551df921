// Journeys through the handlers both windows share, in the Discovery window: the heat-map colour a user
// picks, signal tracks that have no data in view or are no longer wanted, and opening files by drop and
// by dialog.
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QTemporaryDir>
#include <cmath>
#include <filesystem>

#include "cntlrs/discovery_fixture.h"
#include "platform/plot/artists.h"
#include "platform/plot/image_artist.h"

namespace {

using namespace discovery_test;

const QString kNoChr1Track = CORVEX_TEST_DATA_DIR "/bigwig/test.bw";  // names its chromosomes "1", "10"
const QString kChrYTrack = CORVEX_TEST_DATA_DIR "/discovery/chrY_signal.bw";

// The colours of the figure's colour bar, lowest value first.
std::vector<QColor> colour_bar(const plot::Figure& figure) {
    for (const auto& axes : figure.axes()) {
        for (const auto& artist : axes->artists()) {
            const auto* image = dynamic_cast<const plot::ImageArtist*>(artist.get());
            if (!image || image->cells().width() != 1) continue;
            std::vector<QColor> colours;
            for (int level = 0; level < image->cells().height(); ++level)
                colours.push_back(image->cells().pixelColor(0, level));
            return colours;
        }
    }
    return {};
}

// How many descriptors of this process are open on the file.
int open_handles(const QString& path) {
    const std::filesystem::path target = std::filesystem::canonical(path.toStdString());
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        if (std::filesystem::read_symlink(entry.path(), error) == target) ++count;
    }
    return count;
}

class SharedJourney : public DiscoveryTest {
  protected:
    void show_region(const QString& chrom, const QString& start, const QString& end) {
        choose(view.chr1_box, chrom);
        choose(view.chr2_box, chrom);
        type_region(start, end, start, end);
        view.go_button->click();
        ASSERT_EQ(model.get_chr1(), chrom.toStdString());
    }
    int notices() { return static_cast<int>(take_messages().filter("Drawn without:").size()); }
    std::size_t track_fills() const {
        std::size_t fills = 0;
        for (const auto& artist : figure_widget()->figure().axes().front()->artists())
            fills += dynamic_cast<const plot::PolygonArtist*>(artist.get()) != nullptr;
        return fills;
    }
};

// Whatever colour is picked, the colour bar runs from white at its bottom to the pick at its top at an even
// pace, as the default palette does, so the map keeps all its shades.
TEST_F(SharedJourney, PickedHeatmapColourSpreadsEvenlyOverTheColourBar) {
    open_hg19(kMcool);
    for (const QColor pick : {QColor("#ff0000"), QColor("#3366cc"), QColor("#000000")}) {
        SCOPED_TRACE(pick.name().toStdString());
        modals.colors = {pick};
        view.map_col_action->trigger();
        const std::vector<QColor> bar = colour_bar(figure_widget()->figure());
        ASSERT_EQ(bar.size(), 256u);
        for (const double share : {0.2, 0.5, 1.0}) {
            SCOPED_TRACE(share);
            const int level = static_cast<int>(std::lround(share * 255));
            const auto expected = [&](int channel) { return 255 + (channel - 255) * level / 255.0; };
            EXPECT_NEAR(bar[level].red(), expected(pick.red()), 2);
            EXPECT_NEAR(bar[level].green(), expected(pick.green()), 2);
            EXPECT_NEAR(bar[level].blue(), expected(pick.blue()), 2);
        }
    }
}

// A track without data where the map is shown is told once for the open file, not on every zoom, move or Go;
// another file tells it again.
TEST_F(SharedJourney, TrackWithoutDataIsToldOncePerOpenFile) {
    open_hg19(kMcool);
    show_region("chr1", "10000000", "14000000");
    take_messages();
    modals.paths = {kNoChr1Track};
    view.add_track->click();
    EXPECT_EQ(notices(), 1);

    view.zoom_in->click();
    view.move_right->click();
    view.zoom_out->click();
    show_region("chr1", "20000000", "30000000");
    EXPECT_EQ(notices(), 0);

    modals.paths = {QString::fromStdString(k2Mb)};
    view.imp_cl_action->trigger();
    show_region("chr1", "10000000", "14000000");
    EXPECT_EQ(notices(), 1);
}

// "Remove Track" in the Functions menu and the Delete key in the track list or the track window take the
// chosen track out of the model, the list and the figure, and close its file.
TEST_F(SharedJourney, TracksAreRemovedByMenuAndDeleteKey) {
    open_hg19(kMcool);
    show_region("chrY", "12000000", "20000000");
    const std::size_t no_track_fills = track_fills();
    auto* remove = find_named<QAction>(view, "remove_track_action");
    ASSERT_NE(remove, nullptr);
    EXPECT_EQ(remove->text(), "Remove Track");
    EXPECT_FALSE(remove->isEnabled());

    for (int added = 0; added < 3; ++added) {
        modals.paths = {kChrYTrack};
        view.add_track->click();
    }
    ASSERT_EQ(model.get_track_list().size(), 3u);
    EXPECT_EQ(open_handles(kChrYTrack), 3);
    EXPECT_GT(track_fills(), no_track_fills);
    view.track_list->clearSelection();
    view.track_list->setCurrentRow(-1);
    EXPECT_FALSE(remove->isEnabled());  // no track chosen

    view.track_list->setCurrentRow(1);
    EXPECT_TRUE(remove->isEnabled());
    remove->trigger();
    EXPECT_EQ(model.get_track_list().size(), 2u);
    EXPECT_EQ(view.track_list->count(), 2);
    EXPECT_EQ(open_handles(kChrYTrack), 2);

    view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    view.track_list->setFocus();
    view.track_list->setCurrentRow(0);
    QTest::keyClick(view.track_list, Qt::Key_Delete);
    EXPECT_EQ(model.get_track_list().size(), 1u);
    EXPECT_EQ(view.track_list->count(), 1);

    // The track window of the last one: Delete there takes it and closes the window.
    view.track_list->setCurrentRow(0);
    emit view.track_list->itemDoubleClicked(view.track_list->item(0));
    ASSERT_TRUE(view.track_window->isVisible());
    view.track_window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.track_window));
    view.track_height_slider->setFocus();
    QTest::keyClick(view.track_height_slider, Qt::Key_Delete);
    EXPECT_TRUE(model.get_track_list().empty());
    EXPECT_EQ(view.track_list->count(), 0);
    EXPECT_FALSE(view.track_window->isVisible());
    EXPECT_EQ(open_handles(kChrYTrack), 0);
    EXPECT_EQ(track_fills(), no_track_fills);
    EXPECT_FALSE(remove->isEnabled());
}

// A dropped ".cool" file opens as a dropped ".mcool" does; a drag of anything else is refused.
TEST_F(SharedJourney, DropsTakeBothCoolerKinds) {
    drop({k2Mb});
    EXPECT_EQ(cntlr.file_path, k2Mb);
    ASSERT_NE(figure_widget(), nullptr);
    drop({kMcool});
    EXPECT_EQ(cntlr.file_path, kMcool);

    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(kNoChr1Track)});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.fig1_canvas->viewport(), &enter);
    EXPECT_FALSE(enter.isAccepted());
}

// File dialogs start in the user's home folder (a save in the program's home folder), then in the folder of
// the file last chosen.
TEST_F(SharedJourney, FileDialogsStartInTheLastFolderUsed) {
    QTemporaryDir data_dir;
    const QString copy = data_dir.filePath("sample.mcool");
    ASSERT_TRUE(QFile::copy(QString::fromStdString(kMcool), copy));
    view.hg19_action->trigger();
    modals.paths = {copy};
    view.imp_cl_action->trigger();
    ASSERT_EQ(cntlr.file_path, copy.toStdString());
    modals.paths = {""};
    view.imp_bw_action->trigger();
    view.save_action->trigger();
    ASSERT_EQ(modals.file_requests.size(), 3u);
    EXPECT_EQ(modals.file_requests[0].directory.toStdString(), QDir::homePath().toStdString());
    EXPECT_EQ(modals.file_requests[1].directory.toStdString(), data_dir.path().toStdString());
    EXPECT_EQ(modals.file_requests[2].directory.toStdString(), data_dir.path().toStdString());
}

}  // namespace
