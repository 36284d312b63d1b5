// Reading a 5 MB properties file: the throughput of the locale reader (bytes per second).
#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>

#include "localization/PropertiesUtils.h"

namespace {
constexpr std::size_t kTargetBytes = 5 * 1024 * 1024;

// A locale-like file: comments, English and Cyrillic texts, escapes and continuation lines.
std::string MakeProperties() {
    std::string text;
    text.reserve(kTargetBytes + 256);
    for (std::size_t i = 0; text.size() < kTargetBytes; ++i) {
        const std::string n = std::to_string(i);
        switch (i % 4) {
            case 0:
                text += "# Section " + n + "\n";
                text += "Dialog_title_" + n + "=Watch a video to open the word\n";
                break;
            case 1:
                text += "Hint_description_" + n +
                        " = \xD0\x9E\xD1\x82\xD0\xBA\xD1\x80\xD1\x8B\xD1\x82\xD1\x8C "
                        "\xD1\x81\xD0\xBB\xD1\x83\xD1\x87\xD0\xB0\xD0\xB9\xD0\xBD\xD1\x83\xD1\x8E "
                        "\xD0\xB1\xD1\x83\xD0\xBA\xD0\xB2\xD1\x83\r\n";
                break;
            case 2:
                text += "Toast_" + n + ":Line one\\nline two\\tand \\u00e9\\u0041 {0}\n";
                break;
            default:
                text += "Share_" + n + "=I am playing, \\\n    join me at {1}\n";
                break;
        }
    }
    return text;
}

void BM_PropertiesLoad(benchmark::State& state) {
    const std::string file = MakeProperties();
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
BENCHMARK(BM_PropertiesLoad)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
