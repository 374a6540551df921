/*
 * Gives the text its final name only by a rename, once it is written and synced, so a failure
 * before that leaves an existing file untouched.
 */
#include "utilities/genome_scan/atomic_file.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "utilities/corvex_api.h"

namespace genome_scan {

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

void write_atomically(const std::string& path, const std::string& text) {
    // The process id keeps two jobs that share the folder off each other's temporary files.
    const std::string temporary = path + ".part" + std::to_string(::getpid());
    // It always throws; an error while removing is ignored so that the caller hears of the write.
    const auto fail = [&] {
        std::error_code ec;
        std::filesystem::remove(temporary, ec);
        throw corvex_api::Error("The file " + path + " cannot be written.");
    };
    {
        std::unique_ptr<std::FILE, FileCloser> file(std::fopen(temporary.c_str(), "wb"));
        if (!file) fail();
        if (std::fwrite(text.data(), 1, text.size(), file.get()) != text.size()) fail();
        // fflush must come first, since fsync does not see what stdio still buffers.
        if (std::fflush(file.get()) != 0 || ::fsync(::fileno(file.get())) != 0) fail();
    }
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    if (ec) fail();
}

}  // namespace genome_scan
