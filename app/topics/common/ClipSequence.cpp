#include "common/ClipSequence.h"

#include "engine/Node.h"

namespace globelens {

void ClipLists::take(engine::Node& node) {
    animation = node.getComponent<engine::Animation>();
    animator = node.getComponent<engine::Animator>();
}

engine::Routine playEntry(ClipLists& lists, const std::vector<std::string>& list, std::size_t& i) {
    if (auto* legacy = lists.animation.get(); legacy && i < list.size()) {
        const std::string& name = list[i];
        legacy->play(name);
        co_await engine::seconds(legacy->clipLength(name));
        ++i;
    }
    if (lists.animator && i < list.size()) {
        const std::string name = list[i];
        lists.animator->setBool(name, true);
        while (true) {
            auto* animator = lists.animator.get();
            if (!animator)
                co_return;
            const auto* clip = animator->currentClip(0);
            if (clip && clip->name == name)
                break;
            co_await engine::seconds(0.1);
        }
        double length = 0;
        for (const auto& clip : lists.animator->controller().clips)
            if (clip.name == name)
                length = clip.length;
        co_await engine::seconds(length / 2);
        if (auto* animator = lists.animator.get())
            animator->setBool(name, false);
        ++i;
    }
}

bool ClipLists::animated() const {
    return animation || animator;
}

engine::Routine idleSequence(ClipLists& lists) {
    if (lists.IdleAniList.empty())
        co_return;
    std::size_t i = 0;
    // Checked every round: with the animated object gone, playing an entry would not wait.
    while (lists.animated()) {
        co_await playEntry(lists, lists.IdleAniList, i);
        if (i >= lists.IdleAniList.size())
            i = 0;
    }
}

}  // namespace globelens
