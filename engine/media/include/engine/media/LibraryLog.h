#pragma once

namespace engine {

// Sends what SDL logs to the engine's log (SDL's warnings as warnings, its errors as errors,
// its debug chatter nowhere) and keeps ALSA's own error lines, written while drivers are tried,
// off the terminal. For the process; each call after the first does nothing.
void routeLibraryLogs();

}  // namespace engine
