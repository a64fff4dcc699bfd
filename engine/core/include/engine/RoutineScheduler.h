#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Lifeline.h"
#include "engine/Routine.h"

namespace engine {

class Component;

// One running routine and the wait it is parked on.
struct RoutineTask {
    RoutineScheduler* scheduler = nullptr;
    Component* owner = nullptr;
    std::string name;
    Routine root;
    Routine::Handle current;  // innermost routine of the await chain
    WaitKind wait = WaitKind::None;
    std::uint64_t dueFrame = 0;
    double wakeTime = 0;
    std::function<bool()> condition;
    bool executing = false;
    bool stopped = false;
    bool finished = false;
    // Nested routines awaited since the last wait; one that only ever awaits routines that
    // end at once would otherwise never hand the frame back.
    std::uint32_t nestedSinceWait = 0;
    bool spinReported = false;
};

// Owns and resumes routines. Time and frame come from the engine each phase.
class RoutineScheduler {
  public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    void start(Component* owner, std::string name, Routine routine);
    void stop(const Component* owner, std::string_view name);
    void stopAll(const Component* owner);
    bool isRunning(const Component* owner, std::string_view name) const;
    std::size_t count() const;
    // Seconds of game time from `time` until a routine is next due: 0 when one waits for the
    // next frame, the end of a frame or a condition (those are looked at every frame).
    double secondsUntilDue(double time) const;

    // Frame phases.
    void resumeFrameWaits(std::uint64_t frame, double time);
    void resumeEndOfFrame(std::uint64_t frame);

    // Called by waits while a routine suspends.
    void park(RoutineTask& task, WaitKind kind, double seconds, std::function<bool()> cond);
    // Called as a routine awaits a nested one: true when the task has gone round too many
    // nested routines without waiting, and is now parked until the next frame instead.
    bool holdBack(RoutineTask& task);

    // Nested routines a task may await in a row without a wait before it is made to wait a
    // frame (and a warning says so, once a task).
    static constexpr std::uint32_t kNestedWithoutWait = 10000;

  private:
    void stopWhere(const std::function<bool(const RoutineTask&)>& matches);
    void resume(RoutineTask& task);
    void finish(RoutineTask& task);
    void compact();

    std::vector<std::unique_ptr<RoutineTask>> tasks_;
    std::uint64_t frame_ = 0;
    double time_ = 0;
    bool inEndOfFrame_ = false;
    int iterating_ = 0;
};

}  // namespace engine
