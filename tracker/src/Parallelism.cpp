#include "tracker/Parallelism.h"

#include <opencv2/core.hpp>

namespace tracker {

void setParallelThreads(int threads) {
    cv::setNumThreads(threads > 0 ? threads : -1);
}

}  // namespace tracker
