#include "common/TopicComponentTypes.h"

#include "BK/BK.h"
#include "DL/DL.h"
#include "DW/DW.h"
#include "JQ/JQ.h"
#include "JT/JT.h"
#include "JZ/JZ.h"
#include "KC/KC.h"
#include "KL/KL.h"
#include "SC/SC.h"
#include "SJ/SJ.h"
#include "TQ/TQ.h"
#include "VR/VR.h"
#include "XZ/XZ.h"
#include "YZ/YZ.h"
#include "common/NormalVector.h"
#include "common/PlayAni.h"
#include "engine/scenedata/ComponentFactory.h"

namespace globelens {

namespace {

using engine::Component;
using engine::Node;
using engine::scenedata::ComponentFactory;

// Each registration is made for the family's base class, so that its fields are set up once;
// only the creator knows the member's own class.
template <typename T, typename Base = Component>
Base& make(Node& node) {
    return node.addComponent<T>();
}

template <typename T>
void add(ComponentFactory& factory) {
    factory.add<Component>(shortTypeName<T>(), &make<T>);
}

// The members every ordinary topic has, under their own class names.
template <typename Base, typename Control, typename Obj, typename Panel, typename Check>
void addOrdinary(ComponentFactory& factory, const char* baseName) {
    factory.add<Component>(baseName, &make<Base>);
    factory.add<TopicControl>(shortTypeName<Control>(), &make<Control, TopicControl>)
        .field("Mask", &TopicControl::Mask)
        .field("Earth", &TopicControl::Earth);
    if constexpr (!std::is_same_v<Obj, void>)
        add<Obj>(factory);
    add<Panel>(factory);
    add<Check>(factory);
}

template <typename Lists>
auto& clipFields(Lists& registration) {
    return registration.field("IdleAniList", &ClipLists::IdleAniList)
        .field("CallAniList", &ClipLists::CallAniList);
}

}  // namespace

void registerTopicComponents(ComponentFactory& factory) {
    addOrdinary<KLBase, KLContronl, KLObj, KLUIPanel, KLImageCheck>(factory, "KLBase");
    addOrdinary<DWBase, DWContronl, DWObj, DWUIPanel, DWImageCheck>(factory, "DWBase");
    addOrdinary<KCBase, KCContronl, KCObj, KCUIPanel, KCImageCheck>(factory, "KCBase");
    addOrdinary<JZBase, JZControl, JZObj, JZUIPanel, JZImageCheck>(factory, "JZBase");
    addOrdinary<JTBase, JTControl, JTObj, JTUIPanel, JTImageCheck>(factory, "JTBase");
    addOrdinary<SCBase, SCControl, SCObj, SCUIPanel, SCImageCheck>(factory, "SCBase");
    addOrdinary<JQBase, JQControl, JQObj, JQUIPanel, JQImageCheck>(factory, "JQBase");
    addOrdinary<XZBase, XZControl, XZObj, XZUIPanel, XZImageCheck>(factory, "XZBase");
    addOrdinary<DLBase, DLControl, DLObj, DLUIPanel, DLImageCheck>(factory, "DLBase");
    addOrdinary<SJBase, SJControl, SJObj, SJUIPanel, SJImageCheck>(factory, "SJBase");
    addOrdinary<YZBase, YZControl, YZObj, YZUIPanel, YZImageCheck>(factory, "YZBase");
    addOrdinary<VRBase, VRControl, void, VRUIPanel, VRImageCheck>(factory, "VRBase");
    add<SJObjCheck>(factory);
    factory.add<VRObj>("VRObj").field("url", &VRObj::url);
    factory.add<Component>("BKBase", &make<BKBase>);
    add<BKImageCheck>(factory);
    factory.add<Component>("TQBase", &make<TQBase>);
    add<TQImageCheck>(factory);

    factory.add<NormalVector>("NormalVector").field("OldAngle", &NormalVector::OldAngle);
    auto playAni = factory.add<PlayAni>("PlayAni");
    clipFields(playAni);
    auto klAni = factory.add<KLAni>("KLAni");
    clipFields(klAni);
}

}  // namespace globelens
