#include "testsupport/WeatherStandIn.h"

#include <charconv>
#include <cmath>
#include <sstream>

namespace testsupport {

namespace {

std::string num(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

bool coordinate(std::string_view text, double low, double high, double& out) {
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && p == text.data() + text.size() && std::isfinite(out) &&
           out >= low && out <= high;
}

std::string date(int i) {
    return "2026-12-" + std::to_string(24 + i) + "T00:00+08:00";
}

}  // namespace

WeatherStandIn::WeatherStandIn(std::string key) : key_(std::move(key)) {
    days_ = {{-3.7, 12.4, 0.62, "PARTLY_CLOUDY_DAY", 33.76, 5.2, 20.1},
             {-0.4, 8.9, 0.8, "LIGHT_RAIN", 180, 12, 38.9},
             {2, 15.5, 0.45, "THUNDER", 348.76, 0.5, 62},
             {4, 16, 0.5, "CLEAR_DAY", 90, 3, 7},
             {5, 17, 0.5, "CLEAR_NIGHT", 90, 3, 7}};
    server_.fallback([this](const HttpRequest& r) { return answer(r); });
}

void WeatherStandIn::setMode(Mode mode) {
    std::lock_guard lock(mutex_);
    mode_ = mode;
}

void WeatherStandIn::acceptKey(std::string key) {
    std::lock_guard lock(mutex_);
    key_ = std::move(key);
}

void WeatherStandIn::holdReplies(std::shared_ptr<Gate> gate) {
    std::lock_guard lock(mutex_);
    gate_ = std::move(gate);
}

void WeatherStandIn::setDays(std::vector<Day> days) {
    std::lock_guard lock(mutex_);
    days_ = std::move(days);
}

void WeatherStandIn::setUltraviolet(std::string indexJson) {
    std::lock_guard lock(mutex_);
    ultraviolet_ = std::move(indexJson);
}

std::string WeatherStandIn::forecast(double lng, double lat) const {
    std::string t, h, s, w, u;
    for (std::size_t i = 0; i < days_.size(); ++i) {
        const Day& d = days_[i];
        const std::string sep = i ? "," : "";
        const std::string on = "\"date\":\"" + date(static_cast<int>(i)) + "\",";
        t += sep + "{" + on + "\"max\":" + num(d.max) + ",\"min\":" + num(d.min) +
             ",\"avg\":" + num((d.min + d.max) / 2) + "}";
        h += sep + "{" + on + "\"max\":" + num(d.humidity) + ",\"min\":" + num(d.humidity) +
             ",\"avg\":" + num(d.humidity) + "}";
        s += sep + "{" + on + "\"value\":\"" + d.skycon + "\"}";
        const std::string dir = ",\"direction\":" + num(d.direction) + "}";
        w += sep + "{" + on + "\"max\":{\"speed\":" + num(d.maxSpeed) + dir +
             ",\"min\":{\"speed\":" + num(d.minSpeed) + dir +
             ",\"avg\":{\"speed\":" + num((d.minSpeed + d.maxSpeed) / 2) + dir + "}";
        u += sep + "{" + on + "\"index\":" + (i ? "\"2\"" : ultraviolet_) + ",\"desc\":\"弱\"}";
    }
    return "{\"status\":\"ok\",\"api_version\":\"v2.5\",\"api_status\":\"active\",\"lang\":"
           "\"zh_CN\",\"unit\":\"metric\",\"tzshift\":28800,\"timezone\":\"Asia/Shanghai\","
           "\"server_time\":1766534400,\"location\":[" +
           num(lat) + "," + num(lng) +
           "],\"result\":{\"daily\":{\"status\":\"ok\",\"temperature\":[" + t + "],\"humidity\":[" +
           h + "],\"skycon\":[" + s + "],\"wind\":[" + w + "],\"life_index\":{\"ultraviolet\":[" +
           u + "]}},\"primary\":0}}";
}

HttpReply WeatherStandIn::answer(const HttpRequest& request) {
    // /v2.5/<key>/<lng>,<lat>/daily.json
    std::vector<std::string> parts;
    std::string part;
    std::istringstream path(request.path);
    while (std::getline(path, part, '/'))
        parts.push_back(part);
    if (parts.size() != 5 || !parts[0].empty() || parts[1] != "v2.5" || parts[4] != "daily.json")
        return HttpReply::withStatus(404, "{\"status\":\"failed\",\"error\":\"not found\"}");
    bool known = false;
    {
        std::lock_guard lock(mutex_);
        known = parts[2] == key_;
    }
    if (!known) {
        HttpReply r = HttpReply::text("{\"status\":\"failed\",\"error\":\"token is invalid\"}",
                                      "application/json");
        r.status = 400;
        return r;
    }
    const auto comma = parts[3].find(',');
    double lng = 0, lat = 0;
    if (comma == std::string::npos ||
        !coordinate(std::string_view(parts[3]).substr(0, comma), -180, 180, lng) ||
        !coordinate(std::string_view(parts[3]).substr(comma + 1), -90, 90, lat)) {
        HttpReply r = HttpReply::text("{\"status\":\"failed\",\"error\":\"'location' is invalid\"}",
                                      "application/json");
        r.status = 422;
        return r;
    }
    Mode mode;
    std::shared_ptr<Gate> gate;
    std::string body;
    {
        std::lock_guard lock(mutex_);
        mode = mode_;
        gate = gate_;
        body = forecast(lng, lat);
    }
    switch (mode) {
        case Mode::Forecast:
            break;
        case Mode::RateLimited: {
            HttpReply r = HttpReply::withStatus(429, "rate limit exceeded");
            r.headers.push_back({"Retry-After", "60"});
            return r;
        }
        case Mode::Gateway: {
            HttpReply r =
                HttpReply::text("<html><body><h1>502 Bad Gateway</h1></body></html>", "text/html");
            r.status = 502;
            return r;
        }
        case Mode::Stall:
            return HttpReply::stalled();
        case Mode::Reset:
            return HttpReply::resetAfter(body, body.size() / 2);
        case Mode::Truncated:
            return HttpReply::truncated(body.substr(0, body.size() / 2), body.size());
        case Mode::NotJson:
            return HttpReply::text("<html><body>maintenance</body></html>", "text/html");
        case Mode::Failed:
            return HttpReply::text("{\"status\":\"failed\",\"error\":\"internal error\"}",
                                   "application/json");
        case Mode::MissingMember:
            body.replace(body.find("\"humidity\""), 10, "\"humidness\"");
            break;
        case Mode::WrongType:
            body.replace(body.find("\"value\":\""), 9, "\"value\":7,\"x\":\"");
            break;
        case Mode::Huge:
            body.insert(body.size() - 1, ",\"padding\":\"" + std::string(1100000, 'x') + "\"");
            break;
    }
    if (gate)
        return HttpReply::paused(body, 0, gate);
    return HttpReply::text(body, "application/json");
}

}  // namespace testsupport
