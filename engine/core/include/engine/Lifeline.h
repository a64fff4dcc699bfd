#pragma once

#include <cassert>
#include <cstdint>
#include <utility>

namespace engine {

// Tells whether an object still exists without keeping it alive. The owner holds a Lifeline;
// anyone may hold a LifelineRef, which outlives the owner safely. Everything runs on the main
// thread, so the count is deliberately not atomic: checking is a plain load.
class LifelineRef;

class Lifeline {
  public:
    Lifeline() : block_(new Block{1, true}) {}
    ~Lifeline() {
        block_->alive = false;
        release(block_);
    }
    Lifeline(const Lifeline&) = delete;
    Lifeline& operator=(const Lifeline&) = delete;

    LifelineRef ref() const;

  private:
    friend class LifelineRef;
    struct Block {
        std::uint32_t count;
        bool alive;
    };
    static void release(Block* b) {
        if (--b->count == 0)
            delete b;
    }
    Block* block_;
};

class LifelineRef {
  public:
    LifelineRef() = default;
    LifelineRef(const LifelineRef& other) : block_(other.block_) {
        if (block_)
            ++block_->count;
    }
    LifelineRef(LifelineRef&& other) noexcept : block_(std::exchange(other.block_, nullptr)) {}
    LifelineRef& operator=(LifelineRef other) noexcept {
        std::swap(block_, other.block_);
        return *this;
    }
    ~LifelineRef() {
        if (block_)
            Lifeline::release(block_);
    }

    bool alive() const { return block_ && block_->alive; }
    explicit operator bool() const { return alive(); }
    // alive() for a reference known to come from a Lifeline (never default-made or moved
    // from): one load, for checks on hot paths.
    bool aliveTaken() const {
        assert(block_);
        return block_->alive;
    }

  private:
    friend class Lifeline;
    explicit LifelineRef(Lifeline::Block* b) : block_(b) { ++block_->count; }
    Lifeline::Block* block_ = nullptr;
};

inline LifelineRef Lifeline::ref() const {
    return LifelineRef(block_);
}

// Base for objects that others refer to weakly.
class Tracked {
  public:
    LifelineRef lifeline() const { return lifeline_.ref(); }

  protected:
    Tracked() = default;
    ~Tracked() = default;
    Tracked(const Tracked&) = delete;
    Tracked& operator=(const Tracked&) = delete;

  private:
    Lifeline lifeline_;
};

// A non-owning pointer that turns null once its object is gone.
template <typename T>
class WeakRef {
  public:
    WeakRef() = default;
    WeakRef(std::nullptr_t) {}
    WeakRef(T* object) : object_(object) {
        if (object)
            life_ = object->lifeline();
    }

    T* get() const { return life_.alive() ? object_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool alive() const { return life_.alive(); }

    // Identity of the referent, valid even after it is gone (for equality only).
    const void* identity() const { return object_; }

    friend bool operator==(const WeakRef& a, const WeakRef& b) { return a.get() == b.get(); }

  private:
    T* object_ = nullptr;
    LifelineRef life_;
};

}  // namespace engine
