// make_properties FILE MEGABYTES: writes the comparison's properties file (see PropertiesFile.h).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/PropertiesFile.h"

// Builds the whole text in memory, then writes it in binary mode so its mixed line ends stay
// unchanged. Exits with 2 on bad arguments and 1 on a failed write.
int main(int argc, char** argv) {
    if (argc != 3 || std::atoi(argv[2]) <= 0) {
        std::fprintf(stderr, "usage: make_properties FILE MEGABYTES\n");
        return 2;
    }
    const std::string text =
        bench::MakePropertiesFile(static_cast<std::size_t>(std::atoi(argv[2])) << 20);
    std::FILE* out = std::fopen(argv[1], "wb");
    // Buffered bytes may fail to reach the disk only at fclose, so its result counts too.
    if (out == nullptr || std::fwrite(text.data(), 1, text.size(), out) != text.size() ||
        std::fclose(out) != 0) {
        std::fprintf(stderr, "make_properties: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
