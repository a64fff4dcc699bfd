#pragma once

namespace tracker {

// OpenCV spreads its loops over a pool of threads, one per core by default, whose idle
// threads spin a while before they sleep. Tracking a few hundred thousand pixels 30 times a
// second, the spinning costs more CPU than the split saves. Sets how many threads OpenCV's
// loops use in this process: 1 runs them in the calling thread, 0 restores OpenCV's default.
void setParallelThreads(int threads);

}  // namespace tracker
