#include "VR/VR.h"
#include "engine/Engine.h"
#include "engine/LinkOpener.h"

namespace globelens {

void VRObj::Press() {
    engine().service<engine::LinkOpener>().open(url);
}

}  // namespace globelens
