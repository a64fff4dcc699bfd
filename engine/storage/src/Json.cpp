#include "engine/Json.h"

#include <simdjson.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <limits>
#include <mutex>
#include <system_error>
#include <type_traits>

namespace engine {

// The header holds the parser's views as plain places; they are the same two words.
namespace {

template <typename View>
View viewOf(detail::JsonRef ref) {
    static_assert(sizeof(View) == sizeof(detail::JsonRef) && std::is_trivially_copyable_v<View>);
    return std::bit_cast<View>(ref);
}

template <typename View>
detail::JsonRef refOf(View view) {
    static_assert(sizeof(View) == sizeof(detail::JsonRef) && std::is_trivially_copyable_v<View>);
    return std::bit_cast<detail::JsonRef>(view);
}

simdjson::dom::element domElement(detail::JsonRef ref) {
    return viewOf<simdjson::dom::element>(ref);
}

simdjson::dom::object domObject(detail::JsonRef ref) {
    return viewOf<simdjson::dom::object>(ref);
}

simdjson::dom::array domArray(detail::JsonRef ref) {
    return viewOf<simdjson::dom::array>(ref);
}

}  // namespace

static_assert(JsonDocument::padding == simdjson::SIMDJSON_PADDING);

struct detail::JsonAccess {
    static JsonValue member(const JsonObject& object, std::string_view key,
                            simdjson::dom::element element);
    // The member without building its path, for readers that only need it on failure.
    static simdjson::dom::element requireElement(const JsonObject& object, std::string_view key);
    static JsonValue element(const JsonArray& array, std::size_t index,
                             simdjson::dom::element element);
    static JsonValue value(simdjson::dom::element element, const std::string* source,
                           std::string path) {
        return JsonValue(refOf(element), source, std::move(path));
    }
};

namespace {

std::string describe(const std::string& path) {
    return path.empty() ? std::string("the root") : path;
}

std::string childPath(const std::string& parent, std::string_view key) {
    std::string path;
    path.reserve(parent.size() + 1 + key.size());
    path += parent;
    if (!parent.empty())
        path += '.';
    path += key;
    return path;
}

std::string indexPath(const std::string& parent, std::size_t index) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, index).ptr;
    std::string path;
    path.reserve(parent.size() + 2 + static_cast<std::size_t>(end - digits));
    path += parent;
    path += '[';
    path.append(digits, end);
    path += ']';
    return path;
}

[[noreturn]] void throwAt(const std::string& source, const std::string& path,
                          std::string_view problem) {
    std::string message = source;
    message += ": ";
    message += describe(path);
    message += ' ';
    message += problem;
    throw JsonError(message);
}

std::string shortest(double value) {
    char digits[32];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    return std::string(digits, end);
}

// The whole text must be the number: no spaces, no trailing characters, nothing infinite.
template <typename T>
std::optional<T> parseNumericText(std::string_view text) {
    T value{};
    const auto* first = text.data();
    const auto* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(first, last, value);
    if (error != std::errc() || end != last || !std::isfinite(value))
        return std::nullopt;
    return value;
}

}  // namespace

// JsonValue ---------------------------------------------------------------------------------------

std::string JsonValue::where() const {
    return describe(path_);
}

bool JsonValue::isNull() const {
    return domElement(element_).is_null();
}

bool JsonValue::isBool() const {
    return domElement(element_).is_bool();
}

bool JsonValue::isNumber() const {
    return domElement(element_).is_number();
}

bool JsonValue::isString() const {
    return domElement(element_).is_string();
}

bool JsonValue::isArray() const {
    return domElement(element_).is_array();
}

bool JsonValue::isObject() const {
    return domElement(element_).is_object();
}

const char* JsonValue::typeName() const {
    switch (domElement(element_).type()) {
        case simdjson::dom::element_type::ARRAY:
            return "an array";
        case simdjson::dom::element_type::OBJECT:
            return "an object";
        case simdjson::dom::element_type::INT64:
        case simdjson::dom::element_type::UINT64:
        case simdjson::dom::element_type::DOUBLE:
            return "a number";
        case simdjson::dom::element_type::STRING:
            return "a string";
        case simdjson::dom::element_type::BOOL:
            return "a boolean";
        case simdjson::dom::element_type::NULL_VALUE:
            return "null";
    }
    return "an unknown value";
}

