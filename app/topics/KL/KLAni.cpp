#include "KL/KL.h"

namespace globelens {

void KLAni::onEnable() {
    KLBase::onEnable();
    call_ = KLManager::GetInstance().Connect(TopicBranch::Call, handler<&KLAni::Call>());
}

void KLAni::onStart() {
    if (node().childCount() > 0)
        take(node().child(0));
    startRoutine("CallAni", callSequence());
}

// The handler goes with the enable, so a creature hidden and shown with its globe keeps one.
void KLAni::onDisable() {
    call_.reset();
}

void KLAni::onDestroy() {
    KLBase::onDestroy();
    call_.reset();
}

void KLAni::Call(Notice& notice) {
    if (notice.EventArgs->notification != node().name())
        return;
    if (auto* a = animator.get())
        for (const auto& name : IdleAniList)
            a->setBool(name, false);
    stopRoutine("IdleAni");
    stopRoutine("CallAni");
    startRoutine("CallAni", callSequence());
}

engine::Routine KLAni::callSequence() {
    std::size_t i = 0;
    while (i < CallAniList.size() && animated())
        co_await playEntry(*this, CallAniList, i);
    startRoutine("IdleAni", idleSequence(*this));
}

}  // namespace globelens
