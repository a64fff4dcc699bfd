#include "app/shell/ShellComponentTypes.h"

#include "app/shell/AudioManager.h"
#include "app/shell/ExitManger.h"
#include "app/shell/GameControl.h"
#include "app/shell/GameManager.h"
#include "app/shell/PermissionRequester.h"
#include "app/shell/SceneControl.h"
#include "app/shell/SceneLoadPlane.h"
#include "app/shell/SceneLoader.h"
#include "app/shell/Scene_Manager.h"
#include "app/shell/UI_Language.h"
#include "app/shell/UI_LanguageTex.h"
#include "app/shell/UI_Manager.h"
#include "app/shell/UTO.h"
#include "engine/scenedata/ComponentFactory.h"

namespace globelens {

void registerShellComponents(engine::scenedata::ComponentFactory& factory) {
    factory.add<GameBase>("GameBase");
    factory.add<SceneBase>("SceneBase");
    factory.add<UI_Base>("UI_Base");
    factory.add<AudioBase>("AudioBase");
    factory.add<GameControl>("GameControl").field("tip", &GameControl::tip);
    factory.add<SceneControl>("SceneControl");
    factory.add<SceneLoadPlane>("SceneLoadPlane");
    factory.add<SceneLoader>("SceneLoader");
    factory.add<UI_Language>("UI_Language")
        .field("ChineseName", &UI_Language::ChineseName)
        .field("EnglishName", &UI_Language::EnglishName);
    factory.add<UI_LanguageTex>("UI_LanguageTex")
        .field("ChineseName", &UI_LanguageTex::ChineseName)
        .field("EnglishName", &UI_LanguageTex::EnglishName);
    factory.add<UTO>("UTO").field(
        "platform", [](UTO& bridge, const engine::scenedata::FieldValue& v) {
            bridge.platform = v.asEnum<platformType>({{"None", platformType::None},
                                                      {"Android", platformType::Android},
                                                      {"Ios", platformType::Ios}});
        });
    factory.add<ExitManger>("ExitManger");
    factory.add<PermissionRequester>("PermissionRequester");
}

}  // namespace globelens
