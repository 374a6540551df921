// Ensembl GTF files (plain; zlib reads gzip the same way). A refusal is annotation::ImportError; any other
// exception or a crash is a fault.
#include <cstddef>
#include <cstdint>

#include "fuzz/input_file.h"
#include "platform/annotation/errors.h"
#include "platform/annotation/gtf_import.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        annotation::read_gtf(fuzz::input_file(data, size, "input.gtf"));
    } catch (const annotation::ImportError&) {
    }
    return 0;
}
