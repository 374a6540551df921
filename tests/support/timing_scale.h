#pragma once
// For tests that bound a response in wall-clock time (a cancel that must stop the work): a sanitizer build runs
// the same code tens of times slower, so its bounds stretch by that factor; the release bounds stay as set.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr int kTimingScale = 40;
#else
inline constexpr int kTimingScale = 1;
#endif
