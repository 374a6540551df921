#pragma once
// The fixed defaults of the program: plain constants, readable by every layer (the models among them) without
// the process-wide state of settings.h.
#include <cstdint>

namespace library {

inline constexpr const char* DEFAULT_GENOME = "hg38";
inline constexpr const char* DEFAULT_TRACK_TYPE = "Mean";
inline constexpr const char* DEFAULT_TRACK_COLOR = "Blue";
inline constexpr const char* DEFAULT_LOOP_COLOR = "Blue";
inline constexpr double DEFAULT_TRACK_MIN = 0;
inline constexpr double DEFAULT_TRACK_MAX = 5;
inline constexpr int DEFAULT_TRACK_SIZE = 10;
inline constexpr int DEFAULT_STD_DPI = 160;
inline constexpr int DEFAULT_SVR_DPI = 110;
inline constexpr std::int64_t DEFAULT_SV_RANGE = 5000000;
inline constexpr int DEFAULT_MIN_COLOR_SCALE = 1;
inline constexpr double DEFAULT_INTRA_COLOR_SCALE_PERC = 0.95;
inline constexpr double DEFAULT_INTER_COLOR_SCALE_PERC = 1.0;
inline constexpr const char* DEFAULT_SV_LIST_NAME = "corvex_sv_list.txt";
inline constexpr const char* DEFAULT_CL_LIST_NAME = "crestova_loop_list.txt";

}  // namespace library
