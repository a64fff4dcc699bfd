#pragma once

#include <array>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "testsupport/Gate.h"
#include "testsupport/TestServer.h"

namespace testsupport {

// A stand-in of the daily forecast service on loopback HTTPS: /v2.5/<key>/<lng>,<lat>/daily.json
// answers "status":"ok" with `location` [lat, lon] and five days, or one of the service's
// failures. A wrong key always gets 400 {"status":"failed","error":"token is invalid"}, and
// coordinates that are not a longitude and a latitude 422.
class WeatherStandIn {
  public:
    enum class Mode {
        Forecast,
        RateLimited,  // 429 with a plain-text body and Retry-After
        Gateway,      // an HTML 502 from a gateway
        Stall,        // headers, then nothing
        Reset,        // part of the body, then a connection reset
        Truncated,    // a shorter body than announced
        NotJson,      // 200 with an HTML page
        Failed,       // 200 with "status":"failed"
        MissingMember,
        WrongType,
        Huge,  // a forecast padded past 1 MB
    };
    struct Day {
        double min, max, humidity;
        std::string skycon;
        double direction, minSpeed, maxSpeed;
    };

    explicit WeatherStandIn(std::string key);

    // The service's root, ending in "/".
    std::string root() const { return server_.origin() + "/"; }
    const std::string& caFile() const { return server_.caFile(); }
    std::vector<HttpRequest> requests() const { return server_.requests(); }

    void setMode(Mode mode);
    // The key the service knows; others get 400.
    void acceptKey(std::string key);
    // While set, forecasts wait for the gate before their body.
    void holdReplies(std::shared_ptr<Gate> gate);
    void setDays(std::vector<Day> days);
    void setUltraviolet(std::string indexJson);

    // The forecast body for these coordinates as the service writes it.
    std::string forecast(double lng, double lat) const;

  private:
    HttpReply answer(const HttpRequest& request);

    TestServer server_;
    std::string key_;
    mutable std::mutex mutex_;
    Mode mode_ = Mode::Forecast;
    std::shared_ptr<Gate> gate_;
    std::vector<Day> days_;
    std::string ultraviolet_ = "\"3\"";
};

}  // namespace testsupport
