#include "ToolArgs.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace tracker {

std::optional<std::string> ToolArgs::value(const std::string& key) const {
    const auto it = values.find(key);
    if (it == values.end()) {
        return std::nullopt;
    }
    return it->second;
}

std::optional<ToolArgs> parseToolArgs(const std::vector<std::string>& args, std::size_t from,
                                      const std::vector<std::string>& known, std::ostream& err) {
    ToolArgs o;
    for (std::size_t i = from; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a.rfind("--", 0) != 0) {
            o.positional.push_back(a);
            continue;
        }
        if (std::find(known.begin(), known.end(), a) == known.end()) {
            err << "globelens-dataset: unknown option " << a << "\n";
            return std::nullopt;
        }
        if (i + 1 >= args.size()) {
            err << "globelens-dataset: " << a << " needs a value\n";
            return std::nullopt;
        }
        o.values[a] = args[++i];
    }
    return o;
}

std::optional<double> parseNumber(const std::string& text) {
    double v = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
        !std::isfinite(v)) {
        return std::nullopt;
    }
    return v;
}

std::optional<int> parseWholeNumber(const std::string& text) {
    int v = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return v;
}

}  // namespace tracker
