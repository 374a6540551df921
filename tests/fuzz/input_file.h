#pragma once
// For fuzz targets whose parser reads a file: writes the input bytes to one scratch file per process, removed
// when the process ends.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace fuzz {

struct ScratchFile {
    std::filesystem::path path;
    ~ScratchFile() {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
};

inline std::filesystem::path input_file(const std::uint8_t* data, std::size_t size, const std::string& name) {
    static const ScratchFile file{std::filesystem::temp_directory_path() /
                                  ("corvex_fuzz_" + std::to_string(::getpid()) + "_" + name)};
    std::ofstream(file.path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return file.path;
}

}  // namespace fuzz
