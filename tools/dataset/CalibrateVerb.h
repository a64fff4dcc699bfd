#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace tracker {

// `globelens-dataset calibrate`: a camera's intrinsics from pictures of a printed chessboard,
// or (--print-board) the board to print. `args` starts with the verb. Returns the exit code.
int calibrateVerb(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace tracker
