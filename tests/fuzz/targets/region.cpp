// Region texts as typed into the region boxes. A refusal is cooler::Error; any other exception, a crash or a
// region that ends before it starts is a fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/cooler/error.h"
#include "platform/cooler/region.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const cooler::RegionText region = cooler::parse_region(std::string(reinterpret_cast<const char*>(data), size));
        if (region.start && region.end && *region.start > *region.end) std::abort();
    } catch (const cooler::Error&) {
    }
    return 0;
}
