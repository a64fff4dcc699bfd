#pragma once

#include <string_view>

#include "common/TopicManager.h"

namespace globelens {

// A topic whose manager is a class of its own (its folder's <CODE>Manager.h) is bound here before
// the first look-up; every other topic of the list gets a manager made from the list on first
// use.
void bindTopicArea(TopicArea area);
// `code` is the code of a topic of the list.
TopicArea areaFor(std::string_view code);

}  // namespace globelens
