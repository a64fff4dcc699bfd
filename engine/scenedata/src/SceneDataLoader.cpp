/*
 * Builds scenes and node subtrees from JSON text that is read from the resource package or passed
 * in. A text has its ${NAME} parameters filled in, is parsed, and is then walked by a Builder that
 * creates nodes, sets their fields and recurses into children. A file may leave its whole content
 * to a "shape" file, and a node may take in a template through "include"; both send another text
 * through the same steps, one level deeper. State of a single file lives in its BuildScope, whose
 * deferred work runs after that file's tree is built.
 */
#include "engine/scenedata/SceneDataLoader.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "BuildScope.h"
#include "Substitute.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/scenedata/SceneDataError.h"
#include "engine/ui/RectTransform.h"

namespace engine::scenedata {

namespace {

using detail::BuildScope;

// JSON has no comment syntax, so a member whose key starts with // serves as a note, and the
// member checks below skip it.
bool isComment(std::string_view key) {
    return key.starts_with("//");
}

// A JSON failure of the file's structure, told like the other errors of the node.
[[noreturn]] void rethrowAt(const BuildScope& scope, std::string_view nodePath,
                            const JsonError& e) {
    // A view into the text of e, which stays valid because the caller's catch block still holds
    // the exception.
    std::string_view what = e.what();
    const std::string prefix = scope.source + ": ";
    // Cuts a leading source so that it is not told twice: for the source menu, "menu: expected an
    // object" becomes "expected an object".
    if (what.starts_with(prefix))
        what.remove_prefix(prefix.size());
    scope.fail(nodePath, what);
}

// Keeps no state of the file being read. That is in the BuildScope of each call, so one Builder
// can recurse through shapes and includes without mixing the roots or contexts of different files.
class Builder {
  public:
    Builder(const Resources* resources, const ComponentFactory& factory)
        : resources_(resources), factory_(factory) {}

    // Creates the root nodes of one scene file. A file with a "shape" creates none itself; the
    // shape file is built into the same scene in its place.
    void scene(std::string_view text, const std::string& source, const Params& params,
               const std::string& context, Scene& scene, int depth) {
        checkDepth(source, context, depth);
        const JsonDocument doc = parse(text, source, params, context);
        BuildScope scope{source, context, nullptr, {}, {}};
        try {
            const JsonObject top = doc.rootObject();
            if (auto shape = shapeOf(top, scope, {"nodes"})) {
                const std::string inner = load(*shape, ResourceKind::Scene, scope, "");
                // Only the "with" values reach the shape, not this file's params. To pass one on,
                // a file writes "with": {"TITLE": "${TITLE}"}, which was filled in before parsing.
                // The context grows at its front: if a leads to b and b to c, an error in c ends
                // with "(shape of b) (shape of a)".
                this->scene(inner, *shape, withOf(top, scope, ""),
                            " (shape of " + source + ")" + context, scene, depth + 1);
                // This scope has built nothing, so it has no deferred work; the nested call has
                // run its own.
                return;
            }
            for (const JsonValue& v : top.require("nodes").asArray()) {
                const JsonObject obj = v.asObject();
                const std::string name = nameOf(obj, scope, "");
                Node& root = scene.createNode(name);
                scope.roots.push_back(&root);
                node(root, obj, scope, name, false, depth);
            }
        } catch (const JsonError& e) {
            rethrowAt(scope, "", e);
        }
        // Runs after the loop, when all roots and their children exist, so deferred work can rely
        // on nodes that stand later in the file.
        scope.runDeferred();
    }

