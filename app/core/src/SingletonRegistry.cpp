#include "app/core/SingletonRegistry.h"

#include <vector>

namespace globelens {

namespace {
std::vector<std::function<void()>>& resets() {
    static std::vector<std::function<void()>> list;
    return list;
}
}  // namespace

void SingletonRegistry::add(std::function<void()> reset) {
    resets().push_back(std::move(reset));
}

void SingletonRegistry::resetAll() {
    auto list = std::move(resets());
    resets().clear();
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        (*it)();
}

}  // namespace globelens
