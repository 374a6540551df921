/*
 * Ties each test's files to the life of a TempFolder object and moves whole strings to and from
 * files, plain or gzip. Nothing is converted on the way, so tests can compare exact bytes.
 */
#pragma once
// Temporary folders, small files and fixture paths shared by the annotation tests.
#include <stdlib.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>

namespace annotation_test {

inline std::filesystem::path data_dir() { return std::filesystem::path(CORVEX_TEST_DATA_DIR) / "annotation"; }

// A fresh folder under the system's temporary folder, removed with everything in it at the end.
class TempFolder {
  public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "corvex-annotation-XXXXXX").string();
        // mkdtemp overwrites the six X characters in place, so it needs a writable buffer, and
        // pattern holds the real folder name only after the call.
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("Cannot create a temporary folder.");
        path_ = pattern;
    }
    ~TempFolder() {
        // The error code overload keeps a failed removal from throwing out of the destructor,
        // which would end the process.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    // A copy would own the same folder, and the first of the two to be destroyed would delete it
    // under the other.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

inline void write_text(const std::filesystem::path& path, std::string_view text) {
    std::filesystem::create_directories(path.parent_path());
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before the caller reads it.
    std::ofstream(path, std::ios::binary) << text;
}

inline std::string read_text(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void write_gzip(const std::filesystem::path& path, std::string_view text) {
    gzFile file = gzopen(path.c_str(), "wb");
    if (file == nullptr) throw std::runtime_error("Cannot create " + path.string() + ".");
    const int written = gzwrite(file, text.data(), static_cast<unsigned>(text.size()));
    // The file is closed before the count is checked, so the handle is released even when the
    // check throws.
    gzclose(file);
    if (written != static_cast<int>(text.size()))
        throw std::runtime_error("Cannot write " + path.string() + ".");
}

}  // namespace annotation_test
