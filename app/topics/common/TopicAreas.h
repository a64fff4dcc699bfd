#pragma once

#include <string_view>

#include "common/TopicManager.h"

namespace globelens {

// A topic whose manager is a class of its own binds it here (from its folder's registration);
// every other topic of the list gets a manager made from the list on first use.
void bindTopicArea(TopicArea area);
// `code` is the code of a topic of the list.
TopicArea areaFor(std::string_view code);

}  // namespace globelens
