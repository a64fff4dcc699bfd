#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "DatasetTool.h"

namespace testsupport {

// What one call of the dataset tool printed and returned.
struct ToolRun {
    int code;
    std::string out;
    std::string err;
};

inline ToolRun runTool(std::vector<std::string> args) {
    std::ostringstream out, err;
    const int code = tracker::runDatasetTool(args, out, err);
    return {code, out.str(), err.str()};
}

}  // namespace testsupport
