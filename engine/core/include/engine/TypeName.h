#pragma once

#include <string>
#include <typeinfo>

namespace engine {

// Readable name of a type for log lines ("app::JQControl" rather than a mangled symbol).
std::string typeName(const std::type_info& type);

}  // namespace engine
