#pragma once

#include <iosfwd>
#include <span>

namespace globelens {

// The whole program behind `globelens`: reads the command line, checks the folders, sets up the
// log, opens a window (or runs headless, also when no window can be opened), starts the app
// and runs it, or a journey script, to its end. Returns the exit status; problems are reported
// on `err` in one line.
int launch(std::span<const char* const> arguments, std::ostream& out, std::ostream& err);

}  // namespace globelens
