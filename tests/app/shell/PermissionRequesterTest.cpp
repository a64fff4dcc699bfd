#include <deque>
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "app/shell/PermissionRequester.h"
#include "engine/Node.h"
#include "engine/permissions/DesktopPermissions.h"
#include "engine/permissions/Permissions.h"

using namespace globelens;

namespace {

// Answers each request with the next scripted answer; with `later`, only when told to.
struct FakePermissions : engine::Permissions {
    std::deque<engine::PermissionAnswer> answers;
    std::vector<std::string> asked;
    int settingsOpened = 0;
    bool later = false;
    std::vector<Answer> pending;

    void request(const std::string& permission, Answer answer) override {
        asked.push_back(permission);
        if (later) {
            pending.push_back(std::move(answer));
            return;
        }
        answer(next());
    }
    void openAppSettings() override { ++settingsOpened; }
    engine::PermissionAnswer next() {
        auto a = answers.front();
        answers.pop_front();
        return a;
    }
};

struct Permission : ShellFixture {
    void SetUp() override {
        ShellFixture::SetUp();
        eng->createNode("Requester").addComponent<PermissionRequester>();
    }
    void tap() {
        eng->input().queueTouch(0, engine::TouchPhase::Began, {100, 100});
        eng->step();
        eng->input().queueTouch(0, engine::TouchPhase::Ended, {100, 100});
        eng->step();
    }
};

TEST_F(Permission, EachAnswerIsLoggedAndRefusalForGoodOpensTheSettings) {
    auto fake = std::make_shared<FakePermissions>();
    eng->provide<engine::Permissions>(fake);
    struct Case {
        engine::PermissionAnswer answer;
        const char* line;
        int settings;
    };
    const Case cases[] = {{engine::PermissionAnswer::Granted, "权限已开启", 0},
                          {engine::PermissionAnswer::Denied, "权限被拒绝", 0},
                          {engine::PermissionAnswer::DeniedForGood, "权限被拒绝且不再询问", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        log.sink().clear();
        fake->settingsOpened = 0;
        fake->answers.push_back(c.answer);
        tap();
        ASSERT_EQ(log.entries().size(), 1u);
        EXPECT_EQ(log.entries()[0].text, c.line);
        EXPECT_EQ(fake->settingsOpened, c.settings);
    }
    EXPECT_EQ(fake->asked, std::vector<std::string>(3, "android.permission.RECORD_AUDIO"));
}

TEST_F(Permission, OnlyAFingerGoingDownAsks) {
    auto fake = std::make_shared<FakePermissions>();
    eng->provide<engine::Permissions>(fake);
    fake->answers = {engine::PermissionAnswer::Granted};
    eng->input().queueTouch(0, engine::TouchPhase::Began, {10, 10});
    eng->step();
    for (int i = 0; i < 5; ++i)
        eng->step();  // held
    eng->input().queueTouch(0, engine::TouchPhase::Ended, {10, 10});
    eng->step();
    EXPECT_EQ(fake->asked.size(), 1u);
}

TEST_F(Permission, AnAnswerThatComesLaterIsHandledWhenItArrives) {
    auto fake = std::make_shared<FakePermissions>();
    fake->later = true;
    eng->provide<engine::Permissions>(fake);
    log.sink().clear();
    tap();
    EXPECT_TRUE(log.entries().empty());
    ASSERT_EQ(fake->pending.size(), 1u);
    fake->pending[0](engine::PermissionAnswer::DeniedForGood);
    EXPECT_TRUE(logged(engine::LogLevel::Info, "权限被拒绝且不再询问"));
    EXPECT_EQ(fake->settingsOpened, 1);
}

TEST_F(Permission, TheDesktopGrantsAtOnce) {
    eng->provide<engine::Permissions>(std::make_shared<engine::DesktopPermissions>());
    tap();
    EXPECT_TRUE(logged(engine::LogLevel::Info, "权限已开启"));
}

}  // namespace
