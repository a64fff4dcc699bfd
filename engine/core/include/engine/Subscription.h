#pragma once

#include <functional>
#include <utility>

namespace engine {

// A registration that ends itself: whatever was registered (a message handler, an event
// callback) is removed when the subscription is reset, assigned over or destroyed, so the
// owner's lifetime ends it and no removal is forgotten. Move-only.
class Subscription {
  public:
    Subscription() = default;
    // `end` removes the registration; it is called at most once.
    explicit Subscription(std::function<void()> end) : end_(std::move(end)) {}
    Subscription(Subscription&& other) noexcept : end_(std::exchange(other.end_, nullptr)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            reset();
            end_ = std::exchange(other.end_, nullptr);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    // A removal that fails here leaves a registration behind whose owner is gone; the callers'
    // registries skip those.
    ~Subscription() {
        try {
            reset();
        } catch (...) {
        }
    }

    // Ends the registration now; nothing when it has ended already.
    void reset() {
        if (auto end = std::exchange(end_, nullptr))
            end();
    }
    // Forgets the registration without ending it.
    void release() { end_ = nullptr; }
    bool active() const { return static_cast<bool>(end_); }

  private:
    std::function<void()> end_;
};

}  // namespace engine
