#pragma once

#include <string_view>
#include <vector>

namespace globelens {

// How a topic's controller answers a tapped object.
enum class ChooseStyle {
    Full,        // backdrop, object in front of the camera with its NormalVector angles
    FixedAngle,  // the same, always at (0, 90, 0)
    InPlace,     // the object stays where the data put it, at (0, 90, 0)
    TargetOnly,  // only remembers the choice
    Nothing,     // taps choose nothing
};

// How a topic's controller enters no-camera mode.
enum class NoCameraStyle {
    Full,             // reset the camera, place the globe at the viewing distance
    DropCameraCheck,  // the same, and the globe being found no longer switches to camera mode
    KeepPose,         // place the globe without resetting the camera or the globe's pose
};

struct ControlDifferences {
    ChooseStyle choose = ChooseStyle::Full;
    NoCameraStyle noCamera = NoCameraStyle::Full;
};

// What sets one topic's panel apart from the others.
struct PanelDifferences {
    // Clip numbers of the narration sequence, in playing order; empty: no narration.
    std::vector<int> narration = {1, 2, 5, 3};
    // A cry button playing clip 5.
    bool cryButton = false;
    // The show page has name, narrate and photo buttons (and so a way to the photo page).
    bool clipButtons = true;
    // Choosing an object opens the show page.
    bool showPage = true;
};

// The differences of an ordinary family member that are data, as the list of topics gives them.
struct FamilyStyle {
    ControlDifferences control;
    PanelDifferences panel;
};

// Throws std::out_of_range for a code that is not a family member of the list.
const FamilyStyle& familyStyle(std::string_view code);

}  // namespace globelens
