/*
 * Parses JSON text by recursive descent into a tree of JsonValue. One position, pos_, moves
 * forward through the text; each parse method starts at its first character and leaves pos_ just
 * past what it took. The first error throws with that position, so no partial tree reaches the
 * caller. JsonValue::find and JsonValue::integer then read the finished tree.
 */
#include "platform/classifier/json_document.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <set>

#include "platform/classifier/error.h"

namespace classifier {

namespace {

class Parser {
  public:
    // Both the text and the source name are held by reference, so they have to outlive the parser.
    Parser(std::string_view text, const std::string& source) : text_(text), source_(source) {}

    JsonValue document() {
        // The outermost value counts as level 1, so in [[1]] the number sits at level 3.
        JsonValue value = parse_value(1);
        skip_space();
        if (pos_ != text_.size()) fail("text after the end of the document");
        return value;
    }

  private:
    [[noreturn]] void fail(const std::string& what) const {
        throw Error("The classifier file " + source_ + " is not valid JSON (" + what + " at byte " +
                    std::to_string(pos_) + ").");
    }

    void skip_space() {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\n' ||
                                       text_[pos_] == '\r'))
            ++pos_;
    }

    // Skips white space first, so a caller that sees a character here may step over it with ++pos_
    // at once.
    char peek() {
        skip_space();
        if (pos_ >= text_.size()) fail("an early end");
        return text_[pos_];
    }

    void expect(char c) {
        if (peek() != c) fail(std::string("no '") + c + "'");
        ++pos_;
    }

    // Matches at pos_ exactly, without skipping space, so the parts of a number cannot be
    // separated by blanks. It looks at no character after the word: in "truex" it takes "true",
    // and the leftover x fails in the caller.
    bool consume(std::string_view word) {
        if (text_.substr(pos_, word.size()) != word) return false;
        pos_ += word.size();
        return true;
    }

    JsonValue parse_value(int depth) {
        // The test runs for scalars too, so an array at the deepest allowed level can only be
        // empty.
        if (depth > kMaxJsonDepth) fail("nesting deeper than " + std::to_string(kMaxJsonDepth) + " levels");
        const char c = peek();
        JsonValue value;
        if (c == '{') {
            parse_object(value, depth);
        } else if (c == '[') {
            parse_array(value, depth);
        } else if (c == '"') {
            value.kind = JsonValue::Kind::String;
            value.text = parse_string();
        } else if (consume("true") || consume("false")) {
            value.kind = JsonValue::Kind::Boolean;
        } else if (consume("null")) {
            value.kind = JsonValue::Kind::Null;
        } else {
            // Anything unrecognised lands here, so a stray character is reported by parse_number
            // as "no value".
            value.kind = JsonValue::Kind::Number;
            value.text = parse_number();
        }
        return value;
    }

    void parse_object(JsonValue& value, int depth) {
        value.kind = JsonValue::Kind::Object;
        expect('{');
        if (peek() == '}') {
            ++pos_;
            return;
        }
        std::set<std::string, std::less<>> keys;
        while (true) {
            // This also refuses a trailing comma: after the comma in {"a":1,} the next character
            // is a brace, not a quote.
            if (peek() != '"') fail("no key");
            std::string key = parse_string();
            if (!keys.insert(key).second) fail("the key \"" + key + "\" twice in one object");
            expect(':');
            // Value and key are appended as a pair, keeping items and keys parallel; find()
            // depends on equal positions in both.
            value.items.push_back(parse_value(depth + 1));
            value.keys.push_back(std::move(key));
            if (peek() == '}') break;
            expect(',');
        }
        ++pos_;
    }

    void parse_array(JsonValue& value, int depth) {
        value.kind = JsonValue::Kind::Array;
        expect('[');
        if (peek() == ']') {
            ++pos_;
            return;
        }
        while (true) {
            value.items.push_back(parse_value(depth + 1));
            if (peek() == ']') break;
            expect(',');
        }
        ++pos_;
    }

    // Escapes are checked but kept as written: a model's keys and values never need them, so text that uses
    // them only fails to match what the model check looks for.
    std::string parse_string() {
        expect('"');
        const std::size_t begin = pos_;
        while (true) {
            if (pos_ >= text_.size()) fail("an unterminated string");
            const char c = text_[pos_++];
            // pos_ is already past the closing quote, hence the minus 1. For "ab" starting at byte
            // 0, begin is 1 and pos_ is 4, which gives a length of 2.
            if (c == '"') return std::string(text_.substr(begin, pos_ - 1 - begin));
            if (static_cast<unsigned char>(c) < 0x20) fail("a control character in a string");
            if (c != '\\') continue;
            if (pos_ >= text_.size()) fail("an unterminated string");
            // Taking the character after the backslash here keeps an escaped quote from ending the
            // string.
            const char e = text_[pos_++];
            if (e == 'u') {
                const bool hex = pos_ + 4 <= text_.size() &&
                                 std::all_of(text_.begin() + static_cast<std::ptrdiff_t>(pos_),
                                             text_.begin() + static_cast<std::ptrdiff_t>(pos_ + 4),
                                             [](char h) { return std::isxdigit(static_cast<unsigned char>(h)); });
                if (!hex) fail("a bad \\u escape");
                pos_ += 4;
            } else if (std::string_view("\"\\/bfnrt").find(e) == std::string_view::npos) {
                fail("an unknown escape");
            }
        }
    }

    std::string parse_number() {
        const std::size_t begin = pos_;
        // XGBoost writes non-finite floats as these bare words.
        if (!consume("NaN") && !consume("Infinity") && !consume("-Infinity")) {
            // The sign is taken only after "-Infinity" has been tried, since otherwise that word
            // would lose its minus and fail for want of digits.
            consume("-");
            if (!digits()) fail("no value");
            if (consume(".") && !digits()) fail("a malformed number");
            if (consume("e") || consume("E")) {
                if (!consume("+")) consume("-");
                if (!digits()) fail("a malformed number");
            }
        }
        return std::string(text_.substr(begin, pos_ - begin));
    }

    bool digits() {
        const std::size_t begin = pos_;
        while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') ++pos_;
        return pos_ > begin;
    }

    std::string_view text_;
    const std::string& source_;
    std::size_t pos_ = 0;
};

}  // namespace

const JsonValue* JsonValue::find(std::string_view key) const {
    if (kind != Kind::Object) return nullptr;
    const auto it = std::find(keys.begin(), keys.end(), key);
    return it == keys.end() ? nullptr : &items[static_cast<std::size_t>(it - keys.begin())];
}

// Works from the text alone, whatever the kind, so it reads a string such as "12" as well; callers
// that need a real number check the kind themselves. The whole text must be used up: "12.0" and
// "1e3" stop early and give nullopt, as does a value outside int64.
std::optional<std::int64_t> JsonValue::integer() const {
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || stop != end || text.empty()) return std::nullopt;
    return value;
}

JsonValue parse_json(std::string_view text, const std::string& source) { return Parser(text, source).document(); }

}  // namespace classifier
