#include "app/core/NoticeDelegate.h"

namespace globelens {

NoticeDelegate NoticeDelegate::fromCallable(const engine::Tracked& receiver, const void* operation,
                                            std::function<void(Notice&)> call) {
    NoticeDelegate d;
    d.receiver_ = const_cast<engine::Tracked*>(&receiver);
    d.operation_ = operation;
    d.life_ = receiver.lifeline();
    d.callable_ = std::make_shared<const std::function<void(Notice&)>>(std::move(call));
    d.invoke_ = [](void*, const void* c, Notice& n) {
        (*static_cast<const std::function<void(Notice&)>*>(c))(n);
    };
    return d;
}

}  // namespace globelens
