#pragma once

#include "BK/BK.h"
#include "common/TopicComponentTypes.h"
#include "engine/scenedata/ComponentFactory.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace globelens {

// The BK classes with behaviour of their own, for scene data (called by the build's list of
// topic folders).
inline void registerBKTopic(engine::scenedata::ComponentFactory& factory) {
    factory.add<BKImageCheck>("BKImageCheck");
    addTopicControl<BKControl>(factory, "BKControl");
    factory.add<BKUIPanel>("BKUIPanel")
        .field("Toggle_A", &BKUIPanel::Toggle_A)
        .field("Toggle_B", &BKUIPanel::Toggle_B)
        .field("Toggle_C", &BKUIPanel::Toggle_C)
        .field("BKQuestionBank", &BKUIPanel::BKQuestionBank)
        .field("BKtopicText", &BKUIPanel::BKtopicText)
        .field("BKAText", &BKUIPanel::BKAText)
        .field("BKBText", &BKUIPanel::BKBText)
        .field("BKCText", &BKUIPanel::BKCText)
        .field("ResultText", &BKUIPanel::ResultText)
        .field("nextbtn", &BKUIPanel::nextbtn)
        .field("surebtn", &BKUIPanel::surebtn);
}

}  // namespace globelens
