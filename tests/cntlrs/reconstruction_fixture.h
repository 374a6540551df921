#pragma once
// The Reconstruction window wired to its controller as the shell wires it, in a temporary home that holds the
// hand-made genes of the reconstruction fixtures, with the modal seam answering every dialog. Helpers drive
// the window as a user would: widgets by object name and real signals.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <filesystem>
#include <fstream>
#include <string>

#include "cntlrs/svr_cntlr.h"
#include "models/svr_model.h"
#include "platform/annotation/database_writer.h"
#include "platform/annotation/gene_database.h"
#include "platform/annotation/gtf_import.h"
#include "platform/nn/model_home.h"
#include "platform/plot/figure_canvas.h"
#include "cntlrs/window_journey.h"
#include "support/scripted_modals.h"
#include "utilities/library/settings.h"
#include "utilities/svr_canvas.h"
#include "views/svr_view.h"

namespace reconstruction_test {

namespace fs = std::filesystem;

inline const std::string kData = CORVEX_TEST_DATA_DIR "/reconstruction/";
// chr1 and chr2 of 2 Mb at 10 kb with a reciprocal translocation chr1:1 Mb "+" / chr2:1.2 Mb "-", ICE weights.
inline const std::string kTranslocation = kData + "translocation.cool";
inline const fs::path kCommittedModels = fs::path(CORVEX_SOURCE_DIR) / "models";

// The controller with its protected state in reach of the tests.
class Cntlr : public SvrCntlr {
public:
    using SvrCntlr::_canvas;
    using SvrCntlr::_show_whole_genome;
    using SvrCntlr::_state;
};

class ReconstructionTest : public ::testing::Test {
protected:
    void SetUp() override {
        prepare_application(annotation::read_gtf(kData + "genes.gtf"), home.dir());
        saved_gene_list = library::GENE_LIST;
        library::GENE_LIST = {"CUTP", "WHOLEM"};
        open_window(view, model, cntlr);
    }
    void TearDown() override {
        view.close();
        library::GENE_LIST = saved_gene_list;
    }

    // A file chosen with "Import Cooler". The window starts at 100 kb: a file without it says so first.
    void open(const std::string& file) {
        modals.paths.push_back(QString::fromStdString(file));
        view.imp_cl_action->trigger();
        forget_resolution_notice();
    }
    void forget_resolution_notice() {
        std::erase_if(modals.messages, [](const ModalSeam::Message& m) { return m.text == "Resolution not found!"; });
    }

    template <typename T>
    T* find(const char* name) const {
        return find_named<T>(view, name);
    }

    // Types an SV into the query bar: chromosomes first, so that each choice draws the whole genome; strands by
    // clicking the buttons that differ. Refresh draws it.
    void type_sv(const QString& chr1, const QString& bp1, const QString& str1, const QString& chr2,
                 const QString& bp2, const QString& str2, const QString& ext) {
        choose(find<QComboBox>("chr1_box"), chr1);
        choose(find<QComboBox>("chr2_box"), chr2);
        find<QLineEdit>("bp1")->setText(bp1);
        find<QLineEdit>("bp2")->setText(bp2);
        find<QLineEdit>("ext")->setText(ext);
        for (auto [button, strand] : {std::pair{"str1", str1}, std::pair{"str2", str2}}) {
            QPushButton* toggle = find<QPushButton>(button);
            if (toggle->isChecked() != (strand == "-")) toggle->click();
        }
        find<QPushButton>("refresh")->click();
    }

    void press_key(int key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(view.main_widget, &event);
    }

    plot::FigureCanvas* figure(int number) const {
        return qobject_cast<plot::FigureCanvas*>((number == 1 ? view.fig1_canvas : view.fig2_canvas)->widget());
    }
    QString figure2_label() const {
        const auto* label = qobject_cast<QLabel*>(view.fig2_canvas->widget());
        return label ? label->text() : QString();
    }

    QStringList take_messages() { return ::take_messages(modals); }

    // Success when no message was shown since the last call; else the messages.
    ::testing::AssertionResult no_messages() {
        const QStringList texts = take_messages();
        if (texts.isEmpty()) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << texts.join(" | ").toStdString();
    }

    void add_classifiers() const {
        fs::create_directories(home.models());
        fs::copy(kCommittedModels / "crestova", home.models() / "crestova", fs::copy_options::recursive);
    }

    std::vector<std::string> saved_gene_list;
    test_home::ModelHome home;
    ScriptedModals modals;
    SvrModel model;
    SvrView view;
    Cntlr cntlr;
};

}  // namespace reconstruction_test
