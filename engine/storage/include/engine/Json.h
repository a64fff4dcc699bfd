#pragma once

// Reading JSON: a parsed document that owns its parser, and views into it that know where they
// sit ("UIPlanes[3].Path"), so that every failure names the document and the place. The parser
// stays in Json.cpp: its header is larger than most units that read JSON.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

// Malformed JSON, or JSON without the shape the reader expects. The message names the source and
// the place, e.g. `File/Json/UIPlanes: missing "Path" in UIPlanes[3]`.
class JsonError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class JsonObject;
class JsonArray;
class JsonDocument;

namespace detail {
// A place in a parsed document as the parser's views hold it (document, index in its tape).
struct JsonRef {
    const void* document = nullptr;
    std::size_t index = 0;
    bool operator==(const JsonRef&) const = default;
};
struct JsonAccess;
}  // namespace detail

// One value of a document. A view: valid while its document lives (the document may be moved).
class JsonValue {
  public:
    // The name the document was parsed under ("File/Json/UIPlanes").
    const std::string& source() const { return *source_; }
    // Place in the document: "" for the root, "UIPlanes[3]", "UIPlanes[3].Path".
    const std::string& path() const { return path_; }
    // The place as the error messages write it: the path, or "the root".
    std::string where() const;

    bool isNull() const;
    bool isBool() const;
    bool isNumber() const;
    bool isString() const;
    bool isArray() const;
    bool isObject() const;
    // "a string", "an object", ...: for messages.
    const char* typeName() const;

    // The typed reads throw JsonError when the value has another type.
    JsonObject asObject() const;
    JsonArray asArray() const;
    std::string_view asString() const;
    bool asBool() const;
    double asNumber() const;
    // A whole number that fits 64 bits (1.0 is not one: the writer meant a fraction).
    std::int64_t asInteger() const;
    // A string as it is, or a number in its shortest decimal form (7 -> "7", 2.5 -> "2.5"), for
    // keys that tables write either way.
    std::string asText() const;
    // A number, or a string holding one with a point as decimal separator ("39.90").
    double asNumeric() const;
    float asFloat() const;

    // Throws JsonError "<source>: <place> <problem>".
    [[noreturn]] void fail(std::string_view problem) const;

  private:
    friend struct detail::JsonAccess;
    JsonValue(detail::JsonRef element, const std::string* source, std::string path)
        : element_(element), source_(source), path_(std::move(path)) {}
    [[noreturn]] void failType(const char* expected) const;

    detail::JsonRef element_;
    const std::string* source_;
    std::string path_;
};

struct JsonMember {
    std::string_view key;
    JsonValue value;
};

class JsonObject {
  public:
    const std::string& source() const { return *source_; }
    const std::string& path() const { return path_; }
    std::string where() const;
    std::size_t size() const;

    bool contains(std::string_view key) const;
    std::optional<JsonValue> find(std::string_view key) const;
    // Throws JsonError `<source>: missing "<key>" in <place>`.
    JsonValue require(std::string_view key) const;
    [[noreturn]] void fail(std::string_view problem) const;

    class Iterator {
      public:
        using iterator_category = std::input_iterator_tag;
        using value_type = JsonMember;
        using difference_type = std::ptrdiff_t;
        JsonMember operator*() const;
        Iterator& operator++();
        bool operator==(const Iterator& other) const { return it_ == other.it_; }
        bool operator!=(const Iterator& other) const { return it_ != other.it_; }

      private:
        friend class JsonObject;
        Iterator(detail::JsonRef it, const JsonObject* owner) : it_(it), owner_(owner) {}

        detail::JsonRef it_;
        const JsonObject* owner_;
    };
    // Members in document order; a key given twice is visited twice.
    Iterator begin() const;
    Iterator end() const;

  private:
    friend struct detail::JsonAccess;
    friend class JsonValue;
    JsonObject(detail::JsonRef object, const std::string* source, std::string path)
        : object_(object), source_(source), path_(std::move(path)) {}

    detail::JsonRef object_;
    const std::string* source_;
    std::string path_;
};

