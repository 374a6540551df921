#pragma once
// Reads a text file line by line, gzip-compressed or plain (zlib tells them apart), and words
// import failures with the file name and the current line number.
#include <zlib.h>

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace annotation {

class LineReader {
  public:
    explicit LineReader(const std::filesystem::path& path);

    // The next line without its line break; false at the end of the file.
    bool next(std::string& line);
    std::size_t line_number() const { return line_number_; }
    const std::filesystem::path& path() const { return path_; }

    // Throws ImportError: "Line N of FILE is malformed: REASON."
    [[noreturn]] void fail(std::string_view reason) const;

  private:
    struct Close {
        void operator()(gzFile file) const { gzclose(file); }
    };
    std::filesystem::path path_;
    std::unique_ptr<gzFile_s, Close> file_;
    std::size_t line_number_ = 0;
};

}  // namespace annotation
