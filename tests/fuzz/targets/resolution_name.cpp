// Resolution names ("10kb", "1.5mb") as read from the resolution box and from file groups. A refusal is
// std::invalid_argument; any other exception or a crash is a fault.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "utilities/library/resolution.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        library::get_res_num(std::string(reinterpret_cast<const char*>(data), size));
    } catch (const std::invalid_argument&) {
    }
    return 0;
}
