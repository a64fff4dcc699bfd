#include "app/ar/TargetNamesEvent.h"

#include <algorithm>

namespace globelens {

TargetNamesEvent::HandlerId TargetNamesEvent::add(Handler handler) {
    handlers_.push_back({nextId_, std::move(handler)});
    return nextId_++;
}

bool TargetNamesEvent::remove(HandlerId id) {
    return std::erase_if(handlers_, [id](const Entry& e) { return e.id == id; }) > 0;
}

void TargetNamesEvent::raise(const std::vector<std::string>& names) {
    std::vector<HandlerId> ids;
    for (const auto& e : handlers_)
        ids.push_back(e.id);
    for (HandlerId id : ids) {
        const auto it = std::find_if(handlers_.begin(), handlers_.end(),
                                     [id](const Entry& e) { return e.id == id; });
        if (it == handlers_.end())
            continue;
        const Handler call = it->call;  // the handler may remove itself
        call(names);
    }
}

}  // namespace globelens
