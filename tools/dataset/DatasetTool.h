#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace tracker {

// The globelens-dataset command line: `args` without the program name. Returns the exit code;
// results go to `out`, progress, warnings and errors to `err`.
int runDatasetTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace tracker
