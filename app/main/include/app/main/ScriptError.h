#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace globelens {

// A step of a journey that did not go as expected: the message says what was expected and what
// was found.
class ScriptError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// What a journey's message shows of a name or a text it found.
inline std::string inQuotes(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}

// The app quit (a quit button, the double back press): the journey ends there, normally.
class AppQuit : public std::exception {
  public:
    const char* what() const noexcept override { return "the app quit"; }
};

}  // namespace globelens
