#include "app/core/NoticeDelegate.h"

namespace globelens {

NoticeDelegate NoticeDelegate::fromCallable(const engine::Tracked& receiver, const void* operation,
                                            std::function<void(Notice&)> call) {
    NoticeDelegate d;
    d.receiver_ = const_cast<engine::Tracked*>(&receiver);
    d.operation_ = operation;
    d.life_ = receiver.lifeline();
    d.callable_ = std::make_shared<const std::function<void(Notice&)>>(std::move(call));
    d.run_ = [](const NoticeDelegate* it, const NoticeDelegate*, Notice& n) {
        if (it->receiverAlive())
            (*it->callable_)(n);
        return it + 1;
    };
    return d;
}

}  // namespace globelens
