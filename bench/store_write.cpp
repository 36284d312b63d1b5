// One durable write to the preference store: a real SQLite file with synchronous=FULL, so the
// time includes the sync to disk (of the disk that holds the working folder). Wall time: the
// process mostly waits on the disk.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/sqlite/SqlitePreferenceStore.h"

namespace {
void BM_StoreDurableWrite(benchmark::State& state) {
    const std::filesystem::path file =
        std::filesystem::current_path() /
        ("picquiz-bench-store-" + std::to_string(getpid()) + ".sqlite");
    {
        const auto store = platform::SqlitePreferenceStore::Open(file);
        std::int32_t value = 0;
        for (auto _ : state) {
            store->SetInt("money", ++value);
        }
    }
    std::filesystem::remove(file);
}
BENCHMARK(BM_StoreDurableWrite)->UseRealTime()->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
