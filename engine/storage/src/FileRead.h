#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine::detail {

// The whole file, or nothing when it does not exist; other failures throw std::system_error.
// `spare` bytes of capacity are reserved past the end, so that a parser that reads ahead (simdjson
// needs its padding) can use the buffer in place.
template <typename Buffer>
std::optional<Buffer> readFile(const std::filesystem::path& path, std::size_t spare = 0);

extern template std::optional<std::string> readFile(const std::filesystem::path&, std::size_t);
extern template std::optional<std::vector<std::uint8_t>> readFile(const std::filesystem::path&,
                                                                  std::size_t);

}  // namespace engine::detail
