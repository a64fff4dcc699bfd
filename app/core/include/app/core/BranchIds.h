#pragma once

#include <cstdint>

namespace globelens {

// Branch ids name a message within one manager's area; only (manager, branch) is unique.

enum class BranchID_GameManager : std::int32_t {
    PlayAudio = 0,
    PlayEffect = 1,
    GetLanguage = 2,
    GetLanguageResult = 3,
    Choose = 5,
    Earth = 6,
    Question = 7,
    Auth = 8,
};

enum class BranchID_SenceManager : std::int32_t {
    LoadScene = 0,
    Load = 1,
    UnLoad = 2,
};

enum class BranchID_UIManager : std::int32_t {
    PushUI = 0,
    PopUI = 1,
    TrueorFalse = 2,
    OnPause = 3,
    OnRestart = 4,
};

enum class BranchID_AudioManager : std::int32_t {
    Play = 0,
    Pause = 1,
    Restart = 2,
    Stop = 3,
    AudioName = 4,
    Loop = 5,
    Volume = 6,
};

enum class BranchID_MainManager : std::int32_t { LoadUI = 0, UnLoad = 1 };
enum class BranchID_ChooseManager : std::int32_t { LoadUI = 0, UnLoad = 1 };

// The nine messages every topic area shares. Values 4 and 5 carry the topic code in their
// names in the per-topic enumerations below; code shared by the topic family uses these.
enum class TopicBranch : std::int32_t {
    LoadUI = 0,
    UnLoad = 1,
    NoCameraCheck = 2,
    CameraCheck = 3,
    Choose = 4,
    ChooseExit = 5,
    Photo = 6,
    PhotoExit = 7,
    Call = 8,
};

#define GLOBELENS_TOPIC_BRANCHES(CODE)                             \
    enum class BranchID_##CODE##Manager : std::int32_t{            \
        LoadUI = 0,      UnLoad = 1,       NoCameraCheck = 2,      \
        CameraCheck = 3, Choose##CODE = 4, Choose##CODE##Exit = 5, \
        Photo = 6,       PhotoExit = 7,    Call = 8,               \
    };

GLOBELENS_TOPIC_BRANCHES(KL)
GLOBELENS_TOPIC_BRANCHES(DW)
GLOBELENS_TOPIC_BRANCHES(KC)
GLOBELENS_TOPIC_BRANCHES(JZ)
GLOBELENS_TOPIC_BRANCHES(JT)
GLOBELENS_TOPIC_BRANCHES(SC)
GLOBELENS_TOPIC_BRANCHES(JQ)
GLOBELENS_TOPIC_BRANCHES(XZ)
GLOBELENS_TOPIC_BRANCHES(DL)
GLOBELENS_TOPIC_BRANCHES(SJ)
GLOBELENS_TOPIC_BRANCHES(YZ)
GLOBELENS_TOPIC_BRANCHES(VR)
GLOBELENS_TOPIC_BRANCHES(BK)
GLOBELENS_TOPIC_BRANCHES(TQ)

#undef GLOBELENS_TOPIC_BRANCHES

}  // namespace globelens
