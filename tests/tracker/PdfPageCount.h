#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>

namespace testsupport {

// Page objects of a PDF ("/Type /Page", not the "/Pages" tree).
inline int pdfPageCount(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::string s = text.str();
    const std::regex page(R"(/Type\s*/Page[^s])");
    return static_cast<int>(
        std::distance(std::sregex_iterator(s.begin(), s.end(), page), std::sregex_iterator()));
}

}  // namespace testsupport
