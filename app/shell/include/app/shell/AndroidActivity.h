#pragma once

#include <string>
#include <vector>

namespace globelens {

// The hosting Android activity, reached by method name. An Android build provides it as an
// engine service; other platforms have none.
class AndroidActivity {
  public:
    virtual ~AndroidActivity() = default;
    virtual void call(const std::string& method, const std::vector<std::string>& arguments) = 0;
};

}  // namespace globelens