void JsonValue::fail(std::string_view problem) const {
    throwAt(*source_, path_, problem);
}

void JsonValue::failType(const char* expected) const {
    std::string problem = "is ";
    problem += typeName();
    problem += ", expected ";
    problem += expected;
    fail(problem);
}

JsonObject JsonValue::asObject() const {
    simdjson::dom::object object;
    if (domElement(element_).get_object().get(object))
        failType("an object");
    return JsonObject(refOf(object), source_, path_);
}

JsonArray JsonValue::asArray() const {
    simdjson::dom::array array;
    if (domElement(element_).get_array().get(array))
        failType("an array");
    return JsonArray(refOf(array), source_, path_);
}

std::string_view JsonValue::asString() const {
    std::string_view text;
    if (domElement(element_).get_string().get(text))
        failType("a string");
    return text;
}

bool JsonValue::asBool() const {
    bool value = false;
    if (domElement(element_).get_bool().get(value))
        failType("a boolean");
    return value;
}

double JsonValue::asNumber() const {
    double value = 0;
    if (domElement(element_).get_double().get(value))
        failType("a number");
    return value;
}

std::int64_t JsonValue::asInteger() const {
    switch (domElement(element_).type()) {
        case simdjson::dom::element_type::INT64:
            return domElement(element_).get_int64().value_unsafe();
        case simdjson::dom::element_type::UINT64:
            fail("is too large for a 64-bit integer");
        case simdjson::dom::element_type::DOUBLE:
            fail("is not a whole number");
        default:
            failType("a whole number");
    }
}

std::string JsonValue::asText() const {
    switch (domElement(element_).type()) {
        case simdjson::dom::element_type::STRING:
            return std::string(domElement(element_).get_string().value_unsafe());
        case simdjson::dom::element_type::INT64:
            return std::to_string(domElement(element_).get_int64().value_unsafe());
        case simdjson::dom::element_type::UINT64:
            return std::to_string(domElement(element_).get_uint64().value_unsafe());
        case simdjson::dom::element_type::DOUBLE:
            return shortest(domElement(element_).get_double().value_unsafe());
        default:
            failType("a string or a number");
    }
}

double JsonValue::asNumeric() const {
    if (domElement(element_).is_number())
        return domElement(element_).get_double().value_unsafe();
    if (!domElement(element_).is_string())
        failType("a number or numeric text");
    const std::string_view text = domElement(element_).get_string().value_unsafe();
    const auto value = parseNumericText<double>(text);
    if (!value) {
        std::string problem = "is \"";
        problem += text;
        problem += "\", expected a number";
        fail(problem);
    }
    return *value;
}

namespace {

// A number within float range, or text that parses as a float; text is parsed straight to float so
// that it rounds once, as a 32-bit value.
std::optional<float> floatOf(simdjson::dom::element element) {
    if (element.is_number()) {
        const double value = element.get_double().value_unsafe();
        if (std::abs(value) > std::numeric_limits<float>::max())
            return std::nullopt;
        return static_cast<float>(value);
    }
    std::string_view text;
    if (element.get_string().get(text))
        return std::nullopt;
    return parseNumericText<float>(text);
}

}  // namespace

float JsonValue::asFloat() const {
    if (const auto value = floatOf(domElement(element_)))
        return *value;
    if (domElement(element_).is_number())
        fail("is out of range for a 32-bit float");
    if (!domElement(element_).is_string())
        failType("a number or numeric text");
    std::string problem = "is \"";
    problem += domElement(element_).get_string().value_unsafe();
    problem += "\", expected a 32-bit float";
    fail(problem);
}

// JsonObject --------------------------------------------------------------------------------------

std::string JsonObject::where() const {
    return describe(path_);
}

void JsonObject::fail(std::string_view problem) const {
    throwAt(*source_, path_, problem);
}

JsonValue detail::JsonAccess::member(const JsonObject& object, std::string_view key,
                                     simdjson::dom::element element) {
    return JsonValue(refOf(element), object.source_, childPath(object.path_, key));
}

std::size_t JsonObject::size() const {
    return domObject(object_).size();
}

bool JsonObject::contains(std::string_view key) const {
    simdjson::dom::element element;
    return domObject(object_).at_key(key).get(element) == simdjson::SUCCESS;
}