    // Builds a template's root into `root`, whose path in errors is `path`.
    void templ(std::string_view text, const std::string& source, const Params& params,
               const std::string& context, Node& root, const std::string& path, int depth) {
        checkDepth(source, context, depth);
        const JsonDocument doc = parse(text, source, params, context);
        // The root is set from the start, since the caller has already made that node; a scene's
        // scope starts with null and collects its roots instead.
        BuildScope scope{source, context, &root, {}, {}};
        try {
            const JsonObject top = doc.rootObject();
            if (auto shape = shapeOf(top, scope, {"root"})) {
                const std::string inner = load(*shape, ResourceKind::Template, scope, "");
                templ(inner, *shape, withOf(top, scope, ""), " (shape of " + source + ")" + context,
                      root, path, depth + 1);
                return;
            }
            node(root, top.require("root").asObject(), scope, path, true, depth);
        } catch (const JsonError& e) {
            rethrowAt(scope, "", e);
        }
        // For an included template this comes before the including node adds its own components
        // and children.
        scope.runDeferred();
    }

  private:
    // Depth starts at 0 and grows by one for a shape or an include, not for a child node. A depth
    // equal to kMaxNesting still passes and the next one throws, which ends a file that includes
    // itself, directly or through others.
    static void checkDepth(const std::string& source, const std::string& context, int depth) {
        if (depth > SceneDataLoader::kMaxNesting)
            throw SceneDataError(source + ": includes or shapes nest more than " +
                                 std::to_string(SceneDataLoader::kMaxNesting) + " deep (a cycle?)" +
                                 context);
    }

    // Parameters are filled into the raw text before parsing, so they can stand in member names
    // and resource paths as well as in values.
    JsonDocument parse(std::string_view text, const std::string& source, const Params& params,
                       const std::string& context) {
        // Stays outside the try because substitute adds the context to its own errors.
        const std::string filled = detail::substitute(text, params, source, context);
        try {
            return JsonDocument::parse(filled, source);
        } catch (const JsonError& e) {
            throw SceneDataError(e.what() + context);
        }
    }

    // Returns a string of its own, which the caller keeps alive while the nested file is built
    // from it. Both checks rely on scope.fail not returning; otherwise a null resources_ or an
    // empty result would be dereferenced.
    std::string load(const std::string& path, ResourceKind kind, const BuildScope& scope,
                     std::string_view nodePath) {
        if (!resources_)
            scope.fail(nodePath, "\"" + path + "\" cannot be read: no resources to read it from");
        auto bytes = resources_->bytes(path, kind);
        if (!bytes)
            scope.fail(nodePath, "\"" + path + "\" is not in the package");
        return std::string(bytes->begin(), bytes->end());
    }

    // The "shape" member of a file, after checking the file's members.
    std::optional<std::string> shapeOf(const JsonObject& top, const BuildScope& scope,
                                       std::initializer_list<std::string_view> body) {
        const bool shaped = top.contains("shape");
        for (const JsonMember& m : top) {
            if (isComment(m.key))
                continue;
            // Beside a "shape" the body members are refused too, so {"shape": "s", "nodes": []}
            // fails at "nodes" instead of dropping them silently. Without a "shape", "with" counts
            // as unknown.
            const bool known = shaped ? (m.key == "shape" || m.key == "with")
                                      : std::find(body.begin(), body.end(), m.key) != body.end();
            if (!known)
                scope.fail("", "unknown member \"" + std::string(m.key) + "\"" +
                                   (shaped ? " beside \"shape\"" : ""));
        }
        // A missing body member is not noticed here; that is left to the caller's require.
        if (!shaped)
            return std::nullopt;
        return std::string(top.require("shape").asString());
    }

    // Collects the values for a shape or an include as text, since they are pasted into that
    // file's text. Null, arrays and objects are refused, and an object without "with" gives an
    // empty map.
    Params withOf(const JsonObject& obj, const BuildScope& scope, std::string_view nodePath) {
        Params params;
        auto with = obj.find("with");
        if (!with)
            return params;
        if (!with->isObject())
            scope.fail(nodePath,
                       std::string("\"with\" must be an object, found ") + with->typeName());
        for (const JsonMember& m : with->asObject()) {
            const JsonValue& v = m.value;
            std::string text;
            if (v.isBool())
                text = v.asBool() ? "true" : "false";
            else if (v.isString() || v.isNumber())
                text = v.asText();
            else
                scope.fail(nodePath, "parameter \"" + std::string(m.key) +
                                         "\" must be a string, a number or a bool");
            // emplace returns false for a key that is already there, so a repeated parameter is an
            // error rather than one value quietly winning. The message uses only the key, as text
            // may have been moved from.
            if (!params.emplace(std::string(m.key), std::move(text)).second)
                scope.fail(nodePath, "parameter \"" + std::string(m.key) + "\" is given twice");
        }
        return params;
    }

