#pragma once

// Everything a topic's own header needs to state its members, and what code written against
// a topic's members uses with them.
#include "app/shell/Scene_Manager.h"
#include "common/ContentTopicManager.h"
#include "common/NormalVector.h"
#include "common/TopicControl.h"
#include "common/TopicImageCheck.h"
#include "common/TopicObj.h"
#include "common/TopicUIPanel.h"
