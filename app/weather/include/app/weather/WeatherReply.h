#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace globelens {

// The values of a daily forecast the weather page reads, as the texts the reply gives them
// (numbers in their decimal form). Day 0 is today.
struct WeatherReply {
    struct Day {
        std::string min, max;            // °C
        std::string humidity;            // fraction 0 to 1
        std::string skycon;              // sky code
        std::string direction;           // degrees
        std::string minSpeed, maxSpeed;  // km/h
    };
    std::array<Day, 3> days;
    std::string ultraviolet;  // today's index, as it comes

    // Nothing when the text is not JSON, says "status":"failed", or lacks a member the page
    // reads or has it with another type.
    static std::optional<WeatherReply> read(std::string_view text);
};

}  // namespace globelens
