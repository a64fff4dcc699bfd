#pragma once

// Everything a topic's own header needs to state its members.
#include "common/ContentTopicManager.h"
#include "common/TopicControl.h"
#include "common/TopicImageCheck.h"
#include "common/TopicObj.h"
#include "common/TopicUIPanel.h"
