#pragma once

#include "app/weather/CityTable.h"
#include "common/TopicContent.h"
#include "common/TopicManager.h"

namespace globelens {

// The weather topic's manager: the content table and the place names the search knows, read
// once when the manager is first asked for.
class TQManager final : public TopicManager<TQManager> {
  public:
    static constexpr std::string_view Code = "TQ";

    TopicContent content;
    decltype(content.ChineseNames)& TQChineseNames = content.ChineseNames;
    decltype(content.EnglishNames)& TQEnglishNames = content.EnglishNames;
    decltype(content.Introduces)& TQIntroduces = content.Introduces;

    CityTable cities;
    std::vector<std::string>& Citys = cities.Citys;
    std::unordered_map<std::string, float>& Citylng = cities.Citylng;
    std::unordered_map<std::string, float>& Citylat = cities.Citylat;

    const TopicContent* topicContent() const override { return &content; }

    // The content table, then the Chinese and the world city lists.
    void ParseTQJson();

  private:
    friend TopicManager<TQManager>;
    TQManager() : TopicManager<TQManager>() { ParseTQJson(); }
};

using TQBase = MemberBase<TQManager>;

}  // namespace globelens