std::optional<JsonValue> JsonObject::find(std::string_view key) const {
    simdjson::dom::element element;
    if (domObject(object_).at_key(key).get(element))
        return std::nullopt;
    return detail::JsonAccess::member(*this, key, element);
}

simdjson::dom::element detail::JsonAccess::requireElement(const JsonObject& object,
                                                          std::string_view key) {
    simdjson::dom::element element;
    if (domObject(object.object_).at_key(key).get(element)) {
        std::string message = *object.source_;
        message += ": missing \"";
        message += key;
        message += "\" in ";
        message += describe(object.path_);
        throw JsonError(message);
    }
    return element;
}

JsonValue JsonObject::require(std::string_view key) const {
    return detail::JsonAccess::member(*this, key, detail::JsonAccess::requireElement(*this, key));
}

JsonObject::Iterator JsonObject::begin() const {
    return Iterator(refOf(domObject(object_).begin()), this);
}

JsonObject::Iterator JsonObject::end() const {
    return Iterator(refOf(domObject(object_).end()), this);
}

JsonObject::Iterator& JsonObject::Iterator::operator++() {
    it_ = refOf(++viewOf<simdjson::dom::object::iterator>(it_));
    return *this;
}

JsonMember JsonObject::Iterator::operator*() const {
    const auto pair = *viewOf<simdjson::dom::object::iterator>(it_);
    return JsonMember{pair.key, detail::JsonAccess::member(*owner_, pair.key, pair.value)};
}

// JsonArray ---------------------------------------------------------------------------------------

std::string JsonArray::where() const {
    return describe(path_);
}

void JsonArray::fail(std::string_view problem) const {
    throwAt(*source_, path_, problem);
}

JsonValue detail::JsonAccess::element(const JsonArray& array, std::size_t index,
                                      simdjson::dom::element element) {
    return JsonValue(refOf(element), array.source_, indexPath(array.path_, index));
}

std::size_t JsonArray::size() const {
    return domArray(array_).size();
}

JsonValue JsonArray::at(std::size_t index) const {
    simdjson::dom::element found;
    if (domArray(array_).at(index).get(found)) {
        std::string problem = "has no element ";
        problem += std::to_string(index);
        problem += " (size ";
        problem += std::to_string(domArray(array_).size());
        problem += ')';
        fail(problem);
    }
    return detail::JsonAccess::element(*this, index, found);
}

JsonArray::Iterator JsonArray::begin() const {
    return Iterator(refOf(domArray(array_).begin()), this, 0);
}

JsonArray::Iterator JsonArray::end() const {
    const auto array = domArray(array_);
    return Iterator(refOf(array.end()), this, array.size());
}

JsonArray::Iterator& JsonArray::Iterator::operator++() {
    it_ = refOf(++viewOf<simdjson::dom::array::iterator>(it_));
    ++index_;
    return *this;
}

JsonValue JsonArray::Iterator::operator*() const {
    return detail::JsonAccess::element(*owner_, index_,
                                       *viewOf<simdjson::dom::array::iterator>(it_));
}

// JsonDocument ------------------------------------------------------------------------------------

struct JsonDocument::State {
    State();
    ~State();
    State(const State&) = delete;
    State& operator=(const State&) = delete;
    std::unique_ptr<simdjson::dom::parser> parser;
    simdjson::dom::element root;
    std::string source;
};

JsonDocument::JsonDocument(std::unique_ptr<State> state) : state_(std::move(state)) {}
JsonDocument::JsonDocument(JsonDocument&&) noexcept = default;
JsonDocument& JsonDocument::operator=(JsonDocument&&) noexcept = default;
JsonDocument::~JsonDocument() = default;

const std::string& JsonDocument::source() const {
    return state_->source;
}

namespace {

// Documents bigger than this do not leave their parser behind: its buffers would stay resident.
constexpr std::size_t maxSpareCapacity = 64u << 20;

struct ParserPool {
    std::mutex mutex;
    std::unique_ptr<simdjson::dom::parser> spare;
};

// Never destroyed, so documents that outlive static destruction can still hand back their parser.
ParserPool& parserPool() {
    static auto* pool = new ParserPool;
    return *pool;
}

[[noreturn]] void throwMalformed(const std::string& source, simdjson::error_code error) {
    std::string message = source;
    message += ": malformed JSON (";
    message += simdjson::error_message(error);
    message += ')';
    throw JsonError(message);
}

}  // namespace

