#pragma once

#include <functional>
#include <memory>
#include <type_traits>

#include "app/core/Notice.h"
#include "engine/Lifeline.h"

namespace globelens {

namespace detail {
template <typename>
struct MemberClass;
template <typename C, typename R, typename... A>
struct MemberClass<R (C::*)(A...)> {
    using type = C;
};
// One distinct address per operation, to compare handlers by operation.
template <auto Method>
inline constexpr char operationTag = 0;
}  // namespace detail

// A handler: a receiver and one of its operations. Two handlers are equal when both the
// receiver and the operation are the same. The handler does not keep its receiver alive; once
// the receiver is gone, calling the handler does nothing.
class NoticeDelegate {
  public:
    // NoticeDelegate::of<&JQControl::ChooseJQ>(this)
    template <auto Method>
    static NoticeDelegate of(typename detail::MemberClass<decltype(Method)>::type* receiver) {
        using R = typename detail::MemberClass<decltype(Method)>::type;
        static_assert(std::is_base_of_v<engine::Tracked, R>,
                      "handler receivers must be trackable, so a stale handler can tell");
        NoticeDelegate d;
        d.receiver_ = receiver;
        d.operation_ = &detail::operationTag<Method>;
        d.life_ = receiver->lifeline();
        d.invoke_ = [](void* r, const void*, Notice& n) { (static_cast<R*>(r)->*Method)(n); };
        return d;
    }

    // A handler made of a callable, identified by `operation` (any stable address).
    static NoticeDelegate fromCallable(const engine::Tracked& receiver, const void* operation,
                                       std::function<void(Notice&)> call);

    void operator()(Notice& notice) const {
        if (life_.alive())
            invoke_(receiver_, callable_.get(), notice);
    }
    bool receiverAlive() const { return life_.alive(); }

    friend bool operator==(const NoticeDelegate& a, const NoticeDelegate& b) {
        return a.receiver_ == b.receiver_ && a.operation_ == b.operation_;
    }

  private:
    using Invoke = void (*)(void* receiver, const void* callable, Notice&);
    void* receiver_ = nullptr;
    const void* operation_ = nullptr;
    Invoke invoke_ = nullptr;
    engine::LifelineRef life_;
    std::shared_ptr<const std::function<void(Notice&)>> callable_;
};

}  // namespace globelens
