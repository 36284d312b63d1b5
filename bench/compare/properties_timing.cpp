// properties_timing FILE WARMUPS RUNS [warm|fresh]: loads FILE (read into memory once) into a
// fresh table WARMUPS times untimed, then RUNS times timed, and prints the median and fastest
// load with a digest of the table. PropertiesTiming.java prints the same line for
// java.util.Properties, so equal digests show that both read the file alike.
//
// Memory: a warmed-up JVM allocates each table in heap pages it already holds. "warm" (the
// default) lets the allocator do the same: it keeps freed memory instead of handing it back to
// the kernel. "fresh" makes every block of every load come new from the kernel, so each load
// also pays for the kernel mapping and zeroing its pages, as the first load in a process does.
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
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
    const std::string_view memory = argc == 5 ? argv[4] : "warm";
    if ((argc != 4 && argc != 5) || (memory != "warm" && memory != "fresh")) {
        std::fprintf(stderr, "usage: properties_timing FILE WARMUPS RUNS [warm|fresh]\n");
        return 2;
    }
    if (memory == "warm") {
        mallopt(M_MMAP_MAX, 0);              // large blocks from the heap too
        mallopt(M_TRIM_THRESHOLD, 1 << 30);  // and the heap is not given back
    } else {
        mallopt(M_MMAP_THRESHOLD, 128 * 1024);  // fixed: large blocks are always mapped anew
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
