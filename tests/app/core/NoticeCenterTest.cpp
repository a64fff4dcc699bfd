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

TEST_F(NoticeCenterTest, ReceiverEndedByAnEarlierHandlerOfTheSameRunIsSkipped) {
    Probe first(trace, "first");
    auto second = std::make_unique<Probe>(trace, "second");
    Probe third(trace, "third");
    first.extra = [&] { second.reset(); };
    nc().AddEventListenter(1200, 4, first.h());
    nc().AddEventListenter(1200, 4, second->h());
    nc().AddEventListenter(1200, 4, NoticeDelegate::of<&Probe::Other>(&third));
    nc().AddEventListenter(1200, 4, third.h());
    send();
    EXPECT_EQ(trace, (std::vector<std::string>{"first:<none>", "third.other", "third:<none>"}));
}

// Many keys, including the extremes of both ids, so the send index grows and probes collide.
TEST_F(NoticeCenterTest, EveryKeyReachesOnlyItsOwnHandlersAsKeysComeAndGo) {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> keys = {
        {0xFFFFFFFFu, 0xFFFFFFFFu}, {0xFFFFFFFFu, 0}, {0, 0xFFFFFFFFu}};
    for (std::uint32_t m = 0; m <= 1800; m += 100)
        for (std::uint32_t b = 0; b < 12; ++b)
            keys.emplace_back(m, b);
    std::vector<std::unique_ptr<Probe>> probes;
    for (const auto& [m, b] : keys) {
        probes.push_back(
            std::make_unique<Probe>(trace, std::to_string(m) + "/" + std::to_string(b)));
        nc().AddEventListenter(m, b, probes.back()->h());
    }
    auto check = [&](std::size_t from, std::size_t step) {
        for (std::size_t i = from; i < keys.size(); i += step) {
            trace.clear();
            send(keys[i].first, keys[i].second);
            ASSERT_EQ(trace, std::vector<std::string>{probes[i]->name + ":<none>"}) << i;
        }
    };
    check(0, 1);
    for (std::size_t i = 0; i < keys.size(); i += 2)
        nc().RemoveEventListenter(keys[i].first, keys[i].second, probes[i]->h());
    check(1, 2);
    engine::ScopedLogCapture log;
    trace.clear();
    for (std::size_t i = 0; i < keys.size(); i += 2)
        send(keys[i].first, keys[i].second);
    EXPECT_TRUE(trace.empty());
    EXPECT_EQ(log.entries().size(), (keys.size() + 1) / 2);
}

TEST_F(NoticeCenterTest, KeyRegisteredWhileClosedStaysSilentUntilOpened) {
    Probe a(trace, "a");
    nc().Close(1204);
    nc().AddEventListenter(1200, 4, a.h());
    nc().AddEventListenter(1100, 104, a.h());  // the same closing key
    send();
    send(1100, 104);
    EXPECT_TRUE(trace.empty());
    nc().Open(1204);
    send();
    send(1100, 104);
    EXPECT_EQ(trace.size(), 2u);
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

// A connection registers like AddEventListenter and removes that handler when it goes; one that
// outlives its notice center leaves the next one alone.
TEST_F(NoticeCenterTest, ConnectionsRemoveTheirHandlerWhenTheyGo) {
    Probe a(trace, "A"), b(trace, "B");
    {
        engine::Subscription first = nc().Connect(1200, 4, a.h());
        nc().AddEventListenter(1200, 4, b.h());
        engine::Subscription again = nc().Connect(1200, 4, a.h());
        send();
        EXPECT_EQ(trace, (std::vector<std::string>{"A:<none>", "B:<none>", "A:<none>"}));
        again.reset();
        EXPECT_EQ(nc().handlerCount(1200, 4), 2u);
    }
    EXPECT_EQ(nc().handlerCount(1200, 4), 1u);  // only B, registered by hand

    engine::Subscription stale = nc().Connect(1300, 4, a.h());
    NoticeCenter::resetForTests();
    nc().AddEventListenter(1300, 4, a.h());
    stale.reset();
    EXPECT_EQ(nc().handlerCount(1300, 4), 1u);
}

}  // namespace
