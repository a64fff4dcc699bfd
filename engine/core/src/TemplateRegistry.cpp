#include "engine/TemplateRegistry.h"

namespace engine {

void TemplateRegistry::add(std::string path, Builder build) {
    builders_[std::move(path)] = std::move(build);
}

void TemplateRegistry::addSource(Source source) {
    sources_.push_back(std::move(source));
}

bool TemplateRegistry::has(std::string_view path) const {
    return builders_.contains(path);
}

bool TemplateRegistry::build(std::string_view path, Node& root) const {
    if (auto it = builders_.find(path); it != builders_.end()) {
        it->second(root);
        return true;
    }
    for (const auto& source : sources_)
        if (source(path, root))
            return true;
    return false;
}

}  // namespace engine
