#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace tracker {

// `globelens-dataset track`: runs the tracker over recordings and pictures and prints what it
// finds, one JSON line a frame and a summary line. `args` starts with the verb. Returns the
// exit code.
int trackVerb(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace tracker
