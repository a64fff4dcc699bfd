#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace globelens {

// Scene names and UI plane names: the same enumerators with the same values. Both are parsed
// from payload texts and printed back as names.
#define GLOBELENS_SCENE_ENUMERATORS                                                          \
    Main = 10, Load = 11, Choose = 12, KL = 13, DW = 14, KC = 15, JZ = 16, JT = 17, SC = 18, \
    JQ = 19, XZ = 20, DL = 21, SJ = 22, YZ = 23, VR = 24, BK = 25, TQ = 26

enum class BranchID_SenceManager_Sence : std::int32_t { GLOBELENS_SCENE_ENUMERATORS };
enum class BranchID_UIManager_UIPlane : std::int32_t { GLOBELENS_SCENE_ENUMERATORS };

#undef GLOBELENS_SCENE_ENUMERATORS

// Exact, case-sensitive enumerator names; a decimal text parses as the value it spells (even
// one without an enumerator, which then prints as that number). Anything else throws
// std::invalid_argument.
BranchID_SenceManager_Sence parseSceneName(std::string_view text);
BranchID_UIManager_UIPlane parsePlaneName(std::string_view text);
std::string toString(BranchID_SenceManager_Sence scene);
std::string toString(BranchID_UIManager_UIPlane plane);

}  // namespace globelens
