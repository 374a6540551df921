#include "utilities/library/heap_tuning.h"

#include <malloc.h>

namespace library {

void keep_freed_memory_for_reuse() {
    // Blocks up to 64 MiB come from the heap and up to 256 MiB of freed memory stays there; the 81 MB
    // whole-genome map and larger still get their own mappings.
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
}

}  // namespace library
