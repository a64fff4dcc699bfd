#include "common/FamilyStyle.h"

#include <map>
#include <stdexcept>
#include <string>
#include <utility>

#include "app/core/TopicList.h"

namespace globelens {

namespace {

template <typename E>
E named(const ListedTopic& topic, const std::string& value, const char* what,
        std::initializer_list<std::pair<std::string_view, E>> names) {
    for (const auto& [name, e] : names)
        if (value == name)
            return e;
    throw std::invalid_argument("File/Json/Topics: " + topic.code + ": \"" + value +
                                "\" is not a " + what + " style");
}

FamilyStyle read(const ListedTopic& topic) {
    const ListedFamily& f = topic.style;
    FamilyStyle s;
    s.control.choose = named<ChooseStyle>(topic, f.show, "show",
                                          {{"Full", ChooseStyle::Full},
                                           {"FixedAngle", ChooseStyle::FixedAngle},
                                           {"InPlace", ChooseStyle::InPlace},
                                           {"TargetOnly", ChooseStyle::TargetOnly},
                                           {"Nothing", ChooseStyle::Nothing}});
    s.control.noCamera = named<NoCameraStyle>(topic, f.noCamera, "noCamera",
                                              {{"Full", NoCameraStyle::Full},
                                               {"DropCameraCheck", NoCameraStyle::DropCameraCheck},
                                               {"KeepPose", NoCameraStyle::KeepPose}});
    s.panel.narration = f.narration;
    s.panel.cryButton = f.cry;
    s.panel.clipButtons = f.photoPage;
    s.panel.showPage = f.showPage;
    return s;
}

const std::map<std::string, FamilyStyle, std::less<>>& styles() {
    static const auto table = [] {
        std::map<std::string, FamilyStyle, std::less<>> out;
        for (const ListedTopic& t : topicList())
            if (t.family)
                out.emplace(t.code, read(t));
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
