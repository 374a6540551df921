// The structure check of classifier files (XGBoost JSON). A refusal is classifier::Error; any other exception
// or a crash is a fault. XGBoost itself is left out: only what passes the check would reach it.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/classifier/error.h"
#include "platform/classifier/model_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        classifier::check_model_structure(std::string_view(reinterpret_cast<const char*>(data), size), "input.json");
    } catch (const classifier::Error&) {
    }
    return 0;
}
