/*
 * Splits a plain or gzip-compressed file into lines through one fixed buffer. next() takes text
 * from the buffer and calls fill() for another block when it is used up, so a line may span
 * several blocks. The line number advances as lines are taken, and fail() uses it to name the line
 * last returned.
 */
#include "platform/annotation/line_reader.h"

#include <algorithm>

#include "platform/annotation/errors.h"

namespace annotation {

namespace {

constexpr std::size_t kBufferSize = 1 << 17;
// Far beyond any annotation line; keeps a small compressed file from inflating into one huge string.
constexpr std::size_t kMaxLineLength = 1 << 24;

}  // namespace

LineReader::LineReader(const std::filesystem::path& path)
    : path_(path), file_(gzopen(path.c_str(), "rb")), buffer_(kBufferSize) {
    // The file type is checked as well, because opening a directory for reading can succeed on
    // some systems.
    if (!file_ || !std::filesystem::is_regular_file(path)) {
        throw ImportError("Cannot open the annotation source " + path.string() + ".");
    }
    // zlib accepts a buffer size only before the first read.
    gzbuffer(file_.get(), kBufferSize);
}

bool LineReader::fill() {
    const int count = gzread(file_.get(), buffer_.data(), static_cast<unsigned>(buffer_.size()));
    int code = Z_OK;
    const char* message = gzerror(file_.get(), &code);
    // A truncated gzip file can still return bytes while gzerror reports the problem, so the count
    // alone is not enough.
    if (count < 0 || code != Z_OK) {
        throw ImportError("Cannot read the annotation source " + path_.string() + " after line " +
                          std::to_string(line_number_) + ": " + message + ".");
    }
    begin_ = 0;
    end_ = static_cast<std::size_t>(count);
    return count > 0;
}

bool LineReader::next(std::string& line) {
    line.clear();
    // Tells an empty line from the end of the file, since both leave the string empty.
    bool found = false;
    while (begin_ < end_ || fill()) {
        found = true;
        const auto start = buffer_.begin() + static_cast<std::ptrdiff_t>(begin_);
        const auto stop = buffer_.begin() + static_cast<std::ptrdiff_t>(end_);
        const auto newline = std::find(start, stop, '\n');
        line.append(start, newline);
        begin_ = static_cast<std::size_t>(newline - buffer_.begin());
        // Checked after each block, so the string exceeds the limit by at most one buffer before
        // reading stops.
        if (line.size() > kMaxLineLength) {
            // The number normally advances after a whole line, so it is raised here for the
            // message to name this line.
            ++line_number_;
            fail("it is longer than 16 MiB");
        }
        if (newline != stop) {
            ++begin_;
            break;
        }
    }
    // A last line without a newline has set found and is still returned; a newline at the very end
    // adds no extra empty line.
    if (!found) return false;
    ++line_number_;
    while (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.find('\0') != std::string::npos) fail("it holds a NUL byte");
    return true;
}

// This is the position in the stored file, not the length of the unpacked text, so it can be
// compared with the file size.
std::uint64_t LineReader::bytes_read() const { return static_cast<std::uint64_t>(gzoffset(file_.get())); }

void LineReader::fail(std::string_view reason) const {
    throw MalformedLine("Line " + std::to_string(line_number_) + " of " + path_.string() +
                            " is malformed: " + std::string(reason) + ".",
                        line_number_, std::string(reason));
}

}  // namespace annotation
