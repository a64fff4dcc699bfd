#include "engine/net/WebResult.h"

namespace engine::net {

const char* toString(WebResult result) {
    switch (result) {
        case WebResult::Pending:
            return "pending";
        case WebResult::Success:
            return "success";
        case WebResult::HttpError:
            return "HTTP error";
        case WebResult::NetworkError:
            return "network error";
        case WebResult::Aborted:
            return "aborted";
    }
    return "?";
}

}  // namespace engine::net
