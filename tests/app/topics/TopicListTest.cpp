#include <gtest/gtest.h>

#include <string>
#include <vector>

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
#include "app/core/ManagerId.h"
#include "app/core/SceneNames.h"
#include "app/core/TopicList.h"
#include "common/TopicComponentTypes.h"
#include "engine/scenedata/ComponentFactory.h"

using namespace globelens;

namespace {

// What the code names by hand for one topic: its enumerators and its classes.
struct Named {
    std::string code;
    std::uint32_t manager;
    std::uint32_t scene;
    std::uint32_t plane;
    std::uint32_t chooseBranch;  // Choose<CODE> of its branch enumeration
    std::string managerClass;
    std::string managerCode;
    std::string imageCheck;
    std::string control;  // "" for a topic with a panel of its own
    std::string panel;
};

template <typename M, typename B, typename Check>
Named named(ManagerId id, B choose, BranchID_SenceManager_Sence scene,
            BranchID_UIManager_UIPlane plane) {
    EXPECT_EQ(managerIdByName(shortTypeName<M>()), id);
    return {std::string(M::Code),
            key(id),
            key(scene),
            key(plane),
            key(choose),
            shortTypeName<M>(),
            std::string(M::Code),
            shortTypeName<Check>(),
            "",
            ""};
}

template <typename M, typename B, typename Control, typename Panel, typename Check>
Named member(ManagerId id, B choose, BranchID_SenceManager_Sence scene,
             BranchID_UIManager_UIPlane plane) {
    Named n = named<M, B, Check>(id, choose, scene, plane);
    n.control = shortTypeName<Control>();
    n.panel = shortTypeName<Panel>();
    return n;
}

using S = BranchID_SenceManager_Sence;
using P = BranchID_UIManager_UIPlane;

std::vector<Named> namedByHand() {
    return {
        member<KLManager, BranchID_KLManager, KLContronl, KLUIPanel, KLImageCheck>(
            ManagerId::KLManager, BranchID_KLManager::ChooseKL, S::KL, P::KL),
        member<DWManager, BranchID_DWManager, DWContronl, DWUIPanel, DWImageCheck>(
            ManagerId::DWManager, BranchID_DWManager::ChooseDW, S::DW, P::DW),
        member<KCManager, BranchID_KCManager, KCContronl, KCUIPanel, KCImageCheck>(
            ManagerId::KCManager, BranchID_KCManager::ChooseKC, S::KC, P::KC),
        member<JZManager, BranchID_JZManager, JZControl, JZUIPanel, JZImageCheck>(
            ManagerId::JZManager, BranchID_JZManager::ChooseJZ, S::JZ, P::JZ),
        member<JTManager, BranchID_JTManager, JTControl, JTUIPanel, JTImageCheck>(
            ManagerId::JTManager, BranchID_JTManager::ChooseJT, S::JT, P::JT),
        member<SCManager, BranchID_SCManager, SCControl, SCUIPanel, SCImageCheck>(
            ManagerId::SCManager, BranchID_SCManager::ChooseSC, S::SC, P::SC),
        member<JQManager, BranchID_JQManager, JQControl, JQUIPanel, JQImageCheck>(
            ManagerId::JQManager, BranchID_JQManager::ChooseJQ, S::JQ, P::JQ),
        member<XZManager, BranchID_XZManager, XZControl, XZUIPanel, XZImageCheck>(
            ManagerId::XZManager, BranchID_XZManager::ChooseXZ, S::XZ, P::XZ),
        member<DLManager, BranchID_DLManager, DLControl, DLUIPanel, DLImageCheck>(
            ManagerId::DLManager, BranchID_DLManager::ChooseDL, S::DL, P::DL),
        member<SJManager, BranchID_SJManager, SJControl, SJUIPanel, SJImageCheck>(
            ManagerId::SJManager, BranchID_SJManager::ChooseSJ, S::SJ, P::SJ),
        member<YZManager, BranchID_YZManager, YZControl, YZUIPanel, YZImageCheck>(
            ManagerId::YZManager, BranchID_YZManager::ChooseYZ, S::YZ, P::YZ),
        member<VRManager, BranchID_VRManager, VRControl, VRUIPanel, VRImageCheck>(
            ManagerId::VRManager, BranchID_VRManager::ChooseVR, S::VR, P::VR),
        named<BKManager, BranchID_BKManager, BKImageCheck>(
            ManagerId::BKManager, BranchID_BKManager::ChooseBK, S::BK, P::BK),
        named<TQManager, BranchID_TQManager, TQImageCheck>(
            ManagerId::TQManager, BranchID_TQManager::ChooseTQ, S::TQ, P::TQ),
    };
}

// The enumerations and classes that must exist by name agree with the list of topics; a topic
// the list adds beyond them is known by its manager class and scene name all the same.
TEST(TopicList, AgreesWithTheNamedEnumeratorsAndClasses) {
    const auto byHand = namedByHand();
    for (const ListedTopic& t : topicList()) {
        SCOPED_TRACE(t.code);
        EXPECT_EQ(managerIdByName(t.managerClass()), static_cast<ManagerId>(t.manager));
        EXPECT_EQ(key(parseSceneName(t.code)), key(t.scene));
        EXPECT_EQ(toString(parsePlaneName(t.code)), t.code);
    }
    for (std::size_t i = 0; i < byHand.size(); ++i) {
        const Named& n = byHand[i];
        SCOPED_TRACE(n.code);
        const ListedTopic* t = findTopic(n.code);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->manager, n.manager);
        EXPECT_EQ(t->managerClass(), n.managerClass);
        EXPECT_EQ(n.managerCode, n.code);
        EXPECT_EQ(key(t->scene), n.scene);
        EXPECT_EQ(key(t->scene), n.plane);
        EXPECT_EQ(n.chooseBranch, 4u);
        EXPECT_EQ(n.imageCheck, n.code + "ImageCheck");
        EXPECT_EQ(t->family, !n.control.empty());
        if (t->family) {
            EXPECT_EQ(t->control, n.control);
            EXPECT_EQ(n.panel, n.code + "UIPanel");
        }
        EXPECT_EQ(toString(parseSceneName(n.code)), n.code);
        EXPECT_EQ(findTopicByScene(t->scene), t);
    }
}

TEST(TopicList, EveryTopicsComponentsAreRegisteredUnderItsNames) {
    engine::scenedata::ComponentFactory factory;
    registerTopicComponents(factory);
    for (const ListedTopic& t : topicList()) {
        SCOPED_TRACE(t.code);
        std::vector<std::string> names = {t.code + "Base", t.code + "ImageCheck"};
        if (t.family)
            names.insert(names.end(), {t.control, t.code + "UIPanel"});
        for (const std::string& name : names)
            EXPECT_TRUE(factory.has(name)) << name;
        if (t.family) {
            EXPECT_NE(factory.find(t.control)->field("Mask"), nullptr);
            EXPECT_TRUE(factory.has(t.code + "Obj") || factory.has(t.code + "ObjCheck"));
        }
    }
    // The classes with behaviour of their own are there too.
    for (const char* own :
         {"KLAni", "SJObjCheck", "VRObj", "NormalVector", "PlayAni", "BKControl", "BKUIPanel"})
        EXPECT_TRUE(factory.has(own)) << own;
}

}  // namespace
