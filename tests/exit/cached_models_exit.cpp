// Loads a loop classifier and an SV network into the process-wide caches through the model store, as
// "Call Loop" and "Call SV" do, runs the event loop once and ends the process normally. CTest judges the exit
// code: the caches must be left to the end of the process without a crash.
#include <QApplication>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "platform/classifier/training.h"
#include "platform/cooler/cooler.h"
#include "utilities/library/model_store.h"
#include "utilities/library/settings.h"

namespace fs = std::filesystem;

namespace {

const std::string kMap = CORVEX_TEST_DATA_DIR "/cooler/gm12878.mcool::resolutions/100000";

// A small two-feature classifier at the place the store looks for the map's classifier.
void train_classifier(const std::string& path) {
    std::vector<float> rows;
    std::vector<float> labels;
    for (int k = 0; k < 40; ++k) {
        rows.insert(rows.end(), {static_cast<float>(k), static_cast<float>(k % 7)});
        labels.push_back(k >= 20 ? 1.0f : 0.0f);
    }
    fs::create_directories(fs::path(path).parent_path());
    classifier::train_and_save(rows.data(), labels.size(), 2, labels, {{"objective", "binary:logistic"}}, 5,
                               path);
}

int fail(const std::string& why) {
    std::cerr << why << "\n";
    return 1;
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const fs::path home = fs::temp_directory_path() / ("corvex_exit_" + std::to_string(QApplication::applicationPid()));
    fs::create_directories(home);
    setenv("HOME", home.c_str(), 1);

    const cooler::Cooler clr(kMap);
    train_classifier(library::crestova_model_path(clr));
    library::load_crestova_model(clr);
    const fs::path band = library::cnn_model_folder(clr);
    fs::create_directories(band);
    fs::copy_file(CORVEX_TEST_DATA_DIR "/sv/network_weights_only.h5", band / "CNN-weights.fixture.h5");
    library::load_cnn_model(clr, kMap);
    fs::remove_all(home);
    if (library::CRESTOVA_MODElS.size() != 1) return fail("the classifier was not cached");
    if (library::CNN_MODELS.size() != 1) return fail("the network was not cached");

    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    return QApplication::exec();
}
