#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Lifeline.h"
#include "engine/Node.h"
#include "engine/scenedata/FieldValue.h"

namespace engine::scenedata {

namespace detail {

template <typename T>
struct IsWeakRef : std::false_type {};
template <typename T>
struct IsWeakRef<WeakRef<T>> : std::true_type {
    using Target = T;
};

// Reads a field of type V and hands it to `apply`; references are handed over once resolved.
template <typename V, typename Apply>
void readField(const FieldValue& v, Apply apply) {
    if constexpr (std::is_same_v<V, Node*>) {
        v.onNode([apply](Node* n) { apply(n); });
    } else if constexpr (std::is_pointer_v<V>) {
        using C = std::remove_cv_t<std::remove_pointer_t<V>>;
        static_assert(std::is_base_of_v<Component, C>, "references name nodes or components");
        v.onComponent<C>([apply](C* c) { apply(c); });
    } else if constexpr (IsWeakRef<V>::value) {
        using X = typename IsWeakRef<V>::Target;
        readField<X*>(v, [apply](X* x) { apply(V(x)); });
    } else if constexpr (std::is_same_v<V, bool>) {
        apply(v.asBool());
    } else if constexpr (std::is_same_v<V, std::string>) {
        apply(v.asString());
    } else if constexpr (std::is_same_v<V, std::vector<std::string>>) {
        apply(v.asStringList());
    } else if constexpr (std::is_same_v<V, float>) {
        apply(v.asFloat());
    } else if constexpr (std::is_same_v<V, double>) {
        apply(v.asNumber());
    } else if constexpr (std::is_same_v<V, int>) {
        apply(v.asInt());
    } else if constexpr (std::is_same_v<V, std::size_t>) {
        const int n = v.asInt();
        if (n < 0)
            v.fail("must not be negative");
        apply(static_cast<std::size_t>(n));
    } else if constexpr (std::is_same_v<V, Vec2>) {
        apply(v.asVec2());
    } else if constexpr (std::is_same_v<V, Vec3>) {
        apply(v.asVec3());
    } else if constexpr (std::is_same_v<V, Color>) {
        apply(v.asColor());
    } else {
        static_assert(sizeof(V) == 0, "no reader for this field type: register a setter lambda");
    }
}

// The setters of members: one function object type per class and field type, shared by every
// type registered with it (a base's setters by all its derived types). `Via` is the class the
// component is cast to: the member's own class when that is a component, else the registered type.
template <typename T, typename C>
using CastVia = std::conditional_t<std::is_base_of_v<Component, C>, C, T>;

template <typename Via, typename C, typename A>
struct MemberSetter {
    void (C::*setter)(A);
    void operator()(Component& c, const FieldValue& v) const {
        using V = std::remove_cvref_t<A>;
        C* target = &static_cast<Via&>(c);
        auto set = setter;
        readField<V>(v, [target, set](V x) { (target->*set)(std::move(x)); });
    }
};

template <typename Via, typename C, typename A>
struct DataMember {
    A C::*member;
    void operator()(Component& c, const FieldValue& v) const {
        C* target = &static_cast<Via&>(c);
        auto m = member;
        readField<A>(v, [target, m](A x) { target->*m = std::move(x); });
    }
};

}  // namespace detail

// Component types that scene data may name, each with a creator and field setters. Fields are
// applied in the order they were registered (so a slider's range before its value), whatever
// the order in the file.
//
//   factory.add<Toggle>("Toggle")
//       .field("isOn", &Toggle::setIsOnWithoutNotify)
//       .field("graphic", &Toggle::setGraphic);         // a reference: "Background/Check"
//   factory.add<UI_Language>("UI_Language")
//       .field("ChineseName", &UI_Language::ChineseName) // a data member
//       .field("EnglishName", [](UI_Language& c, const FieldValue& v) { ... });
//
// Setters and members may take bool, int, std::size_t, float, double, std::string, a list of
// strings, Vec2, Vec3, Color, a Node* or component pointer (a reference), or a WeakRef of one.
class ComponentFactory {
  public:
    using Setter = std::function<void(Component&, const FieldValue&)>;
    struct Field {
        std::string name;
        Setter set;
    };
    struct Type {
        std::string name;
        std::function<Component&(Node&)> create;
        std::vector<Field> fields;
        const Field* field(std::string_view name) const;
    };

    template <typename T>
    class Registration {
      public:
        Registration(ComponentFactory& factory, std::string type)
            : factory_(factory), type_(std::move(type)) {}

        template <typename F>
        requires std::is_invocable_v<F&, T&, const FieldValue&> Registration& field(
            std::string name, F set) {
            factory_.addField(type_, std::move(name),
                              [set = std::move(set)](Component& c, const FieldValue& v) mutable {
                                  set(static_cast<T&>(c), v);
                              });
            return *this;
        }
        template <typename C, typename A>
        requires std::is_base_of_v<C, T> Registration& field(std::string name,
                                                             void (C::*setter)(A)) {
            factory_.addField(type_, std::move(name),
                              detail::MemberSetter<detail::CastVia<T, C>, C, A>{setter});
            return *this;
        }
        template <typename C, typename A>
        requires(std::is_base_of_v<C, T> &&
                 !std::is_function_v<A>) Registration& field(std::string name, A C::*member) {
            factory_.addField(type_, std::move(name),
                              detail::DataMember<detail::CastVia<T, C>, C, A>{member});
            return *this;
        }
        // An enumeration written by name.
        template <typename C, typename E>
        requires std::is_base_of_v<C, T> Registration& field(
            std::string name, void (C::*setter)(E),
            std::initializer_list<std::pair<std::string_view, E>> names) {
            std::vector<std::pair<std::string_view, E>> table(names);
            return field(std::move(name), [setter, table](T& t, const FieldValue& v) {
                (t.*setter)(v.asEnumFrom(table));
            });
        }

      private:
        ComponentFactory& factory_;
        std::string type_;
    };

    // A type made by adding a default-constructed T to the node.
    template <typename T>
    Registration<T> add(std::string type) {
        static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
        addType(type, [](Node& n) -> Component& { return n.addComponent<T>(); });
        return Registration<T>(*this, std::move(type));
    }
    // A type with its own creator (for constructor arguments): `create(node)` returns a T&.
    template <typename T, typename F>
    requires std::is_invocable_r_v<T&, F&, Node&> Registration<T> add(std::string type, F create) {
        addType(type,
                [create = std::move(create)](Node& n) mutable -> Component& { return create(n); });
        return Registration<T>(*this, std::move(type));
    }
    // Further fields of a registered type (a derived type's registration reusing a base's).
    template <typename T>
    Registration<T> extend(std::string type) {
        if (!has(type))
            throw std::logic_error("component type \"" + type + "\" is not registered");
        return Registration<T>(*this, std::move(type));
    }

    bool has(std::string_view type) const { return types_.contains(type); }
    const Type* find(std::string_view type) const;
    std::vector<std::string> typeNames() const;

  private:
    // Registering a type twice is a programming error (std::logic_error).
    void addType(const std::string& type, std::function<Component&(Node&)> create);
    void addField(const std::string& type, std::string name, Setter set);

    std::map<std::string, Type, std::less<>> types_;
};

}  // namespace engine::scenedata
