#pragma once

#include "common/TopicContent.h"
#include "common/TopicManager.h"

namespace globelens {

// A topic manager with a content table, read once when the manager is made.
template <typename Derived>
class ContentTopicManager : public TopicManager<Derived> {
  public:
    TopicContent content;

  protected:
    ContentTopicManager() { content.load(Derived::Code); }
};

// The per-topic names of the content maps: JQChineseNames, JQEnglishNames, JQIntroduces.
#define GLOBELENS_TOPIC_CONTENT_NAMES(CODE)                                    \
    decltype(content.ChineseNames)& CODE##ChineseNames = content.ChineseNames; \
    decltype(content.EnglishNames)& CODE##EnglishNames = content.EnglishNames; \
    decltype(content.Introduces)& CODE##Introduces = content.Introduces;

}  // namespace globelens
