#include "platform/annotation/line_reader.h"

#include <array>

#include "platform/annotation/errors.h"

namespace annotation {

LineReader::LineReader(const std::filesystem::path& path) : path_(path), file_(gzopen(path.c_str(), "rb")) {
    if (!file_ || !std::filesystem::is_regular_file(path)) {
        throw ImportError("Cannot open the annotation source " + path.string() + ".");
    }
    gzbuffer(file_.get(), 1 << 17);
}

bool LineReader::next(std::string& line) {
    line.clear();
    std::array<char, 1 << 14> chunk;
    while (gzgets(file_.get(), chunk.data(), static_cast<int>(chunk.size())) != nullptr) {
        line += chunk.data();
        if (!line.empty() && line.back() == '\n') break;
    }
    int code = Z_OK;
    const char* message = gzerror(file_.get(), &code);
    if (code != Z_OK) {
        throw ImportError("Cannot read the annotation source " + path_.string() + " after line " +
                          std::to_string(line_number_) + ": " + message + ".");
    }
    if (line.empty()) return false;  // even a blank line still holds its line break here
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    ++line_number_;
    return true;
}

void LineReader::fail(std::string_view reason) const {
    throw ImportError("Line " + std::to_string(line_number_) + " of " + path_.string() +
                      " is malformed: " + std::string(reason) + ".");
}

}  // namespace annotation
