// Reading a properties file of 1 MB and of 10 MB: the throughput of the locale reader (bytes per
// second), table built and freed as a locale switch does.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>

#include "localization/PropertiesUtils.h"
#include "support/PropertiesFile.h"

namespace {
void BM_TextTableLoad(benchmark::State& state) {
    const std::string file =
        bench::MakePropertiesFile(static_cast<std::size_t>(state.range(0)) << 20);
    std::size_t entries = 0;
    for (auto _ : state) {
        TextTable table;
        PropertiesUtils::Load(table, file);
        entries = table.size();
        benchmark::DoNotOptimize(table);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(file.size()));
    state.counters["entries"] = static_cast<double>(entries);
}
BENCHMARK(BM_TextTableLoad)->ArgName("MB")->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
