/*
 * Keeps the registry of component types that scene data can name. The add templates call addType
 * and then hand back a Registration, whose field calls end in addField, so a type has to exist
 * before its fields. Mistakes in registration throw std::logic_error, while looking up an unknown
 * name just gives null.
 */
#include "engine/scenedata/ComponentFactory.h"

namespace engine::scenedata {

const ComponentFactory::Field* ComponentFactory::Type::field(std::string_view name) const {
    for (const auto& f : fields)
        if (f.name == name)
            return &f;
    return nullptr;
}

// Names starting with "//" are refused; the clip and bounds readers skip keys of that form as
// notes.
void ComponentFactory::addType(const std::string& type, std::function<Component&(Node&)> create) {
    if (type.empty() || type.starts_with("//"))
        throw std::logic_error("\"" + type + "\" cannot name a component type");
    if (has(type))
        throw std::logic_error("component type \"" + type + "\" is registered twice");
    types_.emplace(type, Type{type, std::move(create), {}});
}

void ComponentFactory::addField(const std::string& type, std::string name, Setter set) {
    auto it = types_.find(type);
    if (it == types_.end())
        throw std::logic_error("component type \"" + type + "\" is not registered");
    if (name == "type" || name == "enabled" || name.starts_with("//"))
        throw std::logic_error("\"" + name + "\" cannot name a field");
    if (it->second.field(name))
        throw std::logic_error("field \"" + name + "\" of \"" + type + "\" is registered twice");
    // Appending keeps registration order, but may move the stored fields, so a Field pointer taken
    // earlier does not outlast this call.
    it->second.fields.push_back({std::move(name), std::move(set)});
}

const ComponentFactory::Type* ComponentFactory::find(std::string_view type) const {
    auto it = types_.find(type);
    return it == types_.end() ? nullptr : &it->second;
}

// The names come out sorted, as the map is ordered by name.
std::vector<std::string> ComponentFactory::typeNames() const {
    std::vector<std::string> out;
    for (const auto& [name, type] : types_)
        out.push_back(name);
    return out;
}

}  // namespace engine::scenedata