class JsonArray {
  public:
    const std::string& source() const { return *source_; }
    const std::string& path() const { return path_; }
    std::string where() const;
    std::size_t size() const;
    bool empty() const { return size() == 0; }
    // Walks from the start: iterate instead when visiting every element.
    JsonValue at(std::size_t index) const;
    [[noreturn]] void fail(std::string_view problem) const;

    class Iterator {
      public:
        using iterator_category = std::input_iterator_tag;
        using value_type = JsonValue;
        using difference_type = std::ptrdiff_t;
        JsonValue operator*() const;
        Iterator& operator++();
        bool operator==(const Iterator& other) const { return it_ == other.it_; }
        bool operator!=(const Iterator& other) const { return it_ != other.it_; }

      private:
        friend class JsonArray;
        Iterator(detail::JsonRef it, const JsonArray* owner, std::size_t index)
            : it_(it), owner_(owner), index_(index) {}

        detail::JsonRef it_;
        const JsonArray* owner_;
        std::size_t index_;
    };
    Iterator begin() const;
    Iterator end() const;

  private:
    friend struct detail::JsonAccess;
    friend class JsonValue;
    JsonArray(detail::JsonRef array, const std::string* source, std::string path)
        : array_(array), source_(source), path_(std::move(path)) {}

    detail::JsonRef array_;
    const std::string* source_;
    std::string path_;
};

// A parsed document. It owns its parser (simdjson ties every element to the parser that made it)
// on the heap, so moving the document keeps the views valid; the text is not needed after
// parsing. Views must not outlive the document, which is why root() of a temporary is refused.
//
// A destroyed document hands its parser back for the next parse: a fresh parser spends about as
// long faulting in its buffers as it spends parsing, and tables are loaded one after another.
// One spare parser is kept (its buffers grow to the largest document it parsed, up to 64 MB of
// text); releaseSpareParser() gives that memory back.
class JsonDocument {
  public:
    // Throws JsonError "<source>: malformed JSON (...)".
    static JsonDocument parse(std::string_view text, std::string source);
    // Spare bytes past the text that let the parser read in place.
    static constexpr std::size_t padding = 64;
    // Parses in place without a copy when the buffer holding the text has `capacity` bytes from
    // its start and at least `padding` of them lie past the text; otherwise parses a copy.
    static JsonDocument parsePadded(std::string_view text, std::size_t capacity,
                                    std::string source);

    JsonDocument(JsonDocument&&) noexcept;
    JsonDocument& operator=(JsonDocument&&) noexcept;
    ~JsonDocument();

    const std::string& source() const;
    JsonValue root() const&;
    JsonValue root() const&& = delete;
    // The root read as an object or array; throws JsonError when it is something else.
    JsonObject rootObject() const&;
    JsonObject rootObject() const&& = delete;
    JsonArray rootArray() const&;
    JsonArray rootArray() const&& = delete;

    static void releaseSpareParser();

  private:
    struct State;
    explicit JsonDocument(std::unique_ptr<State> state);

    std::unique_ptr<State> state_;
};

// Accessors for the members that tables require or allow. Each throws JsonError naming the key and
// its place when the member is missing or has another type.
JsonValue requireValue(const JsonObject& object, std::string_view key);
std::string_view requireString(const JsonObject& object, std::string_view key);
JsonArray requireArray(const JsonObject& object, std::string_view key);
JsonObject requireObject(const JsonObject& object, std::string_view key);
double requireNumber(const JsonObject& object, std::string_view key);
std::int64_t requireInteger(const JsonObject& object, std::string_view key);
bool requireBool(const JsonObject& object, std::string_view key);
// A string or a number, as text (see JsonValue::asText).
std::string requireText(const JsonObject& object, std::string_view key);
// A number or numeric text (see JsonValue::asFloat).
float requireFloat(const JsonObject& object, std::string_view key);
// Absent or null gives nothing; present with another type throws.
std::optional<std::string_view> optionalString(const JsonObject& object, std::string_view key);

// Whether the text is valid UTF-8 (the parser's own check, for text that is written as JSON).
bool isValidUtf8(std::string_view text);

}  // namespace engine
