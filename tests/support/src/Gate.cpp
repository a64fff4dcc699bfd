#include "testsupport/Gate.h"

namespace testsupport {

void Gate::open() {
    {
        std::lock_guard lock(mutex_);
        open_ = true;
    }
    changed_.notify_all();
}

bool Gate::isOpen() const {
    std::lock_guard lock(mutex_);
    return open_;
}

bool Gate::wait() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return open_ || cancelled_; });
    return open_;
}

void Gate::cancel() {
    {
        std::lock_guard lock(mutex_);
        cancelled_ = true;
    }
    changed_.notify_all();
}

}  // namespace testsupport
