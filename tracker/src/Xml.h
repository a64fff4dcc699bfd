#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tracker {

class XmlError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The subset of XML the dataset files use: elements, attributes, comments, the declaration
// and character references. Text content is kept but not interpreted.
struct XmlElement {
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;
    std::vector<XmlElement> children;
    std::string text;

    const std::string* attribute(std::string_view key) const;
};

// Throws XmlError with the byte offset of the problem.
XmlElement parseXml(std::string_view text);

std::string escapeXml(std::string_view text);

}  // namespace tracker
