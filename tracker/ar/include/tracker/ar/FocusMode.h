#pragma once

namespace tracker {

enum class FocusMode { Normal, ContinuousAuto, TriggerAuto, Infinity, Macro };

const char* toString(FocusMode mode);

}  // namespace tracker
