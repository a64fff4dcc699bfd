#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Json.h"
#include "engine/math/Vector.h"
#include "engine/media/Color.h"

namespace engine {
class Node;
class Component;
}  // namespace engine

namespace engine::scenedata {

namespace detail {
struct BuildScope;
}

// The value of one component field as written in a scene file, with what a setter needs to read
// it: typed reads that throw with the file, node and field named, and references to other nodes
// of the same file, resolved once the file's whole tree is built.
class FieldValue {
  public:
    FieldValue(JsonValue value, detail::BuildScope& scope, std::string nodePath, std::string field);

    const JsonValue& json() const { return value_; }
    // "Toggle.isOn"
    const std::string& field() const { return field_; }
    const std::string& nodePath() const { return nodePath_; }

    bool isNull() const { return value_.isNull(); }
    bool asBool() const;
    float asFloat() const;
    double asNumber() const;
    int asInt() const;
    std::string asString() const;
    // [x, y] and [x, y, z].
    Vec2 asVec2() const;
    Vec3 asVec3() const;
    // "#RRGGBB", "#RRGGBBAA", or [r, g, b] / [r, g, b, a] with 0..255 components.
    Color asColor() const;
    std::vector<std::string> asStringList() const;

    // An enumeration written by name.
    template <typename E>
    E asEnum(std::initializer_list<std::pair<std::string_view, E>> names) const {
        return asEnumFrom(std::vector<std::pair<std::string_view, E>>(names));
    }
    template <typename E>
    E asEnumFrom(const std::vector<std::pair<std::string_view, E>>& names) const {
        const std::string text = asString();
        std::vector<std::string_view> known;
        for (const auto& [name, value] : names) {
            if (name == text)
                return value;
            known.push_back(name);
        }
        failEnum(text, known);
    }

    // A reference: the value is a node path within the file ("Panel/Tip"), or null for none.
    // The callback runs after the file's tree is built, with null for none.
    void onNode(std::function<void(Node*)> resolved) const;
    // The same, for a component of the named node; a node without one is an error.
    template <typename C>
    void onComponent(std::function<void(C*)> resolved) const {
        onNode([this_ = *this, resolved = std::move(resolved)](Node* node) {
            if (!node) {
                resolved(nullptr);
                return;
            }
            C* c = this_.componentOf<C>(*node);
            resolved(c);
        });
    }

    // Throws SceneDataError `<file>: node "<path>": <field>: <problem>`.
    [[noreturn]] void fail(std::string_view problem) const;

  private:
    template <typename C>
    C* componentOf(Node& node) const;
    [[noreturn]] void failEnum(std::string_view text,
                               const std::vector<std::string_view>& known) const;
    [[noreturn]] void failMissingComponent(const Node& node, const std::type_info& type) const;

    JsonValue value_;
    detail::BuildScope* scope_;
    std::string nodePath_;
    std::string field_;
};

}  // namespace engine::scenedata

#include "engine/Node.h"

namespace engine::scenedata {

template <typename C>
C* FieldValue::componentOf(Node& node) const {
    if (C* c = node.getComponent<C>())
        return c;
    failMissingComponent(node, typeid(C));
}

}  // namespace engine::scenedata
