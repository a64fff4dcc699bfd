#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace globelens {

// An ordered list of button handlers, each taking the button's value. Adding returns a token
// for removal; handlers added during a call run from the next call on.
class ButtonEvent {
  public:
    using Handler = std::function<void(const std::string&)>;
    using Token = std::uint64_t;

    Token add(Handler handler) {
        handlers_.emplace_back(++last_, std::move(handler));
        return last_;
    }
    void remove(Token token) {
        std::erase_if(handlers_, [&](const auto& h) { return h.first == token; });
    }
    void clear() { handlers_.clear(); }
    bool empty() const { return handlers_.empty(); }
    std::size_t size() const { return handlers_.size(); }
    void operator()(const std::string& value) const {
        const auto snapshot = handlers_;
        for (const auto& h : snapshot)
            h.second(value);
    }

  private:
    std::vector<std::pair<Token, Handler>> handlers_;
    Token last_ = 0;
};

}  // namespace globelens
