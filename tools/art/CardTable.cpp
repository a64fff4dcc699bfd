#include "CardTable.h"

#include <map>
#include <utility>

namespace {

using Table = std::map<std::pair<std::string_view, std::string_view>, std::string_view>;

const Table& table() {
    static const Table t = {
        {{"KL", "Tyrannosaurus"}, "🦖"},
        {{"KL", "Spinosaurus"}, "🦖"},
        {{"KL", "Velociraptor"}, "🦖"},
        {{"KL", "Sinosauropteryx"}, "🐦"},
        {{"DW", "GiantPanda"}, "🐼"},
        {{"DW", "Lion"}, "🦁"},
        {{"DW", "AfricanElephant"}, "🐘"},
        {{"DW", "Giraffe"}, "🦒"},
        {{"DW", "EmperorPenguin"}, "🐧"},
        {{"DW", "RedKangaroo"}, "🦘"},
        {{"DW", "PolarBear"}, "🐻‍❄️"},
        {{"DW", "SiberianTiger"}, "🐅"},
        {{"DW", "Dolphin"}, "🐬"},
        {{"DW", "GrayWolf"}, "🐺"},
        {{"KC", "Honeybee"}, "🐝"},
        {{"KC", "Butterfly"}, "🦋"},
        {{"KC", "Dragonfly"}, "🪰"},
        {{"KC", "Ant"}, "🐜"},
        {{"KC", "Cicada"}, "🪲"},
        {{"KC", "Cricket"}, "🦗"},
        {{"KC", "Firefly"}, "✨"},
        {{"KC", "Ladybird"}, "🐞"},
        {{"KC", "Mantis"}, "🦗"},
        {{"KC", "Silkworm"}, "🐛"},
        {{"JZ", "GreatWall"}, "🧱"},
        {{"JZ", "ForbiddenCity"}, "🏯"},
        {{"JZ", "PotalaPalace"}, "🏯"},
        {{"JZ", "GreatPyramid"}, "🔺"},
        {{"JZ", "EiffelTower"}, "🗼"},
        {{"JZ", "SydneyOperaHouse"}, "🎭"},
        {{"JZ", "TajMahal"}, "🕌"},
        {{"JZ", "Colosseum"}, "🏟️"},
        {{"JZ", "LeaningTower"}, "🗼"},
        {{"JZ", "BurjKhalifa"}, "🏙️"},
        {{"JT", "Bicycle"}, "🚲"},
        {{"JT", "Car"}, "🚗"},
        {{"JT", "HighSpeedTrain"}, "🚄"},
        {{"JT", "Subway"}, "🚇"},
        {{"JT", "MaglevTrain"}, "🚝"},
        {{"JT", "Airplane"}, "✈️"},
        {{"JT", "Helicopter"}, "🚁"},
        {{"JT", "CargoShip"}, "🚢"},
        {{"JT", "HotAirBalloon"}, "🎈"},
        {{"SC", "Everest"}, "🏔️"},
        {{"SC", "Kilimanjaro"}, "⛰️"},
        {{"SC", "Alps"}, "🏔️"},
        {{"SC", "Andes"}, "⛰️"},
        {{"SC", "MountFuji"}, "🗻"},
        {{"SC", "YangtzeRiver"}, "🏞️"},
        {{"SC", "YellowRiver"}, "🏞️"},
        {{"SC", "Nile"}, "🏜️"},
        {{"SC", "Amazon"}, "🌳"},
        {{"SC", "Mississippi"}, "🛶"},
        {{"JQ", "1"}, "🌱"},
        {{"JQ", "4"}, "🌸"},
        {{"JQ", "5"}, "🌧️"},
        {{"JQ", "7"}, "🌿"},
        {{"JQ", "10"}, "☀️"},
        {{"JQ", "13"}, "🍂"},
        {{"JQ", "16"}, "🌾"},
        {{"JQ", "19"}, "🍁"},
        {{"JQ", "22"}, "❄️"},
        {{"JQ", "24"}, "⛄"},
        {{"XZ", "Leo"}, "♌"},
        {{"XZ", "Scorpius"}, "♏"},
        {{"XZ", "Cygnus"}, "🦢"},
        {{"XZ", "Lyra"}, "🎵"},
        {{"XZ", "Aquila"}, "🦅"},
        {{"XZ", "UrsaMajor"}, "🐻"},
        {{"XZ", "UrsaMinor"}, "🐻"},
        {{"XZ", "Orion"}, "🏹"},
        {{"XZ", "Cassiopeia"}, "👑"},
        {{"XZ", "Crux"}, "✝️"},
        {{"DL", "Asia"}, "🌏"},
        {{"DL", "Oceania"}, "🌏"},
        {{"DL", "Africa"}, "🌍"},
        {{"DL", "Europe"}, "🌍"},
        {{"DL", "NorthAmerica"}, "🌎"},
        {{"DL", "SouthAmerica"}, "🌎"},
        {{"DL", "Antarctica"}, "🐧"},
        {{"DL", "ArcticOcean"}, "🧊"},
        {{"SJ", "China"}, "🇨🇳"},
        {{"SJ", "Russia"}, "🇷🇺"},
        {{"SJ", "India"}, "🇮🇳"},
        {{"SJ", "Egypt"}, "🇪🇬"},
        {{"SJ", "France"}, "🇫🇷"},
        {{"SJ", "UnitedKingdom"}, "🇬🇧"},
        {{"SJ", "UnitedStates"}, "🇺🇸"},
        {{"SJ", "Canada"}, "🇨🇦"},
        {{"SJ", "Brazil"}, "🇧🇷"},
        {{"SJ", "Australia"}, "🇦🇺"},
        {{"YZ", "Sun"}, "☀️"},
        {{"YZ", "Earth"}, "🌍"},
        {{"YZ", "Moon"}, "🌕"},
        {{"YZ", "Saturn"}, "🪐"},
        {{"YZ", "Mars"}, "🔴"},
        {{"YZ", "Jupiter"}, "🟠"},
        {{"YZ", "Venus"}, "🟡"},
        {{"YZ", "Mercury"}, "🌑"},
        {{"YZ", "Uranus"}, "🔵"},
        {{"YZ", "Neptune"}, "🔵"},
        {{"VR", "Tiangong"}, "🛰️"},
        {{"VR", "GreatBarrierReef"}, "🐠"},
        {{"VR", "Sahara"}, "🐪"},
        {{"VR", "AmazonRainforest"}, "🌴"},
        {{"VR", "GrandCanyon"}, "🏜️"},
        {{"VR", "Aurora"}, "🌌"},
        {{"VR", "Huangshan"}, "⛰️"},
        {{"VR", "Guilin"}, "🏞️"},
    };
    return t;
}

const std::map<std::string_view, std::string_view>& topicEmoji() {
    static const std::map<std::string_view, std::string_view> t = {
        {"KL", "🦕"}, {"DW", "🐾"},       {"KC", "🐞"},       {"JZ", "🏛️"},
        {"JT", "🚆"},    {"SC", "⛰️"},  {"JQ", "🌤️"}, {"XZ", "✨"},
        {"DL", "🌊"},    {"SJ", "🗺️"}, {"YZ", "🪐"},    {"VR", "🏞️"},
    };
    return t;
}

}  // namespace

std::string cardEmoji(std::string_view code, std::string_view key) {
    if (auto it = table().find({code, key}); it != table().end())
        return std::string(it->second);
    if (auto it = topicEmoji().find(code); it != topicEmoji().end())
        return std::string(it->second);
    return "❓";
}
