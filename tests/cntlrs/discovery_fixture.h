#pragma once
// The Discovery window wired to its controller as the shell wires it, in a temporary home that holds a small
// gene database, with the modal seam answering every dialog. Helpers drive the window as a user would:
// widgets by object name, real signals and real mouse events.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDropEvent>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QTest>
#include <QUrl>
#include <QWheelEvent>
#include <filesystem>
#include <fstream>
#include <string>

#include "cntlrs/svd_cntlr.h"
#include "models/svd_model.h"
#include "platform/annotation/gene_database.h"
#include "platform/annotation/database_writer.h"
#include "platform/annotation/gene_table_import.h"
#include "platform/nn/model_home.h"
#include "platform/plot/figure.h"
#include "cntlrs/window_journey.h"
#include "support/scripted_modals.h"
#include "utilities/library/settings.h"
#include "views/heat_map_canvas.h"
#include "views/svd_view.h"

namespace discovery_test {

inline std::string cooler_fixture(const std::string& name) {
    return std::string(CORVEX_TEST_DATA_DIR) + "/cooler/" + name;
}
inline const std::string kMcool = cooler_fixture("gm12878.mcool");     // hg19, 100 kb – 1 Mb, weights
inline const std::string k2Mb = cooler_fixture("gm12878.2000kb.cool");  // the real 2 Mb map, no weights

// Genes with their real hg19 places: OR4F5 lies within 500 kb of chr1's start.
inline constexpr const char* kGeneTable =
    "gene_id\tgene_name\tcontig\tstart\tend\tstrand\n"
    "ENSG00000186092\tOR4F5\t1\t69091\t70008\t+\n"
    "ENSG00000187634\tSAMD11\t1\t860260\t879955\t+\n"
    "ENSG00000136997\tMYC\t8\t128748315\t128753680\t+\n"
    "ENSG00000141510\tTP53\t17\t7565097\t7590856\t-\n";

// The controller with its state and collaborators in reach of the tests.
class Cntlr : public SvdCntlr {
public:
    using SvdCntlr::_pointer;
    using SvdCntlr::_resolution;
    using SvdCntlr::_state;
};

class DiscoveryTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::filesystem::path table = home.dir() / "genes.tsv";
        std::ofstream(table) << kGeneTable;
        prepare_application(annotation::read_gene_table(table), home.dir());
        library::read_gene_list("hg38_gene_list");
        open_window(view, model, cntlr);
    }
    void TearDown() override { view.close(); }

    // The whole journey starts as a user's would: hg19, then the file dropped on the figure area.
    void open_hg19(const std::string& file) {
        view.hg19_action->trigger();
        drop({file});
    }

    void drop(const QStringList& paths) {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& path : paths) urls << QUrl::fromLocalFile(path);
        data.setUrls(urls);
        QWidget* area = view.fig1_canvas->viewport();
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(area, &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent drop_event(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(area, &drop_event);
    }
    void drop(std::initializer_list<std::string> paths) {
        QStringList list;
        for (const std::string& path : paths) list << QString::fromStdString(path);
        drop(list);
    }

    template <typename T>
    T* find(const char* name) const {
        return find_named<T>(view, name);
    }

    void type_region(const QString& l11, const QString& l12, const QString& l21, const QString& l22) {
        view.loci11->setText(l11);
        view.loci12->setText(l12);
        view.loci21->setText(l21);
        view.loci22->setText(l22);
    }

    HeatMapCanvas* figure_widget() const { return qobject_cast<HeatMapCanvas*>(view.fig1_canvas->widget()); }

    // The pixel of a point in the data coordinates of the figure's first axes (the heat map).
    QPoint pixel_of(double x, double y) const {
        HeatMapCanvas* canvas = figure_widget();
        QImage image(canvas->size(), QImage::Format_ARGB32);
        QPainter painter(&image);
        const auto transforms = canvas->figure().render(painter);
        return transforms.front().toPixel(QPointF(x, y)).toPoint();
    }

    void wheel(const QPoint& pixel, int delta) {
        HeatMapCanvas* canvas = figure_widget();
        QWheelEvent event(pixel, canvas->mapToGlobal(pixel), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(canvas, &event);
        cntlr._pointer.start_time = 0;  // the next notch counts as a new gesture
    }

    QStringList take_messages() { return ::take_messages(modals); }

    test_home::ModelHome home;
    ScriptedModals modals;
    SvdModel model;
    SvdView view;
    Cntlr cntlr;
};

}  // namespace discovery_test
