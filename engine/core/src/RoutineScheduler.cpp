#include "engine/RoutineScheduler.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/TypeName.h"

namespace engine {

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle self) noexcept {
    auto& promise = self.promise();
    if (promise.continuation) {
        if (promise.task)
            promise.task->current = Handle::from_address(promise.continuation.address());
        return promise.continuation;
    }
    return std::noop_coroutine();
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) {
    auto& child = handle_.promise();
    child.task = parent.promise().task;
    child.continuation = parent;
    if (child.task) {
        child.task->current = handle_;
        // Resumed from the scheduler next frame instead: the child starts then.
        if (child.task->scheduler->holdBack(*child.task))
            return std::noop_coroutine();
    }
    return handle_;
}

void Routine::await_resume() {
    if (handle_ && handle_.promise().error)
        std::rethrow_exception(handle_.promise().error);
}

void WaitAwaiter::await_suspend(Routine::Handle h) {
    RoutineTask* task = h.promise().task;
    if (!task)
        throw std::logic_error("a routine waited without being started by a component");
    task->scheduler->park(*task, kind, seconds, std::move(condition));
}

RoutineScheduler::~RoutineScheduler() {
    // Frames are destroyed with their tasks; nothing is resumed any more.
    tasks_.clear();
}

bool RoutineScheduler::holdBack(RoutineTask& task) {
    if (++task.nestedSinceWait <= kNestedWithoutWait)
        return false;
    if (!task.spinReported) {
        task.spinReported = true;
        std::string who =
            task.owner ? typeName(typeid(*task.owner)) + " on \"" + task.owner->node().name() + "\""
                       : std::string("routine");
        Log::warning(who + ": routine " + (task.name.empty() ? "(unnamed)" : task.name) +
                     " went through " + std::to_string(kNestedWithoutWait) +
                     " nested routines without a wait; it is made to wait a frame each time");
    }
    park(task, WaitKind::NextFrame, 0, nullptr);
    return true;
}

void RoutineScheduler::park(RoutineTask& task, WaitKind kind, double secs,
                            std::function<bool()> cond) {
    task.nestedSinceWait = 0;
    task.wait = kind;
    task.condition = std::move(cond);
    switch (kind) {
        case WaitKind::EndOfFrame:
            task.dueFrame = inEndOfFrame_ ? frame_ + 1 : frame_;
            break;
        case WaitKind::Seconds:
            task.wakeTime = time_ + secs;
            task.dueFrame = frame_ + 1;
            break;
        default:
            task.dueFrame = frame_ + 1;
            break;
    }
}

void RoutineScheduler::start(Component* owner, std::string name, Routine routine) {
    if (!routine.valid())
        throw std::invalid_argument("startRoutine: empty routine");
    auto task = std::make_unique<RoutineTask>();
    task->scheduler = this;
    task->owner = owner;
    task->name = std::move(name);
    task->root = std::move(routine);
    task->current = task->root.handle_;
    task->root.handle_.promise().task = task.get();
    RoutineTask& ref = *task;
    tasks_.push_back(std::move(task));
    resume(ref);
    if (iterating_ == 0)
        compact();
}

void RoutineScheduler::resume(RoutineTask& task) {
    task.wait = WaitKind::None;
    task.condition = nullptr;
    task.executing = true;
    task.current.resume();
    task.executing = false;
    if (task.root.done()) {
        finish(task);
        return;
    }
    if (task.stopped) {
        task.finished = true;
        task.root = Routine();
    }
}

void RoutineScheduler::finish(RoutineTask& task) {
    task.finished = true;
    std::exception_ptr error = task.root.handle_.promise().error;
    task.root = Routine();
    if (!error)
        return;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        std::string who =
            task.owner ? typeName(typeid(*task.owner)) + " on \"" + task.owner->node().name() + "\""
                       : std::string("routine");
        Log::error(who + ": routine " + (task.name.empty() ? "(unnamed)" : task.name) +
                   " failed: " + e.what());
    } catch (...) {
        Log::error("routine " + task.name + " failed with an unknown exception");
    }
}

void RoutineScheduler::stopWhere(const std::function<bool(const RoutineTask&)>& matches) {
    for (auto& t : tasks_) {
        if (t->finished || !matches(*t))
            continue;
        t->stopped = true;
        // A routine that is running now ends at its next wait.
        if (!t->executing) {
            t->finished = true;
            t->root = Routine();
        }
    }
    if (iterating_ == 0)
        compact();
}

void RoutineScheduler::stop(const Component* owner, std::string_view name) {
    stopWhere([&](const RoutineTask& t) { return t.owner == owner && t.name == name; });
}

void RoutineScheduler::stopAll(const Component* owner) {
    stopWhere([&](const RoutineTask& t) { return t.owner == owner; });
}

bool RoutineScheduler::isRunning(const Component* owner, std::string_view name) const {
    return std::any_of(tasks_.begin(), tasks_.end(), [&](const auto& t) {
        return !t->finished && !t->stopped && t->owner == owner && t->name == name;
    });
}

std::size_t RoutineScheduler::count() const {
    return static_cast<std::size_t>(
        std::count_if(tasks_.begin(), tasks_.end(), [](const auto& t) { return !t->finished; }));
}

double RoutineScheduler::secondsUntilDue(double time) const {
    double soonest = std::numeric_limits<double>::infinity();
    for (const auto& t : tasks_) {
        if (t->finished || t->stopped)
            continue;
        if (t->wait != WaitKind::Seconds)
            return 0;
        soonest = std::min(soonest, std::max(0.0, t->wakeTime - time));
    }
    return soonest;
}

void RoutineScheduler::resumeFrameWaits(std::uint64_t frame, double time) {
    frame_ = frame;
    time_ = time;
    inEndOfFrame_ = false;
    ++iterating_;
    // Routines started during this pass run up to their first wait at once and are not
    // resumed again until a later pass.
    const std::size_t n = tasks_.size();
    for (std::size_t i = 0; i < n; ++i) {
        RoutineTask& t = *tasks_[i];
        if (t.finished || t.executing || frame < t.dueFrame)
            continue;
        bool due = false;
        switch (t.wait) {
            case WaitKind::NextFrame:
                due = true;
                break;
            case WaitKind::Seconds:
                due = time >= t.wakeTime - 1e-9;
                break;
            case WaitKind::Until:
                try {
                    due = t.condition();
                } catch (...) {
                    t.root.handle_.promise().error = std::current_exception();
                    finish(t);
                    continue;
                }
                break;
            default:
                break;
        }
        if (due)
            resume(t);
    }
    --iterating_;
    compact();
}

void RoutineScheduler::resumeEndOfFrame(std::uint64_t frame) {
    frame_ = frame;
    inEndOfFrame_ = true;
    ++iterating_;
    const std::size_t n = tasks_.size();
    for (std::size_t i = 0; i < n; ++i) {
        RoutineTask& t = *tasks_[i];
        if (t.finished || t.executing || t.wait != WaitKind::EndOfFrame || frame < t.dueFrame)
            continue;
        resume(t);
    }
    --iterating_;
    inEndOfFrame_ = false;
    compact();
}

void RoutineScheduler::compact() {
    std::erase_if(tasks_, [](const auto& t) { return t->finished && !t->executing; });
}

}  // namespace engine
