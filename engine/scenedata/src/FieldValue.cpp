/*
 * Turns one JSON value into the type a setter wants, or throws with the file, node and field
 * named. Plain values are checked and converted at once. References go through onNode, which
 * checks the value's type now but leaves the lookup to the scope's deferred queue. The BuildScope
 * is held by pointer, so it must outlive this object and the copies kept in that queue.
 */
#include "engine/scenedata/FieldValue.h"

#include <cmath>
#include <limits>

#include "BuildScope.h"
#include "engine/TypeName.h"
#include "engine/scenedata/SceneDataError.h"

namespace engine::scenedata {

FieldValue::FieldValue(JsonValue value, detail::BuildScope& scope, std::string nodePath,
                       std::string field)
    : value_(std::move(value)),
      scope_(&scope),
      nodePath_(std::move(nodePath)),
      field_(std::move(field)) {}

void FieldValue::fail(std::string_view problem) const {
    // Puts the field before the problem; the scope then adds the file, the node path and the
    // include context.
    scope_->fail(nodePath_, field_ + ": " + std::string(problem));
}

void FieldValue::failEnum(std::string_view text, const std::vector<std::string_view>& known) const {
    std::string list;
    // Quotes and joins the names: Left and Right become "Left", "Right".
    for (auto k : known)
        list += (list.empty() ? "\"" : ", \"") + std::string(k) + "\"";
    fail("\"" + std::string(text) + "\" is not one of " + list);
}

namespace {
std::string expected(const JsonValue& v, const char* what) {
    return std::string("expected ") + what + ", found " + v.typeName();
}
}  // namespace

bool FieldValue::asBool() const {
    if (!value_.isBool())
        fail(expected(value_, "true or false"));
    return value_.asBool();
}

double FieldValue::asNumber() const {
    if (!value_.isNumber())
        fail(expected(value_, "a number"));
    return value_.asNumber();
}

float FieldValue::asFloat() const {
    const double d = asNumber();
    // Checked before the cast, as converting a double beyond the float range is undefined; 1e39
    // fails here.
    if (std::fabs(d) > std::numeric_limits<float>::max())
        fail("is out of range for a 32-bit float");
    return static_cast<float>(d);
}

int FieldValue::asInt() const {
    const double d = asNumber();
    // 3.0 passes and 3.5 fails. A double holds both int limits exactly, so 2147483647 passes and
    // 2147483648 fails, before a cast that would be undefined.
    if (d != std::floor(d) || d < std::numeric_limits<int>::min() ||
        d > std::numeric_limits<int>::max())
        fail("expected a whole number, found " + value_.asText());
    return static_cast<int>(d);
}

std::string FieldValue::asString() const {
    if (!value_.isString())
        fail(expected(value_, "a string"));
    return std::string(value_.asString());
}

namespace {
// Shared by the vector reads: the array must have exactly N elements, all numbers, and the size
// check keeps i within out.
template <std::size_t N>
std::array<float, N> numbers(const FieldValue& f, const char* what) {
    const JsonValue& v = f.json();
    if (!v.isArray() || v.asArray().size() != N)
        f.fail(std::string("expected ") + what);
    std::array<float, N> out{};
    std::size_t i = 0;
    for (const JsonValue& e : v.asArray()) {
        if (!e.isNumber())
            f.fail(std::string("expected ") + what);
        out[i++] = static_cast<float>(e.asNumber());
    }
    return out;
}
}  // namespace

Vec2 FieldValue::asVec2() const {
    const auto n = numbers<2>(*this, "[x, y]");
    return {n[0], n[1]};
}

Vec3 FieldValue::asVec3() const {
    const auto n = numbers<3>(*this, "[x, y, z]");
    return {n[0], n[1], n[2]};
}

Color FieldValue::asColor() const {
    constexpr const char* form = "a colour: \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b(, a)] of 0..255";
    if (value_.isString()) {
        const std::string_view s = value_.asString();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#')
            fail(std::string("expected ") + form);
        // Alpha starts at 255, so the forms without alpha give an opaque colour.
        std::uint8_t c[4] = {0, 0, 0, 255};
        // Here i counts from the "#", so the pair starts at i + 1. In "#7FC8FF40", i = 0 reads
        // "7F" into c[0] as 7 * 16 + 15 = 127, and i = 6 reads "40" into c[3] as 64. With seven
        // characters the loop stops after i = 4.
        for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
            int v = 0;
            for (char ch : s.substr(i + 1, 2)) {
                int d = ch >= '0' && ch <= '9'   ? ch - '0'
                        : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
                        : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10
                                                 : -1;
                if (d < 0)
                    fail(std::string("expected ") + form);
                v = v * 16 + d;
            }
            c[i / 2] = static_cast<std::uint8_t>(v);
        }
        return {c[0], c[1], c[2], c[3]};
    }
    if (value_.isArray()) {
        const JsonArray a = value_.asArray();
        if (a.size() == 3 || a.size() == 4) {
            std::uint8_t c[4] = {0, 0, 0, 255};
            std::size_t i = 0;
            for (const JsonValue& e : a) {
                // Range and wholeness are checked before the narrowing cast: 255 passes, while
                // 256, -1 and 0.5 fail.
                if (!e.isNumber() || e.asNumber() < 0 || e.asNumber() > 255 ||
                    e.asNumber() != std::floor(e.asNumber()))
                    fail(std::string("expected ") + form);
                c[i++] = static_cast<std::uint8_t>(e.asNumber());
            }
            return {c[0], c[1], c[2], c[3]};
        }
    }
    // Reached by values that are neither string nor array, and by arrays of a length other than 3
    // or 4.
    fail(std::string("expected ") + form);
}

std::vector<std::string> FieldValue::asStringList() const {
    if (!value_.isArray())
        fail(expected(value_, "a list of strings"));
    std::vector<std::string> out;
    for (const JsonValue& e : value_.asArray()) {
        // One element of another type fails the whole list; an empty array gives an empty list.
        if (!e.isString())
            fail("expected a list of strings, found " + std::string(e.typeName()) + " in it");
        out.emplace_back(e.asString());
    }
    return out;
}

void FieldValue::onNode(std::function<void(Node*)> resolved) const {
    if (value_.isNull()) {
        // Null is queued too rather than answered at once, so callbacks keep the order in which
        // the fields were read.
        scope_->deferred.push_back([resolved = std::move(resolved)] { resolved(nullptr); });
        return;
    }
    const std::string path = asString();
    // Captures a copy of this value, because the callback runs after the current call has returned
    // and still needs the node path and field for its errors.
    scope_->deferred.push_back([self = *this, path, resolved = std::move(resolved)] {
        std::string problem;
        Node* node = self.scope_->resolve(path, problem);
        if (!node)
            self.fail("reference \"" + path + "\" names no node: " + problem);
        resolved(node);
    });
}

void FieldValue::failMissingComponent(const Node& node, const std::type_info& type) const {
    // Quotes the path as written in the file, falling back to the node's own name when the value
    // is not a string.
    fail("reference \"" + (value_.isString() ? std::string(value_.asString()) : node.name()) +
         "\" has no " + typeName(type));
}

}  // namespace engine::scenedata
