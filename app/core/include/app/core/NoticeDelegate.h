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
        d.run_ = &runOf<R, Method>;
        return d;
    }

    // A handler made of a callable, identified by `operation` (any stable address).
    static NoticeDelegate fromCallable(const engine::Tracked& receiver, const void* operation,
                                       std::function<void(Notice&)> call);

    void operator()(Notice& notice) const { run_(this, this + 1, notice); }
    // Calls this handler and those after it, up to `end`, that share its operation; returns
    // the first handler not called.
    const NoticeDelegate* callRun(const NoticeDelegate* end, Notice& notice) const {
        return run_(this, end, notice);
    }
    // Every handler is made by of() or fromCallable(), so its lifeline is always taken.
    bool receiverAlive() const { return life_.aliveTaken(); }

    friend bool operator==(const NoticeDelegate& a, const NoticeDelegate& b) {
        return a.receiver_ == b.receiver_ && a.operation_ == b.operation_;
    }

  private:
    using Run = const NoticeDelegate* (*)(const NoticeDelegate* first, const NoticeDelegate* end,
                                          Notice&);
    NoticeDelegate() = default;

    // Handlers of one operation often follow each other (every text of a plane listening for
    // the language, say): a run of them is called here without an indirect call apiece.
    template <typename R, auto Method>
    static const NoticeDelegate* runOf(const NoticeDelegate* it, const NoticeDelegate* end,
                                       Notice& n) {
        do {
            if (it->receiverAlive())
                (static_cast<R*>(it->receiver_)->*Method)(n);
        } while (++it != end && it->run_ == &runOf<R, Method>);
        return it;
    }

    void* receiver_ = nullptr;
    const void* operation_ = nullptr;
    Run run_ = nullptr;
    engine::LifelineRef life_;
    std::shared_ptr<const std::function<void(Notice&)>> callable_;
};

}  // namespace globelens
