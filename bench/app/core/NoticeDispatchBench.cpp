// Dispatch cost of the message bus against a plain loop of std::function and against
// boost::signals2, with heap allocations counted per dispatch; and the cost of registering and
// removing handlers as captions come and go.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <boost/signals2.hpp>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "app/core/BranchIds.h"
#include "app/core/ManagerBase.h"
#include "app/core/NoticeCenter.h"
#include "testsupport/AllocationHook.h"

namespace {
std::atomic<long long> g_allocations{0};
void count(std::size_t) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace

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

// A plane's captions shown and hidden: each adds its handler to one key and removes it again,
// while the app's other keys (about thirty) are registered. Time and allocations are per
// registration change.
void BM_ShowAndHideCaptions(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<Listener> others(30);
    std::vector<Listener> captions(static_cast<std::size_t>(n));
    auto& jq = JQManager::GetInstance();
    for (std::size_t i = 0; i < others.size(); ++i)
        jq.RegistMsg(100 + static_cast<std::uint32_t>(i),
                     NoticeDelegate::of<&Listener::Handle>(&others[i]));
    const long long before = g_allocations.load();
    for (auto _ : state) {
        for (auto& c : captions)
            jq.RegistMsg(BranchID_JQManager::ChooseJQ, NoticeDelegate::of<&Listener::Handle>(&c));
        for (auto& c : captions)
            jq.RemoveMsg(BranchID_JQManager::ChooseJQ, NoticeDelegate::of<&Listener::Handle>(&c));
    }
    const auto changes = static_cast<double>(state.iterations()) * 2 * n;
    state.counters["allocs_per_change"] =
        static_cast<double>(g_allocations.load() - before) / changes;
    state.counters["ns_per_change"] =
        benchmark::Counter(changes, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    for (std::size_t i = 0; i < others.size(); ++i)
        jq.RemoveMsg(100 + static_cast<std::uint32_t>(i),
                     NoticeDelegate::of<&Listener::Handle>(&others[i]));
}

}  // namespace

BENCHMARK(BM_ShowAndHideCaptions)->Arg(8)->Arg(40)->Arg(200);
BENCHMARK(BM_SendMsg)->Arg(1)->Arg(8)->Arg(64);
BENCHMARK(BM_PlainFunctionLoop)->Arg(1)->Arg(8)->Arg(64);
BENCHMARK(BM_Signals2)->Arg(1)->Arg(8)->Arg(64);

namespace {

// Keeps each benchmark's time per dispatch (the median when repeated) for the comparison
// table printed after the usual rows.
class ComparingReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const bool median = run.aggregate_name == "median";
            if (run.run_type == Run::RT_Iteration || median) {
                auto [it, fresh] = ns_.try_emplace(run.run_name.str(), 0.0);
                if (fresh || median || !hasMedian_.count(it->first))
                    it->second = run.GetAdjustedRealTime();
                if (auto c = run.counters.find("allocs_per_dispatch"); c != run.counters.end())
                    allocs_[it->first] = std::max(allocs_[it->first], c->second.value);
                if (median)
                    hasMedian_.insert(it->first);
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void printComparison() const {
        std::printf(
            "\nhandlers | SendMsg ns | plain loop ns | signals2 ns | per handler vs plain "
            "| faster than signals2 | allocations per send\n");
        for (const char* n : {"1", "8", "64"}) {
            const double send = at("BM_SendMsg/", n);
            const double plain = at("BM_PlainFunctionLoop/", n);
            const double signals = at("BM_Signals2/", n);
            if (send <= 0 || plain <= 0 || signals <= 0)
                continue;
            std::printf("%8s | %10.1f | %13.1f | %11.1f | %19.2fx | %19.1fx | %g\n", n, send, plain,
                        signals, send / plain, signals / send,
                        allocs_.count(std::string("BM_SendMsg/") + n)
                            ? allocs_.at(std::string("BM_SendMsg/") + n)
                            : 0.0);
        }
    }

  private:
    double at(const std::string& base, const char* n) const {
        auto it = ns_.find(base + n);
        return it == ns_.end() ? 0.0 : it->second;
    }
    std::map<std::string, double> ns_;
    std::set<std::string> hasMedian_;
    std::map<std::string, double> allocs_;  // the most seen in any repetition
};

}  // namespace

int main(int argc, char** argv) {
    testsupport::allocationHook = &count;
    // Repeated and interleaved by default: on a shared machine, noise then spreads over all
    // three contenders instead of falling on one. Flags given on the command line win.
    std::vector<char*> args(argv, argv + argc);
    char repetitions[] = "--benchmark_repetitions=12";
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    char aggregates[] = "--benchmark_report_aggregates_only=true";
    char minTime[] = "--benchmark_min_time=0.1";
    args.insert(args.begin() + 1, {repetitions, interleave, aggregates, minTime});
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 1;
    ComparingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printComparison();
    benchmark::Shutdown();
    return 0;
}
