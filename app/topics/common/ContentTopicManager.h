#pragma once

#include "common/TopicContent.h"
#include "common/TopicManager.h"

namespace globelens {

// A topic manager with a content table, read once when the manager is made.
class ContentTopicManagerBase : public TopicManagerBase {
  public:
    TopicContent content;
    const TopicContent* topicContent() const override { return &content; }

  protected:
    explicit ContentTopicManagerBase(std::string_view className) : TopicManagerBase(className) {
        content.load(code());
    }
};

template <typename Derived>
using ContentTopicManager = Manager<Derived, ContentTopicManagerBase>;

// The per-topic names of the content maps: JQChineseNames, JQEnglishNames, JQIntroduces.
#define GLOBELENS_TOPIC_CONTENT_NAMES(CODE)                                    \
    decltype(content.ChineseNames)& CODE##ChineseNames = content.ChineseNames; \
    decltype(content.EnglishNames)& CODE##EnglishNames = content.EnglishNames; \
    decltype(content.Introduces)& CODE##Introduces = content.Introduces;

}  // namespace globelens
