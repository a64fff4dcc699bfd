// Dispatch cost of the message bus against a plain loop of std::function and against
// boost::signals2, with heap allocations counted per dispatch.
#include <benchmark/benchmark.h>

#include <atomic>
#include <boost/signals2.hpp>
#include <cstdlib>
#include <functional>
#include <memory>
#include <new>
#include <vector>

#include "app/core/BranchIds.h"
#include "app/core/ManagerBase.h"
#include "app/core/NoticeCenter.h"

namespace {
std::atomic<long long> g_allocations{0};
}

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}  // NOLINT

namespace {

using namespace globelens;

// A bare area manager: the bus is measured without any area's own state.
class JQManager final : public Manager<JQManager> {
    friend class Manager<JQManager>;
    JQManager() = default;
};

// Each handler updates its own receiver, as the app's handlers do; a shared sink would chain
// every call through one memory location and measure that instead of the dispatch.
struct Listener : engine::Tracked {
    void Handle(Notice& n) { seen += n.EventArgs->notification->size(); }
    std::size_t seen = 0;
};

void finish(benchmark::State& state, long long allocationsBefore, int handlers,
            const std::vector<Listener>& listeners) {
    for (const auto& l : listeners)
        benchmark::DoNotOptimize(l.seen);
    const auto dispatches = static_cast<double>(state.iterations());
    state.counters["allocs_per_dispatch"] =
        static_cast<double>(g_allocations.load() - allocationsBefore) / dispatches;
    state.counters["ns_per_handler"] = benchmark::Counter(
        dispatches * handlers, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetItemsProcessed(state.iterations() * handlers);
}

void BM_SendMsg(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<Listener> listeners(static_cast<std::size_t>(n));
    auto& jq = JQManager::GetInstance();
    for (auto& l : listeners)
        jq.RegistMsg(BranchID_JQManager::ChooseJQ, NoticeDelegate::of<&Listener::Handle>(&l));
    EventArgsExample args;
    args.notification = "JQ";
    const long long before = g_allocations.load();
    for (auto _ : state)
        jq.SendMsg(BranchID_JQManager::ChooseJQ, args);
    finish(state, before, n, listeners);
    for (auto& l : listeners)
        jq.RemoveMsg(BranchID_JQManager::ChooseJQ, NoticeDelegate::of<&Listener::Handle>(&l));
}

void BM_PlainFunctionLoop(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<Listener> listeners(static_cast<std::size_t>(n));
    std::vector<std::function<void(Notice&)>> handlers;
    for (auto& l : listeners)
        handlers.emplace_back([&l](Notice& notice) { l.Handle(notice); });
    EventArgsExample args;
    args.notification = "JQ";
    const long long before = g_allocations.load();
    for (auto _ : state) {
        Notice notice(&args);
        for (auto& h : handlers)
            h(notice);
        benchmark::ClobberMemory();
    }
    finish(state, before, n, listeners);
}

void BM_Signals2(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<Listener> listeners(static_cast<std::size_t>(n));
    boost::signals2::signal<void(Notice&)> signal;
    for (auto& l : listeners)
        signal.connect([&l](Notice& notice) { l.Handle(notice); });
    EventArgsExample args;
    args.notification = "JQ";
    const long long before = g_allocations.load();
    for (auto _ : state) {
        Notice notice(&args);
        signal(notice);
    }
    finish(state, before, n, listeners);
}

}  // namespace

BENCHMARK(BM_SendMsg)->Arg(1)->Arg(8)->Arg(64);
BENCHMARK(BM_PlainFunctionLoop)->Arg(1)->Arg(8)->Arg(64);
BENCHMARK(BM_Signals2)->Arg(1)->Arg(8)->Arg(64);

BENCHMARK_MAIN();
