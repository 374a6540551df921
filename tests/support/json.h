/*
 * Turns JSON text into a tree of Value objects by recursive descent. Parser moves one cursor
 * through the text: parse_value() looks at the next character and calls the matching routine,
 * which calls parse_value() again for nested content. Callers start at parse() or parse_file() and
 * read the tree through the checked accessors of Value. Syntax errors and reads of the wrong kind
 * both throw std::runtime_error, so a broken table stops a test with a message.
 */
#pragma once
// A small JSON reader for test tables: objects, arrays, numbers, strings, booleans and null.
// Numbers are read exactly (shortest round-trip text gives the same double); NaN and infinities may be
// written as null or as the strings "NaN", "Infinity" and "-Infinity" and read back through number().
#include <charconv>
#include <cmath>
#include <cstddef>
#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace test_json {

// Arrays and objects are held through shared_ptr, so copying a Value shares its contents instead
// of duplicating the tree. The accessors return const references, so no caller can change what
// another copy sees.
class Value {
  public:
    using Array = std::vector<Value>;
    using Object = std::map<std::string, Value, std::less<>>;

    Value() = default;
    // Pass text as a std::string: a plain char pointer converts to bool more readily and would
    // select this constructor.
    explicit Value(bool b) : data_(b) {}
    explicit Value(double d) : data_(d) {}
    explicit Value(std::string s) : data_(std::move(s)) {}
    explicit Value(Array a) : data_(std::make_shared<Array>(std::move(a))) {}
    explicit Value(Object o) : data_(std::make_shared<Object>(std::move(o))) {}

    bool is_null() const { return std::holds_alternative<std::nullptr_t>(data_); }
    bool is_number() const { return std::holds_alternative<double>(data_); }
    bool is_string() const { return std::holds_alternative<std::string>(data_); }
    bool is_array() const { return std::holds_alternative<std::shared_ptr<Array>>(data_); }
    bool is_object() const { return std::holds_alternative<std::shared_ptr<Object>>(data_); }

    bool boolean() const { return get<bool>("a boolean"); }
    const std::string& string() const { return get<std::string>("a string"); }
    const Array& array() const { return *get<std::shared_ptr<Array>>("an array"); }
    const Object& object() const { return *get<std::shared_ptr<Object>>("an object"); }

    // Strings other than the three listed, and booleans, fall through to get() and throw.
    double number() const {
        if (is_null()) return std::numeric_limits<double>::quiet_NaN();
        if (is_string()) {
            const std::string& s = string();
            if (s == "NaN") return std::numeric_limits<double>::quiet_NaN();
            if (s == "Infinity") return std::numeric_limits<double>::infinity();
            if (s == "-Infinity") return -std::numeric_limits<double>::infinity();
        }
        return get<double>("a number");
    }

    // Throws when the value is not an object, because object() does; false only means that the key
    // is absent.
    bool contains(std::string_view key) const { return object().find(key) != object().end(); }
    const Value& operator[](std::string_view key) const {
        const auto it = object().find(key);
        if (it == object().end())
            throw std::runtime_error("JSON object has no key " + std::string(key) + ".");
        return it->second;
    }
    // An index past the end throws std::out_of_range from at(), not the std::runtime_error used
    // elsewhere.
    const Value& operator[](std::size_t i) const { return array().at(i); }
    // For values that are neither arrays nor objects the error speaks of an object, since that is
    // the second kind tried.
    std::size_t size() const { return is_array() ? array().size() : object().size(); }

    // Reads each element through number(), so a null in a table column becomes NaN instead of an
    // error.
    std::vector<double> numbers() const {
        std::vector<double> out;
        for (const Value& v : array()) out.push_back(v.number());
        return out;
    }

  private:
    template <typename T>
    const T& get(const char* what) const {
        // get_if() gives a null pointer when another kind is stored, so a mismatch ends in the
        // readable error below.
        if (const T* p = std::get_if<T>(&data_)) return *p;
        throw std::runtime_error(std::string("JSON value is not ") + what + ".");
    }

    // nullptr_t stands for JSON null and is the value of a default-constructed Value.
    std::variant<std::nullptr_t, bool, double, std::string, std::shared_ptr<Array>, std::shared_ptr<Object>>
        data_{nullptr};
};

// Keeps only a view, so the text must outlive the parser. The values it returns own their strings
// and may outlive both.
class Parser {
  public:
    explicit Parser(std::string_view text) : text_(text) {}

    Value parse_document() {
        Value v = parse_value();
        skip_space();
        // Only white space may follow the value: "1 2" fails at offset 2.
        if (pos_ != text_.size()) fail("trailing characters");
        return v;
    }

  private:
    [[noreturn]] void fail(const std::string& what) const {
        throw std::runtime_error("JSON " + what + " at offset " + std::to_string(pos_) + ".");
    }

    void skip_space() {
        while (pos_ < text_.size() && std::string_view(" \t\r\n").find(text_[pos_]) != std::string_view::npos)
            ++pos_;
    }

    // Skips white space but leaves the cursor on the character it returns. It must not be used
    // inside a string, where spaces are content.
    char peek() {
        skip_space();
        if (pos_ >= text_.size()) fail("ends early");
        return text_[pos_];
    }

    void expect(char c) {
        if (peek() != c) fail(std::string("expects '") + c + "'");
        ++pos_;
    }

