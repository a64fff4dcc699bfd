#pragma once

namespace engine {

// What the system says to a permission request.
enum class PermissionAnswer {
    Granted,
    // Refused this time; asking again may show the question again.
    Denied,
    // Refused, and the user asked not to be asked again: only the settings page can change it.
    DeniedForGood,
};

const char* toString(PermissionAnswer answer);

}  // namespace engine
