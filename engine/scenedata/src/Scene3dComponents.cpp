/*
 * Registers the 3D components with a ComponentFactory and holds the readers for fields that need
 * more than a plain typed value: meshes, animation clips, bounds and materials. The readers take
 * the FieldValue along with the JSON part at hand, so that an error deep inside a clip still names
 * the file, node and field. Registration order matters here, because fields are applied in that
 * order and some setters build on what an earlier one stored.
 */
#include "engine/scenedata/Scene3dComponents.h"

#include <charconv>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Engine.h"
#include "engine/scene3d/Animation.h"
#include "engine/scene3d/Animator.h"
#include "engine/scene3d/BoxCollider.h"
#include "engine/scene3d/Camera.h"
#include "engine/scene3d/MaterialLibrary.h"
#include "engine/scene3d/MeshRenderer.h"
#include "engine/scene3d/PortraitPosition.h"
#include "engine/scene3d/SphereCollider.h"

namespace engine::scenedata {

namespace {

constexpr const char* kClipForms =
    "a clip: \"name:length\", \"name:length:loop\" or {\"name\", \"length\", \"loop\", "
    "\"position\", \"rotation\", \"scale\"}";

// The primitive names are matched exactly, so "sphere" in lower case is taken as a resource path.
// Such a path is not looked up here.
MeshRef meshOf(const FieldValue& v) {
    const std::string text = v.asString();
    if (text == "Sphere")
        return MeshRef::of(PrimitiveMesh::Sphere);
    if (text == "Quad")
        return MeshRef::of(PrimitiveMesh::Quad);
    if (text == "Cube")
        return MeshRef::of(PrimitiveMesh::Cube);
    if (text.empty())
        v.fail("expected a primitive (Sphere, Quad, Cube) or a mesh resource path");
    return MeshRef::resource(text);
}

// The where text says which part of the field is being read, such as "clip 0.position key 2", and
// is put before the problem.
Vec3 vec3Of(const FieldValue& v, const JsonValue& j, const std::string& where) {
    if (j.isArray()) {
        const JsonArray a = j.asArray();
        if (a.size() == 3) {
            float c[3];
            std::size_t i = 0;
            for (const JsonValue& e : a) {
                if (!e.isNumber())
                    break;
                c[i++] = static_cast<float>(e.asNumber());
            }
            // A non-number breaks out early and leaves i short: [1, "a", 2] stops at i = 1 and
            // falls through to the error, as does an array of another length.
            if (i == 3)
                return {c[0], c[1], c[2]};
        }
    }
    v.fail(where + ": expected [x, y, z]");
}

// Keys written as [[time, [x, y, z]], ...].
std::vector<Keyframe> keysOf(const FieldValue& v, const JsonValue& j, const std::string& where) {
    if (!j.isArray())
        v.fail(where + ": expected a list of [time, [x, y, z]] keys");
    std::vector<Keyframe> keys;
    for (const JsonValue& k : j.asArray()) {
        // The order of the tests matters: the size is known to be 2 before an element is taken.
        // The vector part is checked by vec3Of.
        if (!k.isArray() || k.asArray().size() != 2 || !k.asArray().at(0).isNumber())
            v.fail(where + ": expected a list of [time, [x, y, z]] keys");
        const JsonArray pair = k.asArray();
        // The size of keys before the push is the index of this key, which the error text uses.
        // Keys stay in file order.
        keys.push_back({static_cast<float>(pair.at(0).asNumber()),
                        vec3Of(v, pair.at(1), where + " key " + std::to_string(keys.size()))});
    }
    return keys;
}

// Reads the short form. "Walk:1.5:loop" splits at the first colon into the name "Walk" and the
// rest "1.5:loop", which splits again into the length "1.5" and the word "loop".
AnimationClip clipFromText(const FieldValue& v, std::string_view text, const std::string& where) {
    AnimationClip clip;
    const auto first = text.find(':');
    // No colon means there is no length, and a colon at the start means there is no name; both are
    // refused.
    if (first == std::string_view::npos || first == 0)
        v.fail(where + ": expected " + kClipForms);
    clip.name = std::string(text.substr(0, first));
    std::string_view rest = text.substr(first + 1);
    const auto second = rest.find(':');
    // Without a second colon, second is npos and substr takes the whole rest as the length.
    const std::string_view length = rest.substr(0, second);
    if (second != std::string_view::npos) {
        if (rest.substr(second + 1) != "loop")
            v.fail(where + ": the third part of \"" + std::string(text) + "\" can only be loop");
        clip.loop = true;
    }
    // The length as a plain decimal number of seconds.
    double seconds = 0;
    const auto [end, error] =
        std::from_chars(length.data(), length.data() + length.size(), seconds);
    // Parsing has to use up the whole text, so "1.5s" fails at the "s"; an empty length fails as
    // well.
    if (error != std::errc() || end != length.data() + length.size() || seconds < 0)
        v.fail(where + ": \"" + std::string(length) + "\" is not a length in seconds");
    clip.length = seconds;
    return clip;
}

// Reads the long form, whose members may come in any order. A member left out keeps the value a
// new AnimationClip has, except for the name, which is required.
AnimationClip clipFromObject(const FieldValue& v, const JsonObject& o, const std::string& where) {
    AnimationClip clip;
    for (const JsonMember& m : o) {
        const std::string key(m.key);
        // Keys starting with "//" are notes in the data and are skipped with whatever value they
        // hold.
        if (key.starts_with("//"))
            continue;
        const std::string at = where + "." + key;
        // The type tests are part of the match, so a known key with a bad value, such as a
        // negative length, ends in the same error as an unknown key.
        if (key == "name" && m.value.isString() && !m.value.asString().empty())
            clip.name = std::string(m.value.asString());
        else if (key == "length" && m.value.isNumber() && m.value.asNumber() >= 0)
            clip.length = m.value.asNumber();
        else if (key == "loop" && m.value.isBool())
            clip.loop = m.value.asBool();
        else if (key == "position")
            clip.track.position = keysOf(v, m.value, at);
        else if (key == "rotation")
            clip.track.eulerAngles = keysOf(v, m.value, at);
        else if (key == "scale")
            clip.track.scale = keysOf(v, m.value, at);
        else
            v.fail(at + ": expected " + kClipForms);
    }
    // Can be tested only after the loop, since the name may be the last member.
    if (clip.name.empty())
        v.fail(where + ": a clip needs a \"name\"");
    return clip;
}

std::vector<AnimationClip> clipsOf(const FieldValue& v) {
    const JsonValue& j = v.json();
    if (!j.isArray())
        v.fail(std::string("expected a list of clips, each ") + kClipForms);
    std::vector<AnimationClip> clips;
    for (const JsonValue& e : j.asArray()) {
        // Clips are numbered from 0 in errors, by how many have been read so far.
        const std::string where = "clip " + std::to_string(clips.size());
        if (e.isString())
            clips.push_back(clipFromText(v, e.asString(), where));
        else if (e.isObject())
            clips.push_back(clipFromObject(v, e.asObject(), where));
        else
            v.fail(where + ": expected " + kClipForms);
        // Compares the clip just added with those before it; i + 1 < size keeps it from matching
        // itself. Names must be unique because an animator gets one state and one parameter per
        // clip, and the default and rest clips are chosen by name.
        for (std::size_t i = 0; i + 1 < clips.size(); ++i)
            if (clips[i].name == clips.back().name)
                v.fail(where + ": the clip name \"" + clips.back().name + "\" is used twice");
    }
    return clips;
}

Bounds boundsOf(const FieldValue& v) {
    const JsonValue& j = v.json();
    if (!j.isObject())
        v.fail("expected {\"center\": [x, y, z], \"size\": [x, y, z]}");
    // Missing members keep these values: {"size": [2, 2, 2]} gives a box of size 2 centred on the
    // origin, and {} gives a unit box.
    Bounds b{{0, 0, 0}, {1, 1, 1}};
    for (const JsonMember& m : j.asObject()) {
        if (m.key == "center")
            b.center = vec3Of(v, m.value, "center");
        else if (m.key == "size")
            b.size = vec3Of(v, m.value, "size");
        else if (!m.key.starts_with("//"))
            v.fail("bounds have no member \"" + std::string(m.key) + "\"");
    }
    return b;
}

// Maps byte channels to 0..1 floats: 255 becomes 1 and 51 becomes 0.2.
Rgba rgbaOf(Color c) {
    return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}

}  // namespace

// Meant to run once per factory: a second call throws std::logic_error at "Camera", because
// addType refuses a name it already has.
void registerScene3dComponents(ComponentFactory& factory) {
    // A setter pointer is enough here, as its parameter type selects the typed read in readField.
    factory.add<Camera>("Camera")
        .field("fieldOfView", &Camera::setFieldOfView)
        .field("near", &Camera::setNearClip)
        .field("far", &Camera::setFarClip)
        .field("taggedMain", &Camera::setTaggedMain);

    factory.add<PortraitPosition>("PortraitPosition")
        .field("position", &PortraitPosition::setPosition);

    // The material's name first, then the parts written beside it, which change the copy.
    factory.add<MeshRenderer>("MeshRenderer")
        .field("mesh", [](MeshRenderer& r, const FieldValue& v) { r.setMesh(meshOf(v)); })
        .field("material",
               [](MeshRenderer& r, const FieldValue& v) {
                   const std::string name = v.asString();
                   const auto* library = r.engine().system<MaterialLibrary>();
                   // A missing library and an unknown name both give null and end in the same
                   // error.
                   const Material* found = library ? library->find(name) : nullptr;
                   if (!found)
                       v.fail("no material \"" + name + "\" in the material library");
                   // Replaces the whole material, so "texture" and "color" have to stay registered
                   // after this field or their changes would be lost.
                   r.setMaterial(*found);
               })
        .field("texture",
               [](MeshRenderer& r, const FieldValue& v) {
                   // Changes one part of a local copy and sets it back, which keeps the parts set
                   // before and leaves the library's material as it is.
                   Material m = r.material();
                   m.texturePath = v.asString();
                   r.setMaterial(m);
               })
        .field("color",
               [](MeshRenderer& r, const FieldValue& v) {
                   Material m = r.material();
                   m.color = rgbaOf(v.asColor());
                   r.setMaterial(m);
               })
        .field("bounds",
               [](MeshRenderer& r, const FieldValue& v) { r.setLocalBounds(boundsOf(v)); })
        .field("occludes", &MeshRenderer::setOccludes);

    factory.add<SphereCollider>("SphereCollider")
        .field("center", &SphereCollider::setCenter)
        .field("radius", &SphereCollider::setRadius);
    factory.add<BoxCollider>("BoxCollider")
        .field("center", &BoxCollider::setCenter)
        .field("size", &BoxCollider::setSize);

    factory.add<Animation>("Animation")
        .field("clips",
               [](Animation& a, const FieldValue& v) {
                   // The returned vector lives until the loop ends, so its clips can be moved out
                   // one by one.
                   for (AnimationClip& clip : clipsOf(v))
                       a.addClip(std::move(clip));
               })
        .field("defaultClip", &Animation::setDefaultClip)
        .field("playAutomatically", &Animation::setPlayAutomatically);

    // A creature's machine: one state and one bool parameter per clip, resting in `rest`.
    factory.add<Animator>("Animator")
        .field("clips",
               [](Animator& a, const FieldValue& v) {
                   // Builds a new controller from the clips, without a rest clip named yet.
                   a.setController(AnimatorController::boolPerClip(clipsOf(v)));
               })
        .field("rest", [](Animator& a, const FieldValue& v) {
            const std::string rest = v.asString();
            // Looks in the controller that "clips" has just set, so that field must stay
            // registered first; otherwise a valid name would be refused.
            if (!a.controller().clip(rest))
                v.fail("\"" + rest + "\" is not one of the animator's clips");
            // Builds the machine again from the clips it already holds, this time with the rest
            // clip, and replaces the one set by "clips".
            a.setController(AnimatorController::boolPerClip(a.controller().clips, rest));
        });
}

}  // namespace engine::scenedata
