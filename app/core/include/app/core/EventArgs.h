#pragma once

#include <optional>
#include <string>

#include "engine/Lifeline.h"
#include "engine/Node.h"

namespace globelens {

// The platform's empty event-argument base.
class EventArgsBase {
  public:
    virtual ~EventArgsBase() = default;
};

// The payload of every message. Handlers read only `notification`; a payload whose text was
// never set has no text at all and equals no literal, not even "".
class EventArgsExample : public EventArgsBase {
  public:
    engine::WeakRef<engine::Node> Sender;
    engine::WeakRef<engine::Node> Accepter;
    std::optional<std::string> notification;
};

// The payload of the target checks: the tracked globe content to hang the topic globe on.
class EventArgsEarth : public EventArgsExample {
  public:
    engine::WeakRef<engine::Node> Earth;
};

}  // namespace globelens