    // Moves the cursor only on a match and does not look at what follows. In "truex" the word
    // matches, and the x is then reported as trailing characters.
    bool consume_word(std::string_view word) {
        if (text_.substr(pos_, word.size()) != word) return false;
        pos_ += word.size();
        return true;
    }

    // Each nesting level adds a call, so stack use grows with the depth of the input.
    Value parse_value() {
        const char c = peek();
        if (c == '{') return parse_object();
        if (c == '[') return parse_array();
        if (c == '"') return Value(parse_string());
        if (consume_word("true")) return Value(true);
        if (consume_word("false")) return Value(false);
        if (consume_word("null")) return Value();
        if (consume_word("NaN")) return Value(std::numeric_limits<double>::quiet_NaN());
        if (consume_word("Infinity")) return Value(std::numeric_limits<double>::infinity());
        if (consume_word("-Infinity")) return Value(-std::numeric_limits<double>::infinity());
        // Whatever matched nothing above is tried as a number, so an unknown word ends in the
        // message "expects a value".
        return Value(parse_number());
    }

    Value parse_object() {
        expect('{');
        Value::Object object;
        // The empty object needs its own test because the loop expects a key first. For the same
        // reason a comma before the closing brace is refused.
        if (peek() == '}') {
            ++pos_;
            return Value(std::move(object));
        }
        while (true) {
            if (peek() != '"') fail("expects a key");
            std::string key = parse_string();
            expect(':');
            // When a key occurs twice the later value replaces the earlier one.
            object.insert_or_assign(std::move(key), parse_value());
            if (peek() == '}') break;
            expect(',');
        }
        // Steps over the closing brace, which peek() saw but did not consume.
        ++pos_;
        return Value(std::move(object));
    }

    Value parse_array() {
        expect('[');
        Value::Array array;
        if (peek() == ']') {
            ++pos_;
            return Value(std::move(array));
        }
        while (true) {
            // After a comma another value is required, so "[1,]" fails on the closing bracket.
            array.push_back(parse_value());
            if (peek() == ']') break;
            expect(',');
        }
        ++pos_;
        return Value(std::move(array));
    }

    // Past the opening quote, characters are read directly and not through peek(), so spaces are
    // kept. Bytes other than quote and backslash are copied unchanged, which carries UTF-8 text
    // through.
    std::string parse_string() {
        expect('"');
        std::string out;
        while (true) {
            if (pos_ >= text_.size()) fail("string ends early");
            const char c = text_[pos_++];
            if (c == '"') return out;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (pos_ >= text_.size()) fail("escape ends early");
            const char e = text_[pos_++];
            switch (e) {
                case '"':
                case '\\':
                case '/':
                    out += e;
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'u':
                    append_utf8(out, parse_code_point());
                    break;
                default:
                    fail("has an unknown escape");
            }
        }
    }

    unsigned parse_code_point() {
        unsigned code = parse_hex4();
        if (code >= 0xD800 && code < 0xDC00) {  // a surrogate pair spells one code point
            if (!consume_word("\\u")) fail("has a lone surrogate");
            const unsigned low = parse_hex4();
            if (low < 0xDC00 || low >= 0xE000) fail("has a bad surrogate pair");
            // Each half supplies ten bits. D83D and DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        }
        return code;
    }

    unsigned parse_hex4() {
        unsigned code = 0;
        // The end is limited to the text, so an escape cut short is not read past the buffer.
        const auto [end, ec] =
            std::from_chars(text_.data() + pos_, text_.data() + std::min(pos_ + 4, text_.size()), code, 16);
        // from_chars() stops at the first character that is not a hex digit, so requiring the end
        // four places on refuses both "12G4" and a truncated escape.
        if (ec != std::errc() || end != text_.data() + pos_ + 4) fail("has a bad \\u escape");
        pos_ += 4;
        return code;
    }

    // Puts the high bits in the lead byte and six bits in each following one. Code E9 becomes C3
    // A9, and 20AC becomes E2 82 AC.
    static void append_utf8(std::string& out, unsigned code) {
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }

    double parse_number() {
        const char* begin = text_.data() + pos_;
        const char* end = text_.data() + text_.size();
        double value = 0.0;
        // Does not depend on the locale and stops at the first character outside the number, so
        // "1,2" yields 1 and leaves the comma to the caller. A number too large for a double, such
        // as 1e999, is reported as an error.
        const auto [stop, ec] = std::from_chars(begin, end, value);
        if (ec != std::errc() || stop == begin) fail("expects a value");
        pos_ += static_cast<std::size_t>(stop - begin);
        return value;
    }

    std::string_view text_;
    // Offset of the next unread byte, never beyond the size of the text; error messages report it.
    std::size_t pos_ = 0;
};

inline Value parse(std::string_view text) { return Parser(text).parse_document(); }

inline Value parse_file(const std::string& path) {
    // Binary mode keeps line ends as stored, so the offsets in error messages match the bytes of
    // the file.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("Cannot open JSON file " + path + ".");
    std::ostringstream buffer;
    buffer << in.rdbuf();
    // The temporary string lives until parse() has returned, long enough for the parser's view. An
    // empty file fails there with "ends early".
    return parse(buffer.str());
}

}  // namespace test_json