    // Errors name the parent's path, as a node without a name has none of its own. Names are not
    // compared with those of siblings, so two nodes can have the same path in messages.
    std::string nameOf(const JsonObject& obj, const BuildScope& scope,
                       std::string_view parentPath) {
        auto name = obj.find("name");
        if (!name || !name->isString() || name->asString().empty())
            scope.fail(parentPath, "a node has no name (\"name\": a non-empty string)");
        return std::string(name->asString());
    }

    // Wraps nodeBody so that a JSON error is caught at the nearest node: a bad value in Menu/Title
    // is told at Menu/Title, not at Menu.
    void node(Node& n, const JsonObject& obj, BuildScope& scope, const std::string& path,
              bool templateRoot, int depth) {
        try {
            nodeBody(n, obj, scope, path, templateRoot, depth);
        } catch (const JsonError& e) {
            rethrowAt(scope, path, e);
        }
    }

    // Applies the members in a fixed order, whatever their order in the file. Their names are
    // checked first, so a misspelt one fails before this node is changed.
    void nodeBody(Node& n, const JsonObject& obj, BuildScope& scope, const std::string& path,
                  bool templateRoot, int depth) {
        static constexpr std::string_view known[] = {"name",       "active",   "transform", "rect",
                                                     "components", "children", "include",   "with"};
        for (const JsonMember& m : obj) {
            if (isComment(m.key))
                continue;
            if (std::find(std::begin(known), std::end(known), m.key) == std::end(known))
                scope.fail(path, "unknown member \"" + std::string(m.key) + "\"");
            if (templateRoot && (m.key == "name" || m.key == "active"))
                scope.fail(path,
                           "a template's root takes its name and active flag from where "
                           "it is instantiated; \"" +
                               std::string(m.key) + "\" is not allowed here");
        }
        if (obj.contains("with") && !obj.contains("include"))
            scope.fail(path, "\"with\" without \"include\"");
        // Comes before the other members so that they work on top of what the template built: a
        // "transform" here overrides the one of the template's root.
        if (auto include = obj.find("include")) {
            if (!include->isString())
                scope.fail(path, "\"include\" must be a resource path");
            const std::string inner(include->asString());
            const std::string text = load(inner, ResourceKind::Template, scope, path);
            // The template fills this same node and continues its path, so a child Label of a
            // template included at Panel/Button is told as Panel/Button/Label.
            templ(text, inner, withOf(obj, scope, path),
                  " (included from " + scope.source + " at node \"" + path + "\")" + scope.context,
                  n, path, depth + 1);
        }
        if (auto t = obj.find("transform"))
            transform(n, t->asObject(), scope, path);
        if (auto r = obj.find("rect"))
            rect(n, r->asObject(), scope, path);
        if (auto cs = obj.find("components"))
            for (const JsonValue& c : cs->asArray())
                component(n, c.asObject(), scope, path);
        if (auto children = obj.find("children")) {
            for (const JsonValue& c : children->asArray()) {
                const JsonObject child = c.asObject();
                const std::string name = nameOf(child, scope, path);
                node(n.createChild(name), child, scope, path + "/" + name, false, depth);
            }
        }
        // Set last, when the node has its components and children. Without "active" the flag is
        // left as it is.
        if (auto active = obj.find("active")) {
            if (!active->isBool())
                scope.fail(path, "\"active\" must be true or false");
            n.setActive(active->asBool());
        }
    }

