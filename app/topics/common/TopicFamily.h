#pragma once

// Everything a topic's own header needs to state its members, and what code written against
// a topic's members uses with them.
#include "app/core/BranchIds.h"
#include "app/input/OnButtonPressed.h"
#include "app/shell/AudioManager.h"
#include "app/shell/GameManager.h"
#include "app/shell/Scene_Manager.h"
#include "app/shell/UI_Manager.h"
#include "common/ContentTopicManager.h"
#include "common/NormalVector.h"
#include "common/TopicControl.h"
#include "common/TopicImageCheck.h"
#include "common/TopicObj.h"
#include "common/TopicScene.h"
#include "common/TopicUIPanel.h"
#include "engine/Node.h"
#include "engine/Preferences.h"
