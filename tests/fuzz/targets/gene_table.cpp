// Tab-separated gene tables with a header. A refusal is annotation::ImportError; any other exception or a
// crash is a fault.
#include <cstddef>
#include <cstdint>

#include "fuzz/input_file.h"
#include "platform/annotation/errors.h"
#include "platform/annotation/gene_table_import.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        annotation::read_gene_table(fuzz::input_file(data, size, "genes.tsv"));
    } catch (const annotation::ImportError&) {
    }
    return 0;
}
