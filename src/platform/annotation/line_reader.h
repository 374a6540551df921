#pragma once
// Reads a text file line by line, gzip-compressed or plain (zlib tells them apart), and words
// import failures with the file name and the current line number. Lines are cut by length, never at a NUL:
// a NUL byte or a line longer than 16 MiB is malformed input.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace annotation {

class LineReader {
  public:
    explicit LineReader(const std::filesystem::path& path);

    // The next line without its line break; false at the end of the file. Throws ImportError for a line
    // that holds a NUL byte or is too long, and for a file that cannot be read or inflated.
    bool next(std::string& line);
    std::size_t line_number() const { return line_number_; }
    const std::filesystem::path& path() const { return path_; }
    // How much of the file, as stored (compressed or not), has been read so far.
    std::uint64_t bytes_read() const;

    // Throws MalformedLine: "Line N of FILE is malformed: REASON."
    [[noreturn]] void fail(std::string_view reason) const;

  private:
    // Refills the buffer; false at the end of the file.
    bool fill();

    struct Close {
        void operator()(gzFile file) const { gzclose(file); }
    };
    std::filesystem::path path_;
    std::unique_ptr<gzFile_s, Close> file_;
    std::size_t line_number_ = 0;
    std::vector<char> buffer_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
};

}  // namespace annotation