    // Passes set each key with a value labelled like "transform.position" for error messages.
    // Members that are left out cause no call, so what an included template set stays in place.
    template <typename F>
    void members(const JsonObject& obj, BuildScope& scope, const std::string& path,
                 const std::string& what, std::initializer_list<std::string_view> names, F set) {
        for (const JsonMember& m : obj) {
            if (isComment(m.key))
                continue;
            if (std::find(names.begin(), names.end(), m.key) == names.end())
                scope.fail(path, what + " has no field \"" + std::string(m.key) + "\"");
            set(m.key, FieldValue(m.value, scope, path, what + "." + std::string(m.key)));
        }
    }

    void transform(Node& n, const JsonObject& obj, BuildScope& scope, const std::string& path) {
        members(obj, scope, path, "transform", {"position", "rotation", "scale"},
                [&](std::string_view key, const FieldValue& v) {
                    // Other keys have been refused by members, so the last branch can only mean
                    // "scale". A name added to the list needs its own branch, or it would set the
                    // scale.
                    Transform& t = n.transform();
                    if (key == "position")
                        t.setLocalPosition(v.asVec3());
                    else if (key == "rotation")
                        t.setLocalEulerAngles(v.asVec3());
                    else
                        t.setLocalScale(v.asVec3());
                });
    }

    void rect(Node& n, const JsonObject& obj, BuildScope& scope, const std::string& path) {
        auto* rt = n.getComponent<ui::RectTransform>();
        // An included template may have brought the component already, so one is added only if
        // none is found.
        if (!rt)
            rt = &n.addComponent<ui::RectTransform>();
        members(obj, scope, path, "rect",
                {"anchorMin", "anchorMax", "pivot", "anchoredPosition", "sizeDelta"},
                [&](std::string_view key, const FieldValue& v) {
                    // As in transform, the last branch stands for the one name left, here
                    // "sizeDelta".
                    const Vec2 value = v.asVec2();
                    if (key == "anchorMin")
                        rt->setAnchorMin(value);
                    else if (key == "anchorMax")
                        rt->setAnchorMax(value);
                    else if (key == "pivot")
                        rt->setPivot(value);
                    else if (key == "anchoredPosition")
                        rt->setAnchoredPosition(value);
                    else
                        rt->setSizeDelta(value);
                });
    }

    // Checks the type and all member names before creating the component, so an unknown one fails
    // with nothing added to the node. A bad field value is found only later, when that field is
    // set.
    void component(Node& n, const JsonObject& obj, BuildScope& scope, const std::string& path) {
        auto typeValue = obj.find("type");
        if (!typeValue || !typeValue->isString())
            scope.fail(path, "a component has no \"type\"");
        const std::string typeName(typeValue->asString());
        const ComponentFactory::Type* type = factory_.find(typeName);
        if (!type)
            scope.fail(path, "unknown component type \"" + typeName + "\"");
        std::optional<JsonValue> enabled;
        for (const JsonMember& m : obj) {
            if (m.key == "type" || isComment(m.key))
                continue;
            if (m.key == "enabled") {
                if (!m.value.isBool())
                    scope.fail(path, typeName + ".enabled must be true or false");
                // Held back so that the component is switched on or off only after its fields are
                // set.
                enabled = m.value;
                continue;
            }
            if (!type->field(m.key))
                scope.fail(path, "component \"" + typeName + "\" has no field \"" +
                                     std::string(m.key) + "\"");
        }
        Component& c = type->create(n);
        // In the type's order, so that fields that depend on others come after them.
        for (const auto& field : type->fields) {
            std::optional<JsonValue> value;
            // The scan goes on after a match, so that a repeated key is found.
            for (const JsonMember& m : obj) {
                if (m.key != field.name)
                    continue;
                if (value)
                    scope.fail(path, typeName + "." + field.name + " is given twice");
                value = m.value;
            }
            if (!value)
                continue;
            const FieldValue fv(*value, scope, path, typeName + "." + field.name);
            try {
                field.set(c, fv);
            } catch (const SceneDataError&) {
                // This error is already in the loader's own form and passes unchanged. Other
                // exceptions, such as one from a setter, are told through fv.fail at the field
                // they came from.
                throw;
            } catch (const std::exception& e) {
                fv.fail(e.what());
            }
        }
        if (enabled)
            c.setEnabled(enabled->asBool());
    }

