// Registration changes that run out of memory part-way must leave the bus as it was.
#include <gtest/gtest.h>

#include <atomic>
#include <new>
#include <string>
#include <vector>

#include "Fresh.h"
#include "app/core/NoticeCenter.h"
#include "testsupport/AllocationHook.h"

namespace {
// Armed by a test: the allocation after this many more fails. Negative: never.
std::atomic<long> g_allocationsLeft{-1};
void failWhenDue(std::size_t) {
    if (g_allocationsLeft.load() >= 0 && g_allocationsLeft.fetch_sub(1) == 0)
        throw std::bad_alloc();
}
}  // namespace

using namespace globelens;

namespace {

struct Receiver : engine::Tracked {
    explicit Receiver(std::vector<std::string>& trace, std::string name)
        : trace(trace), name(std::move(name)) {}
    std::vector<std::string>& trace;
    std::string name;
    void Handle(Notice&) { trace.push_back(name); }
    NoticeDelegate h() { return NoticeDelegate::of<&Receiver::Handle>(this); }
};

struct NoticeCenterOutOfMemory : Fresh {
    std::vector<std::string> trace;
    EventArgsExample args;
    NoticeCenter& nc() { return NoticeCenter::GetInstance(); }
    std::vector<std::string> sent(std::uint32_t m, std::uint32_t b) {
        trace.clear();
        nc().PostDispatchEvent(m, b, args);
        return trace;
    }
    // Runs `change` with the n-th allocation failing, for every n until it succeeds, and
    // checks after each failure that sends still see the state before the change.
    template <typename Change, typename Check>
    void failEachAllocation(Change change, Check unchanged) {
        testsupport::allocationHook = &failWhenDue;
        for (long n = 0;; ++n) {
            g_allocationsLeft = n;
            bool failed = false;
            try {
                change();
            } catch (const std::bad_alloc&) {
                failed = true;
            }
            g_allocationsLeft = -1;
            if (!failed) {
                testsupport::allocationHook = nullptr;
                EXPECT_GT(n, 0) << "the change allocated nothing, so no failure was tried";
                return;
            }
            unchanged();
        }
    }
};

TEST_F(NoticeCenterOutOfMemory, FailedRegistrationsLeaveTheBusAsItWas) {
    Receiver a(trace, "a");
    Receiver b(trace, "b");
    // Four make a key's first list full.
    for (int i = 0; i < 4; ++i)
        nc().AddEventListenter(1200, 4, a.h());
    const std::vector<std::string> four(4, "a");
    const auto before = [&] {
        EXPECT_EQ(sent(1200, 4), four);
        EXPECT_FALSE(nc().HasEventListener(1200, 5));
        EXPECT_FALSE(nc().HasEventListener(1300, 1));
        EXPECT_FALSE(nc().hasManagerTable(1300));
    };
    // A handler added to a present key with a full list, a new key of a present manager, a
    // new manager.
    failEachAllocation([&] { nc().AddEventListenter(1200, 4, b.h()); }, before);
    EXPECT_EQ(sent(1200, 4), (std::vector<std::string>{"a", "a", "a", "a", "b"}));
    // Taking a handler out of a longer list and adding one where there is room allocate
    // nothing.
    testsupport::allocationHook = &failWhenDue;
    g_allocationsLeft = 0;
    EXPECT_NO_THROW(nc().RemoveEventListenter(1200, 4, b.h()));
    EXPECT_NO_THROW(nc().AddEventListenter(1200, 4, b.h()));
    EXPECT_NO_THROW(nc().RemoveEventListenter(1200, 4, b.h()));
    g_allocationsLeft = -1;
    testsupport::allocationHook = nullptr;
    EXPECT_EQ(sent(1200, 4), four);
    failEachAllocation([&] { nc().AddEventListenter(1200, 5, b.h()); }, before);
    EXPECT_EQ(sent(1200, 5), std::vector<std::string>{"b"});
    nc().RemoveEventListenter(1200, 5, b.h());
    failEachAllocation([&] { nc().AddEventListenter(1300, 1, b.h()); }, before);
    EXPECT_EQ(sent(1300, 1), std::vector<std::string>{"b"});

    // Removing, and closing.
    failEachAllocation([&] { nc().RemoveEventListenter(1300, 1, b.h()); },
                       [&] { EXPECT_EQ(sent(1300, 1), std::vector<std::string>{"b"}); });
    EXPECT_FALSE(nc().hasManagerTable(1300));
    failEachAllocation([&] { nc().Close(1204); }, before);
    EXPECT_TRUE(sent(1200, 4).empty());
    failEachAllocation([&] { nc().Open(1204); }, [&] { EXPECT_TRUE(sent(1200, 4).empty()); });
    EXPECT_EQ(sent(1200, 4), four);
}

}  // namespace
