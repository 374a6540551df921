#pragma once
// A temporary home folder for tests of the model store and the SV caller: HOME points at a fresh folder while
// the object lives, the model caches start and end empty.
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "utilities/library/settings.h"

namespace test_home {

namespace fs = std::filesystem;

inline std::string sv_fixture(const std::string& name) {
    return std::string(CORVEX_TEST_DATA_DIR) + "/sv/" + name;
}

class ModelHome {
  public:
    ModelHome() {
        static std::atomic<int> serial = 0;
        root_ = fs::temp_directory_path() /
                ("corvex_home_" + std::to_string(::getpid()) + "_" + std::to_string(serial++));
        fs::create_directories(root_ / "Corvex Explorer");
        if (const char* home = std::getenv("HOME")) saved_ = home;
        setenv("HOME", root_.c_str(), 1);
        // Models cached from an earlier home must not answer for this one. What this home loads stays
        // cached until the process ends, as in the application.
        library::CNN_MODELS.clear();
        library::CRESTOVA_MODElS.clear();
    }
    ~ModelHome() {
        setenv("HOME", saved_.c_str(), 1);
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    ModelHome(const ModelHome&) = delete;
    ModelHome& operator=(const ModelHome&) = delete;

    fs::path dir() const { return root_ / "Corvex Explorer"; }
    fs::path models() const { return dir() / "models"; }

    // Copies a fixture of tests/data/sv to models/corvex/<band>/<name>.
    void add_network(const std::string& band, const std::string& name, const std::string& fixture) const {
        const fs::path folder = models() / "corvex" / band;
        fs::create_directories(folder);
        fs::copy_file(sv_fixture(fixture), folder / name, fs::copy_options::overwrite_existing);
    }

  private:
    fs::path root_;
    std::string saved_;
};

}  // namespace test_home
