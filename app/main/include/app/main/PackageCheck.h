#pragma once

namespace globelens {

class AppRuntime;

// Reads every packaged table and builds every plane template before the first scene, so that
// damaged content ends the run at its start with one line (LaunchError "the assets folder ...
// is damaged: ...") instead of leaving a screen stuck or empty when it is first used.
void checkPackagedContent(AppRuntime& app);

}  // namespace globelens
