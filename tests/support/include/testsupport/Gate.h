#pragma once

#include <condition_variable>
#include <mutex>

namespace testsupport {

// Holds a server reply at a chosen point until the test opens it, so a test can look at a
// transfer half-way without timing. The server cancels every gate when it stops.
class Gate {
  public:
    void open();
    bool isOpen() const;

    // Blocks until opened or cancelled; true when opened.
    bool wait();
    void cancel();

  private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool open_ = false;
    bool cancelled_ = false;
};

}  // namespace testsupport
