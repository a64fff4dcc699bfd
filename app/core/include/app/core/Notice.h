#pragma once

#include "app/core/EventArgs.h"

namespace globelens {

// The envelope handed to handlers. It refers to the sender's payload and never copies it.
class Notice {
  public:
    Notice() = default;
    explicit Notice(EventArgsExample* args) : EventArgs(args) {}
    Notice(engine::Node* sender, EventArgsExample* args) : sender(sender), EventArgs(args) {}

    engine::WeakRef<engine::Node> sender;
    engine::WeakRef<engine::Node> accepter;
    EventArgsExample* EventArgs = nullptr;
};

// A second envelope form that carries a payload of the base type; no message uses it.
class Notification {
  public:
    Notification() = default;
    explicit Notification(EventArgsBase* param) : Param(param) {}
    Notification(engine::Node* sender, EventArgsBase* param) : Sender(sender), Param(param) {}

    engine::WeakRef<engine::Node> Sender;
    EventArgsBase* Param = nullptr;
};

}  // namespace globelens
