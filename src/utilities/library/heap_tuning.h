#pragma once
// Every figure starts from an empty model and allocates its matrix, count list and image afresh. With glibc's
// defaults each of those large blocks is a new mapping handed back on free, so every plot pays a page fault per
// page again (tens of milliseconds on a 1,000-bin view). Keeping freed memory in the heap lets the next plot
// reuse those pages. Called once at the start of the application and of the benchmarks that time it.
namespace library {

void keep_freed_memory_for_reuse();

}  // namespace library
