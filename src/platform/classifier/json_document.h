#pragma once
// A strict JSON reader for model files from outside: nesting is bounded so that no file can exhaust the stack,
// duplicate keys are refused (readers disagree on which one wins) and numbers keep their text so that
// integers are read exactly.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace classifier {

struct JsonValue {
    enum class Kind { Null, Boolean, Number, String, Array, Object };

    Kind kind = Kind::Null;
    std::string text;  // a number's or a string's text as written (escapes of strings left as they are)
    std::vector<JsonValue> items;   // an array's values, or an object's member values
    std::vector<std::string> keys;  // an object's member names, one per item

    // The member named `key` of an object; nullptr when absent or when this is not an object.
    const JsonValue* find(std::string_view key) const;
    // A number written as a whole number within the range of int64; nullopt otherwise.
    std::optional<std::int64_t> integer() const;
};

inline constexpr int kMaxJsonDepth = 64;

// Throws classifier::Error "The classifier file SOURCE is not valid JSON (...)." for malformed text, nesting
// deeper than kMaxJsonDepth or an object holding a key twice.
JsonValue parse_json(std::string_view text, const std::string& source);

}  // namespace classifier
