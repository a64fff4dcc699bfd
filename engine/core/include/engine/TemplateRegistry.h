#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Node;

// Packaged templates that instantiate into node trees, by resource path. Builders registered
// by code come first; sources (for example a loader of template files) are asked in order.
class TemplateRegistry {
  public:
    using Builder = std::function<void(Node& root)>;
    // Fills `root` from the template at `path`; returns false when it has no such template.
    using Source = std::function<bool(std::string_view path, Node& root)>;

    void add(std::string path, Builder build);
    void addSource(Source source);
    bool has(std::string_view path) const;
    // Returns false when no builder or source knows the path.
    bool build(std::string_view path, Node& root) const;

  private:
    std::map<std::string, Builder, std::less<>> builders_;
    std::vector<Source> sources_;
};

}  // namespace engine
