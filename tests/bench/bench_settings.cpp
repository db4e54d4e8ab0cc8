// Settings store costs: a read, a write (the writer thread saves behind it), and a flush
// (one durable replace of the file: write, two fsyncs, rename).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/services/UserDefault.h"

namespace {

// A store on a fresh temp folder holding `keys` settings, removed when done.
class TempStore {
public:
    explicit TempStore(int keys) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "salon-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data())) dir_ = pattern;
        eng::UserDefault::reopen(dir_ + "/settings.json");
        store = eng::UserDefault::getInstance();
        for (int i = 0; i < keys; ++i) store->setIntegerForKey("key" + std::to_string(i), i);
        store->flush();
    }
    ~TempStore() {
        eng::UserDefault::reset();
        std::filesystem::remove_all(dir_);
    }
    eng::UserDefault* store;

private:
    std::string dir_;
};

void BM_Get(benchmark::State& state) {
    TempStore t(static_cast<int>(state.range(0)));
    const std::string key = "key" + std::to_string(state.range(0) / 2);
    for (auto _ : state) benchmark::DoNotOptimize(t.store->getIntegerForKey(key));
}
BENCHMARK(BM_Get)->Arg(10)->Arg(1000);

void BM_SetGet(benchmark::State& state) {
    TempStore t(static_cast<int>(state.range(0)));
    int i = 0;
    for (auto _ : state) {
        t.store->setIntegerForKey("score", ++i);
        benchmark::DoNotOptimize(t.store->getIntegerForKey("score"));
    }
    t.store->flush();
    state.counters["saves"] = static_cast<double>(t.store->getSaveCount());
}
BENCHMARK(BM_SetGet)->Arg(10)->Arg(1000);

void BM_SetFlush(benchmark::State& state) {
    TempStore t(static_cast<int>(state.range(0)));
    int i = 0;
    for (auto _ : state) {
        t.store->setIntegerForKey("score", ++i);
        t.store->flush();
    }
}
BENCHMARK(BM_SetFlush)->Arg(10)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
