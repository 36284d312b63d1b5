// properties_timing FILE WARMUPS RUNS: loads FILE (read into memory once) into a fresh table
// WARMUPS times untimed, then RUNS times timed, and prints the median and fastest load with a
// digest of the table. PropertiesTiming.java prints the same line for java.util.Properties, so
// equal digests show that both read the file alike.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "localization/PropertiesUtils.h"

namespace {
// FNV-1a over key, 0xFF, text; summed over the entries so that their order does not count.
std::uint64_t Digest(const TextTable& table) {
    std::uint64_t sum = 0;
    for (const auto& [key, text] : table) {
        std::uint64_t h = 0xcbf29ce484222325ull;
        auto mix = [&h](unsigned char b) {
            h ^= b;
            h *= 0x100000001b3ull;
        };
        for (const char c : key) {
            mix(static_cast<unsigned char>(c));
        }
        mix(0xFF);
        for (const char c : text) {
            mix(static_cast<unsigned char>(c));
        }
        sum += h;
    }
    return sum;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: properties_timing FILE WARMUPS RUNS\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "properties_timing: cannot read %s\n", argv[1]);
        return 1;
    }
    std::ostringstream content;
    content << in.rdbuf();
    const std::string bytes = content.str();
    const int warmups = std::atoi(argv[2]);
    const int runs = std::max(1, std::atoi(argv[3]));

    std::vector<double> millis;
    std::size_t entries = 0;
    std::uint64_t digest = 0;
    for (int i = 0; i < warmups + runs; ++i) {
        // The table is freed inside the timed span: the reader's cost includes giving its
        // memory back, as Java's includes the collection of earlier tables.
        const auto start = std::chrono::steady_clock::now();
        {
            TextTable table;
            PropertiesUtils::Load(table, bytes);
            if (i == 0) {
                entries = table.size();
                digest = Digest(table);
            }
        }
        const auto stop = std::chrono::steady_clock::now();
        if (i >= warmups) {
            millis.push_back(std::chrono::duration<double, std::milli>(stop - start).count());
        }
    }
    std::sort(millis.begin(), millis.end());
    std::printf("median_ms=%.3f min_ms=%.3f entries=%zu digest=%016llx\n",
                millis[millis.size() / 2], millis.front(), entries,
                static_cast<unsigned long long>(digest));
    return 0;
}
