#pragma once
// The few threads the reader decodes and fills matrices on: short-lived, joined before any call returns.
#include <algorithm>
#include <cstdint>
#include <exception>
#include <thread>
#include <vector>

namespace cooler::detail {

// More threads than this gain nothing: the work is bound by memory beyond it.
constexpr unsigned kMaxThreads = 4;

inline std::int64_t thread_count() {
    return static_cast<std::int64_t>(
        std::clamp<unsigned>(std::thread::hardware_concurrency(), 1, kMaxThreads));
}

// Calls work(p) for p in [0, parts), each on its own thread (part 0 on the calling one). An exception of any
// part is rethrown here once all have finished.
template <class Work>
void run_parts(std::int64_t parts, const Work& work) {
    std::vector<std::exception_ptr> errors(static_cast<std::size_t>(std::max<std::int64_t>(parts, 1)));
    const auto part = [&](std::int64_t p) {
        try {
            work(p);
        } catch (...) {
            errors[static_cast<std::size_t>(p)] = std::current_exception();
        }
    };
    {
        std::vector<std::jthread> helpers;
        for (std::int64_t p = 1; p < parts; ++p) helpers.emplace_back(part, p);
        part(0);
    }
    for (const auto& error : errors)
        if (error) std::rethrow_exception(error);
}

// Calls work(first, last) on consecutive parts of [0, n), in parallel when there are at least
// `min_per_part` items for each thread.
template <class Work>
void split(std::int64_t n, std::int64_t min_per_part, const Work& work) {
    const std::int64_t parts =
        std::clamp<std::int64_t>(n / std::max<std::int64_t>(min_per_part, 1), 1, thread_count());
    run_parts(parts, [&](std::int64_t p) { work(n * p / parts, n * (p + 1) / parts); });
}

}  // namespace cooler::detail
