#pragma once

#include "TQ/TQ.h"
#include "TQ/TQBtn.h"
#include "TQ/TQUIPanel.h"
#include "app/weather/HttpHelper.h"
#include "engine/scenedata/ComponentFactory.h"

namespace globelens {

// The TQ classes with behaviour of their own, for scene data (called by the build's list of
// topic folders).
inline void registerTQTopic(engine::scenedata::ComponentFactory& factory) {
    factory.add<TQImageCheck>("TQImageCheck");
    factory.add<TQControl>("TQControl")
        .field("Mask", &TopicControl::Mask)
        .field("Earth", &TopicControl::Earth);
    factory.add<TQObj>("TQObj");
    factory.add<TQObjCheck>("TQObjCheck");
    factory.add<TQUIPanel>("TQUIPanel");
    factory.add<TQBtn>("TQBtn").field("str", &TQBtn::str);
    factory.add<HttpHelper>("HttpHelper")
        .field("downTimeOut", &HttpHelper::downTimeOut)
        .field("MainUrl", &HttpHelper::MainUrl);
}

}  // namespace globelens
