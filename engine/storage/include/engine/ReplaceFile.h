#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

namespace engine {

// Replaces the file at `target` with `bytes` so that the name holds either the old content or
// the whole new content, never a part: the bytes go to a temporary name in the same folder,
// are synced, and the temporary is renamed over the target. Throws std::system_error; the
// temporary is removed on failure.
void replaceFile(const std::filesystem::path& target, std::span<const std::uint8_t> bytes);

}  // namespace engine
