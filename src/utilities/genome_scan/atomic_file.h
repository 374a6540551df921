#pragma once
// Writing a file so that it is either absent or complete: the text goes to a temporary file beside it, which
// is flushed and then renamed over the final name.
#include <string>

namespace genome_scan {

// Throws corvex_api::Error naming the path when it cannot be written.
void write_atomically(const std::string& path, const std::string& text);

}  // namespace genome_scan
