#include "common/FamilyStyle.h"

#include <map>
#include <stdexcept>
#include <string>
#include <utility>

#include "app/core/TopicList.h"
#include "engine/Json.h"

namespace globelens {

namespace {

template <typename E>
E named(const engine::JsonObject& family, std::string_view key,
        std::initializer_list<std::pair<std::string_view, E>> names) {
    const auto value = family.require(key);
    for (const auto& [name, e] : names)
        if (value.asString() == name)
            return e;
    value.fail("is not one of the known styles");
}

bool flag(const engine::JsonObject& family, std::string_view key) {
    return family.require(key).asBool();
}

FamilyStyle read(const engine::JsonObject& family) {
    FamilyStyle s;
    s.control.choose = named<ChooseStyle>(family, "show",
                                          {{"Full", ChooseStyle::Full},
                                           {"FixedAngle", ChooseStyle::FixedAngle},
                                           {"InPlace", ChooseStyle::InPlace},
                                           {"TargetOnly", ChooseStyle::TargetOnly},
                                           {"Nothing", ChooseStyle::Nothing}});
    s.control.noCamera = named<NoCameraStyle>(family, "noCamera",
                                              {{"Full", NoCameraStyle::Full},
                                               {"DropCameraCheck", NoCameraStyle::DropCameraCheck},
                                               {"KeepPose", NoCameraStyle::KeepPose}});
    s.panel.narration.clear();
    for (const auto& clip : family.require("narration").asArray())
        s.panel.narration.push_back(static_cast<int>(clip.asInteger()));
    s.panel.cryButton = flag(family, "cry");
    s.panel.clipButtons = flag(family, "photoPage");
    s.panel.showPage = flag(family, "showPage");
    return s;
}

const std::map<std::string, FamilyStyle, std::less<>>& styles() {
    static const auto table = [] {
        std::map<std::string, FamilyStyle, std::less<>> out;
        const auto doc = engine::JsonDocument::parse(topicListText(), "File/Json/Topics");
        for (const auto& element : engine::requireArray(doc.rootObject(), "Topics")) {
            const auto entry = element.asObject();
            if (const auto family = entry.find("family"))
                out.emplace(std::string(engine::requireString(entry, "code")),
                            read(family->asObject()));
        }
        return out;
    }();
    return table;
}

}  // namespace

const FamilyStyle& familyStyle(std::string_view code) {
    auto it = styles().find(code);
    if (it == styles().end())
        throw std::out_of_range(std::string(code) + " is not a member of the topic family");
    return it->second;
}

}  // namespace globelens
