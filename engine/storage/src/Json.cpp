#include "engine/Json.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <mutex>
#include <system_error>

namespace engine {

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

const char* JsonValue::typeName() const {
    switch (element_.type()) {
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
    if (element_.get_object().get(object))
        failType("an object");
    return JsonObject(object, source_, path_);
}

JsonArray JsonValue::asArray() const {
    simdjson::dom::array array;
    if (element_.get_array().get(array))
        failType("an array");
    return JsonArray(array, source_, path_);
}

std::string_view JsonValue::asString() const {
    std::string_view text;
    if (element_.get_string().get(text))
        failType("a string");
    return text;
}

bool JsonValue::asBool() const {
    bool value = false;
    if (element_.get_bool().get(value))
        failType("a boolean");
    return value;
}

double JsonValue::asNumber() const {
    double value = 0;
    if (element_.get_double().get(value))
        failType("a number");
    return value;
}

std::int64_t JsonValue::asInteger() const {
    switch (element_.type()) {
        case simdjson::dom::element_type::INT64:
            return element_.get_int64().value_unsafe();
        case simdjson::dom::element_type::UINT64:
            fail("is too large for a 64-bit integer");
        case simdjson::dom::element_type::DOUBLE:
            fail("is not a whole number");
        default:
            failType("a whole number");
    }
}

std::string JsonValue::asText() const {
    switch (element_.type()) {
        case simdjson::dom::element_type::STRING:
            return std::string(element_.get_string().value_unsafe());
        case simdjson::dom::element_type::INT64:
            return std::to_string(element_.get_int64().value_unsafe());
        case simdjson::dom::element_type::UINT64:
            return std::to_string(element_.get_uint64().value_unsafe());
        case simdjson::dom::element_type::DOUBLE:
            return shortest(element_.get_double().value_unsafe());
        default:
            failType("a string or a number");
    }
}

double JsonValue::asNumeric() const {
    if (element_.is_number())
        return element_.get_double().value_unsafe();
    if (!element_.is_string())
        failType("a number or numeric text");
    const std::string_view text = element_.get_string().value_unsafe();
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
    if (const auto value = floatOf(element_))
        return *value;
    if (element_.is_number())
        fail("is out of range for a 32-bit float");
    if (!element_.is_string())
        failType("a number or numeric text");
    std::string problem = "is \"";
    problem += element_.get_string().value_unsafe();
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

JsonValue JsonObject::member(std::string_view key, simdjson::dom::element element) const {
    return JsonValue(element, source_, childPath(path_, key));
}

bool JsonObject::contains(std::string_view key) const {
    simdjson::dom::element element;
    return object_.at_key(key).get(element) == simdjson::SUCCESS;
}

std::optional<JsonValue> JsonObject::find(std::string_view key) const {
    simdjson::dom::element element;
    if (object_.at_key(key).get(element))
        return std::nullopt;
    return member(key, element);
}

simdjson::dom::element JsonObject::requireElement(std::string_view key) const {
    simdjson::dom::element element;
    if (object_.at_key(key).get(element)) {
        std::string message = *source_;
        message += ": missing \"";
        message += key;
        message += "\" in ";
        message += describe(path_);
        throw JsonError(message);
    }
    return element;
}

JsonValue JsonObject::require(std::string_view key) const {
    return member(key, requireElement(key));
}

JsonMember JsonObject::Iterator::operator*() const {
    const auto pair = *it_;
    return JsonMember{pair.key, owner_->member(pair.key, pair.value)};
}

// JsonArray ---------------------------------------------------------------------------------------

std::string JsonArray::where() const {
    return describe(path_);
}

void JsonArray::fail(std::string_view problem) const {
    throwAt(*source_, path_, problem);
}

JsonValue JsonArray::element(std::size_t index, simdjson::dom::element element) const {
    return JsonValue(element, source_, indexPath(path_, index));
}

JsonValue JsonArray::at(std::size_t index) const {
    simdjson::dom::element found;
    if (array_.at(index).get(found)) {
        std::string problem = "has no element ";
        problem += std::to_string(index);
        problem += " (size ";
        problem += std::to_string(array_.size());
        problem += ')';
        fail(problem);
    }
    return element(index, found);
}

JsonValue JsonArray::Iterator::operator*() const {
    return owner_->element(index_, *it_);
}

// JsonDocument ------------------------------------------------------------------------------------

JsonDocument::~JsonDocument() = default;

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

JsonDocument JsonDocument::parsePadded(simdjson::padded_string_view text, std::string source) {
    if (text.padding() < simdjson::SIMDJSON_PADDING)
        return parse(std::string_view(text), std::move(source));
    auto state = std::make_unique<State>();
    state->source = std::move(source);
    if (const auto error = state->parser->parse(text).get(state->root))
        throwMalformed(state->source, error);
    return JsonDocument(std::move(state));
}

JsonValue JsonDocument::root() const& {
    return JsonValue(state_->root, &state_->source, std::string());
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
    const auto element = object.requireElement(key);
    std::string_view text;
    if (element.get_string().get(text))
        return object.member(key, element).asString();
    return text;
}

JsonArray requireArray(const JsonObject& object, std::string_view key) {
    return object.require(key).asArray();
}

JsonObject requireObject(const JsonObject& object, std::string_view key) {
    return object.require(key).asObject();
}

double requireNumber(const JsonObject& object, std::string_view key) {
    const auto element = object.requireElement(key);
    double value = 0;
    if (element.get_double().get(value))
        return object.member(key, element).asNumber();
    return value;
}

std::int64_t requireInteger(const JsonObject& object, std::string_view key) {
    const auto element = object.requireElement(key);
    std::int64_t value = 0;
    if (element.type() != simdjson::dom::element_type::INT64 || element.get_int64().get(value))
        return object.member(key, element).asInteger();
    return value;
}

bool requireBool(const JsonObject& object, std::string_view key) {
    const auto element = object.requireElement(key);
    bool value = false;
    if (element.get_bool().get(value))
        return object.member(key, element).asBool();
    return value;
}

std::string requireText(const JsonObject& object, std::string_view key) {
    const auto element = object.requireElement(key);
    std::string_view text;
    if (element.get_string().get(text))
        return object.member(key, element).asText();
    return std::string(text);
}

float requireFloat(const JsonObject& object, std::string_view key) {
    const auto element = object.requireElement(key);
    if (const auto value = floatOf(element))
        return *value;
    return object.member(key, element).asFloat();
}

std::optional<std::string_view> optionalString(const JsonObject& object, std::string_view key) {
    const auto value = object.find(key);
    if (!value || value->isNull())
        return std::nullopt;
    return value->asString();
}

}  // namespace engine