    // May be null: text without shapes and includes still builds, and load fails once one is
    // needed.
    const Resources* resources_;
    // Refers to the loader's factory, which outlives the Builder because a Builder lives for a
    // single build call.
    const ComponentFactory& factory_;
};

}  // namespace

SceneDataLoader::SceneDataLoader(std::shared_ptr<const Resources> resources,
                                 std::shared_ptr<const ComponentFactory> factory)
    : resources_(std::move(resources)), factory_(std::move(factory)) {
    // Tests the member, as the parameter has been moved from. Null resources are accepted.
    if (!factory_)
        throw std::invalid_argument("a scene data loader needs a component factory");
}

// Gives the file names without extension from the scene folder itself, not its subfolders. Without
// resources, or if the folder cannot be opened, the list is empty.
std::vector<std::string> SceneDataLoader::sceneNames() const {
    std::vector<std::string> names;
    if (!resources_)
        return names;
    std::error_code ec;
    const auto folder = resources_->root() / kSceneFolder;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (!entry.is_regular_file(ec))
            continue;
        std::string ext = entry.path().extension().string();
        // Lets Menu.JSON count as well as Menu.json. The lambda takes unsigned char because
        // tolower is undefined for negative values other than EOF.
        std::transform(ext.begin(), ext.end(), ext.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (ext == ".json")
            names.push_back(entry.path().stem().string());
    }
    std::sort(names.begin(), names.end());
    // Relies on the sort, since unique drops only equal neighbours. Menu.json and Menu.JSON in one
    // folder would both give Menu.
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

void SceneDataLoader::buildScene(std::string_view name, Scene& scene) const {
    const std::string path = std::string(kSceneFolder) + "/" + std::string(name);
    auto bytes = resources_ ? resources_->bytes(path, ResourceKind::Scene) : std::nullopt;
    if (!bytes)
        throw SceneDataError(path + ": the scene file is not in the package");
    // The view points at the data held by bytes, which must stay alive until the build returns.
    buildSceneFromText(
        std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), path, scene);
}

// False means that the template was not found; one that is found but has an error throws instead.
bool SceneDataLoader::buildTemplate(std::string_view path, Node& root) const {
    if (!resources_)
        return false;
    auto bytes = resources_->bytes(path, ResourceKind::Template);
    if (!bytes)
        return false;
    buildTemplateFromText(
        std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()),
        std::string(path), root);
    return true;
}

void SceneDataLoader::buildSceneFromText(std::string_view text, std::string source, Scene& scene,
                                         const Params& params) const {
    Builder(resources_.get(), *factory_).scene(text, source, params, "", scene, 0);
}

void SceneDataLoader::buildTemplateFromText(std::string_view text, std::string source, Node& root,
                                            const Params& params) const {
    // The root's name starts the error paths, so a child Icon of a root named Card is told as
    // Card/Icon.
    Builder(resources_.get(), *factory_).templ(text, source, params, "", root, root.name(), 0);
}

// The callbacks capture a copy of the loader, which shares the resources and the factory, so they
// stay usable after this loader is gone. Scene names are listed once, here, while a scene's file
// is read when its callback runs.
void SceneDataLoader::install(Engine& engine) const {
    for (const std::string& name : sceneNames())
        engine.scenes().add(name, [self = *this, name](Scene& s) { self.buildScene(name, s); });
    engine.templates().addSource([self = *this](std::string_view path, Node& root) {
        return self.buildTemplate(path, root);
    });
}

}  // namespace engine::scenedata
