#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Fresh.h"
#include "app/core/NoticeCenter.h"
#include "engine/Log.h"

using namespace globelens;

namespace {

// A receiver whose handlers write their name into a shared trace.
struct Probe : engine::Tracked {
    Probe(std::vector<std::string>& trace, std::string name) : trace(trace), name(name) {}
    std::vector<std::string>& trace;
    std::string name;
    std::function<void()> extra;
    void Handle(Notice& n) {
        trace.push_back(name + ":" + n.EventArgs->notification.value_or("<none>"));
        if (extra)
            extra();
    }
    void Other(Notice&) { trace.push_back(name + ".other"); }
    NoticeDelegate h() { return NoticeDelegate::of<&Probe::Handle>(this); }
};

struct NoticeCenterTest : Fresh {
    std::vector<std::string> trace;
    EventArgsExample args;
    NoticeCenter& nc() { return NoticeCenter::GetInstance(); }
    void send(std::uint32_t m = 1200, std::uint32_t b = 4) { nc().PostDispatchEvent(m, b, args); }
};

TEST_F(NoticeCenterTest, MissingKeyWarnsOnlyInThePayloadForm) {
    engine::ScopedLogCapture log;
    send(1200, 4);
    Notice envelope(&args);
    nc().PostDispatchEvent(1200, 4, envelope);
    nc().PostDispatchEvent(1200, 4, nullptr, args);
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(log.entries()[0].level, engine::LogLevel::Warning);
    EXPECT_EQ(log.entries()[0].text, "1200 4事件不存在");
}

TEST_F(NoticeCenterTest, DuplicatesAndRemovalOfTheLastEqualHandler) {
    Probe a(trace, "a");
    Probe b(trace, "b");
    nc().AddEventListenter(1200, 4, a.h());
    nc().AddEventListenter(1200, 4, a.h());
    send();
    EXPECT_EQ(trace.size(), 2u);
    nc().RemoveEventListenter(1200, 4, a.h());
    trace.clear();
    send();
    EXPECT_EQ(trace.size(), 1u);
    nc().RemoveEventListenter(1200, 4, a.h());
    EXPECT_FALSE(nc().HasEventListener(1200, 4));
    EXPECT_FALSE(nc().hasManagerTable(1200));
    // Same receiver, other operation: not equal, so not removed.
    nc().AddEventListenter(1200, 4, a.h());
    nc().RemoveEventListenter(1200, 4, NoticeDelegate::of<&Probe::Other>(&a));
    nc().RemoveEventListenter(1200, 4, b.h());
    nc().RemoveEventListenter(999, 1, a.h());
    EXPECT_EQ(nc().handlerCount(1200, 4), 1u);
}

TEST_F(NoticeCenterTest, RegistrationOrderAfterRemovalAndReadding) {
    Probe a(trace, "a");
    Probe b(trace, "b");
    nc().AddEventListenter(1200, 4, a.h());
    nc().AddEventListenter(1200, 4, b.h());
    nc().RemoveEventListenter(1200, 4, a.h());
    args.notification = "x";
    send();
    nc().AddEventListenter(1200, 4, a.h());
    send();
    EXPECT_EQ(trace, (std::vector<std::string>{"b:x", "b:x", "a:x"}));
}

TEST_F(NoticeCenterTest, ChangesDuringDispatchApplyFromTheNextDispatch) {
    Probe self(trace, "self");
    Probe late(trace, "late");
    self.extra = [&] {
        nc().RemoveEventListenter(1200, 4, self.h());
        nc().AddEventListenter(1200, 4, late.h());
    };
    Probe after(trace, "after");
    nc().AddEventListenter(1200, 4, self.h());
    nc().AddEventListenter(1200, 4, after.h());
    send();
    EXPECT_EQ(trace, (std::vector<std::string>{"self:<none>", "after:<none>"}));
    trace.clear();
    self.extra = nullptr;
    send();
    EXPECT_EQ(trace, (std::vector<std::string>{"after:<none>", "late:<none>"}));
}

TEST_F(NoticeCenterTest, ClosedKeysAreSilentUntilOpened) {
    engine::ScopedLogCapture log;
    Probe a(trace, "a");
    nc().AddEventListenter(1200, 4, a.h());
    nc().Close(1204);
    nc().Close(1204);
    send();
    EXPECT_TRUE(trace.empty());
    EXPECT_TRUE(log.entries().empty());
    nc().Open(1204);
    send();
    EXPECT_EQ(trace.size(), 1u);  // closing is not counted
    // A closed key without handlers still warns in the payload form.
    nc().Close(1205);
    send(1200, 5);
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "1200 5事件不存在"));
}

TEST_F(NoticeCenterTest, ClosingSilencesBothManagersThatShareAnId) {
    Probe a(trace, "a");
    nc().AddEventListenter(1800, 3, a.h());
    nc().Close(1803);
    send(1800, 3);
    EXPECT_TRUE(trace.empty());
}

TEST_F(NoticeCenterTest, FailingHandlerEndsTheDispatchAndReachesTheSender) {
    Probe first(trace, "first");
    Probe bad(trace, "bad");
    Probe third(trace, "third");
    bad.extra = [] { throw std::runtime_error("handler failed"); };
    for (Probe* p : {&first, &bad, &third})
        nc().AddEventListenter(1200, 4, p->h());
    EXPECT_THROW(send(), std::runtime_error);
    EXPECT_EQ(trace, (std::vector<std::string>{"first:<none>", "bad:<none>"}));
    EXPECT_EQ(nc().handlerCount(1200, 4), 3u);
}

TEST_F(NoticeCenterTest, HandlerOfAGoneReceiverDoesNothing) {
    auto gone = std::make_unique<Probe>(trace, "gone");
    Probe stays(trace, "stays");
    nc().AddEventListenter(1200, 4, gone->h());
    nc().AddEventListenter(1200, 4, stays.h());
    gone.reset();
    send();
    EXPECT_EQ(trace, (std::vector<std::string>{"stays:<none>"}));
}

TEST_F(NoticeCenterTest, HandlersSeeTheSendersPayloadNotACopy) {
    EventArgsExample* seen = nullptr;
    Probe owner(trace, "o");
    static const char op = 0;
    nc().AddEventListenter(
        1, 1, NoticeDelegate::fromCallable(owner, &op, [&](Notice& n) { seen = n.EventArgs; }));
    send(1, 1);
    EXPECT_EQ(seen, &args);
}

}  // namespace
