#include <gtest/gtest.h>

#include "app/core/BranchIds.h"
#include "app/core/EventArgs.h"
#include "app/core/ManagerId.h"
#include "app/core/SceneNames.h"

using namespace globelens;

TEST(Identifiers, KeysAndClosingKeys) {
    EXPECT_EQ(key(ManagerId::JQManager), 1200u);
    EXPECT_EQ(key(BranchID_JQManager::ChooseJQ), 4u);
    EXPECT_EQ(key(ManagerId::JQManager) + key(BranchID_JQManager::ChooseJQ), 1204u);
    EXPECT_EQ(key(BranchID_KLManager::ChooseKLExit), 5u);
    // The quiz and the weather topic share every key.
    EXPECT_EQ(key(ManagerId::BKManager), key(ManagerId::TQManager));
    EXPECT_EQ(managerIdByName("TQManager"), ManagerId::TQManager);
    EXPECT_EQ(key(*managerIdByName("TQManager")), 1800u);
    EXPECT_FALSE(managerIdByName("jqmanager").has_value());
}

TEST(Identifiers, SceneAndPlaneNamesParseExactly) {
    EXPECT_EQ(parseSceneName("JQ"), BranchID_SenceManager_Sence::JQ);
    EXPECT_EQ(key(parseSceneName("JQ")), 19u);
    EXPECT_EQ(parseSceneName("19"), BranchID_SenceManager_Sence::JQ);
    EXPECT_EQ(toString(parseSceneName("19")), "JQ");
    EXPECT_EQ(toString(parsePlaneName("Main")), "Main");
    EXPECT_EQ(toString(parsePlaneName("TQ")), "TQ");
    // A number without an enumerator still parses, and prints as itself.
    EXPECT_EQ(toString(parseSceneName("99")), "99");
    for (const char* bad : {"jq", "", "Example", "main", " JQ", "19x", "1e1", "+"}) {
        EXPECT_THROW(parseSceneName(bad), std::invalid_argument) << bad;
        EXPECT_THROW(parsePlaneName(bad), std::invalid_argument) << bad;
    }
}

TEST(Identifiers, UnsetPayloadTextEqualsNoLiteral) {
    EventArgsExample args;
    EXPECT_NE(args.notification, "0");
    EXPECT_NE(args.notification, "1");
    EXPECT_NE(args.notification, "");
    args.notification = "";
    EXPECT_EQ(args.notification, "");
    EventArgsEarth earth;
    EXPECT_FALSE(earth.Earth);
    EXPECT_FALSE(earth.notification.has_value());
}