JsonDocument::State::State() {
    auto& pool = parserPool();
    const std::lock_guard lock(pool.mutex);
    parser = pool.spare ? std::move(pool.spare) : std::make_unique<simdjson::dom::parser>();
}

JsonDocument::State::~State() {
    if (parser->capacity() > maxSpareCapacity)
        return;
    auto& pool = parserPool();
    const std::lock_guard lock(pool.mutex);
    if (!pool.spare || pool.spare->capacity() < parser->capacity())
        pool.spare = std::move(parser);
}

void JsonDocument::releaseSpareParser() {
    std::unique_ptr<simdjson::dom::parser> released;
    auto& pool = parserPool();
    const std::lock_guard lock(pool.mutex);
    released = std::move(pool.spare);
}

JsonDocument JsonDocument::parse(std::string_view text, std::string source) {
    auto state = std::make_unique<State>();
    state->source = std::move(source);
    if (const auto error = state->parser->parse(text.data(), text.size(), true).get(state->root))
        throwMalformed(state->source, error);
    return JsonDocument(std::move(state));
}

JsonDocument JsonDocument::parsePadded(std::string_view text, std::size_t capacity,
                                       std::string source) {
    if (capacity < text.size() + padding)
        return parse(text, std::move(source));
    auto state = std::make_unique<State>();
    state->source = std::move(source);
    if (const auto error = state->parser->parse(text.data(), text.size(), false).get(state->root))
        throwMalformed(state->source, error);
    return JsonDocument(std::move(state));
}

JsonValue JsonDocument::root() const& {
    return detail::JsonAccess::value(state_->root, &state_->source, std::string());
}

JsonObject JsonDocument::rootObject() const& {
    return root().asObject();
}

JsonArray JsonDocument::rootArray() const& {
    return root().asArray();
}

// Accessors ---------------------------------------------------------------------------------------

JsonValue requireValue(const JsonObject& object, std::string_view key) {
    return object.require(key);
}

// The accessors take the common case straight from the element and build the member's view, whose
// typed read throws with the place, only when that fails: a city list reads several hundred
// thousand members in one frame.

std::string_view requireString(const JsonObject& object, std::string_view key) {
    const auto element = detail::JsonAccess::requireElement(object, key);
    std::string_view text;
    if (element.get_string().get(text))
        return detail::JsonAccess::member(object, key, element).asString();
    return text;
}

JsonArray requireArray(const JsonObject& object, std::string_view key) {
    return object.require(key).asArray();
}

JsonObject requireObject(const JsonObject& object, std::string_view key) {
    return object.require(key).asObject();
}

double requireNumber(const JsonObject& object, std::string_view key) {
    const auto element = detail::JsonAccess::requireElement(object, key);
    double value = 0;
    if (element.get_double().get(value))
        return detail::JsonAccess::member(object, key, element).asNumber();
    return value;
}

std::int64_t requireInteger(const JsonObject& object, std::string_view key) {
    const auto element = detail::JsonAccess::requireElement(object, key);
    std::int64_t value = 0;
    if (element.type() != simdjson::dom::element_type::INT64 || element.get_int64().get(value))
        return detail::JsonAccess::member(object, key, element).asInteger();
    return value;
}

bool requireBool(const JsonObject& object, std::string_view key) {
    const auto element = detail::JsonAccess::requireElement(object, key);
    bool value = false;
    if (element.get_bool().get(value))
        return detail::JsonAccess::member(object, key, element).asBool();
    return value;
}

std::string requireText(const JsonObject& object, std::string_view key) {
    const auto element = detail::JsonAccess::requireElement(object, key);
    std::string_view text;
    if (element.get_string().get(text))
        return detail::JsonAccess::member(object, key, element).asText();
    return std::string(text);
}

float requireFloat(const JsonObject& object, std::string_view key) {
    const auto element = detail::JsonAccess::requireElement(object, key);
    if (const auto value = floatOf(element))
        return *value;
    return detail::JsonAccess::member(object, key, element).asFloat();
}

std::optional<std::string_view> optionalString(const JsonObject& object, std::string_view key) {
    const auto value = object.find(key);
    if (!value || value->isNull())
        return std::nullopt;
    return value->asString();
}

bool isValidUtf8(std::string_view text) {
    return simdjson::validate_utf8(text.data(), text.size());
}

}  // namespace engine
