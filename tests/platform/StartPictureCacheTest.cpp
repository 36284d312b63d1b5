/*
 * Exercises a picture cache on a real temporary folder, with one cache object standing for one
 * program start. A test stores pixels with Keep under some encoded bytes, lets that object end,
 * then opens another on the same folder and asks Find. Helpers list, read and rewrite the stored
 * files in between, which is how damage gets in. The scopes matter: files of pictures not shown go
 * only when the cache that did not show them ends.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/Sprite.h"
#include "platform/sdl/StartPictureCache.h"
#include "support/ScopedTempDir.h"

namespace {
namespace fs = std::filesystem;
using platform::sdl::StartPictureCache;
using Bytes = std::vector<std::uint8_t>;

// Fills the pixels with a pattern that steps by 7 and wraps at 256, so neighbouring bytes differ
// and a shifted read would not compare equal. For 2x5 with seed 9 there are 40 bytes, the last
// being 39 * 7 + 9 = 282, stored as 26.
engine::Image Picture(int width, int height, std::uint8_t seed) {
    engine::Image image;
    image.width = width;
    image.height = height;
    image.rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (std::size_t i = 0; i < image.rgba.size(); ++i) {
        image.rgba[i] = static_cast<std::uint8_t>(i * 7 + seed);
    }
    return image;
}

// Gives the direct entries in no fixed order, so front() means a known file only once the count is
// checked to be one. Throws if the folder does not exist.
std::vector<fs::path> FilesIn(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        files.push_back(entry.path());
    }
    return files;
}

Bytes ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const fs::path& file, const Bytes& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// The two differ only in their last byte, so the lookup has to take that byte into account. Seven
// bytes are shorter than the PNG signature, so neither could be decoded: they serve purely as
// keys.
const Bytes Encoded = {0x89, 'P', 'N', 'G', 1, 2, 3};
const Bytes Other = {0x89, 'P', 'N', 'G', 1, 2, 4};

// A start keeps what its pictures decoded to; the next start finds them by their encoded bytes
// alone, and when it ends the files of pictures it no longer showed go. A run that used the
// folder not at all says nothing of the next start, and removes nothing.
TEST(StartPictureCacheTest, TheNextStartReadsWhatThisOneKeptAndWhatItNoLongerShowsGoes) {
    const testing_support::ScopedTempDir dir("pq-start-pictures");
    const fs::path folder = dir / "data" / "start-pictures";
    const engine::Image kept = Picture(3, 2, 1);
    {
        StartPictureCache cache(folder);
        EXPECT_FALSE(cache.Find(Encoded)) << "nothing kept yet";
        cache.Keep(Encoded, kept);
        cache.Keep(Other, Picture(2, 5, 9));
    }
    EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
    ASSERT_EQ(FilesIn(folder).size(), 2u) << "a file each, nothing half written left";
    {
        StartPictureCache cache(folder);
        // This hit counts as showing the picture and saves its file when the scope closes; Other
        // is never asked for here, so its file goes.
        const auto found = cache.Find(Encoded);
        ASSERT_TRUE(found);
        EXPECT_EQ(found->width, 3);
        EXPECT_EQ(found->height, 2);
        EXPECT_EQ(found->rgba, kept.rgba);
        EXPECT_FALSE(cache.Find(Bytes(Encoded.begin(), Encoded.end() - 1)))
            << "other bytes are another picture";
    }
    EXPECT_EQ(FilesIn(folder).size(), 1u) << "the picture this start did not show went";
    { StartPictureCache unused(folder); }
    EXPECT_EQ(FilesIn(folder).size(), 1u);
    EXPECT_TRUE(StartPictureCache(folder).Find(Encoded));
}

// A file that does not read whole and match its bytes is not used, whatever happened to it, and
// the next Keep writes it afresh.
TEST(StartPictureCacheTest, AFileThatIsNotWholeAndRightIsNotUsed) {
    // Pairs a name for the trace with a change to the one stored file. The byte offsets used here
    // follow the file's layout and must move with it; the width starts at byte 24, low byte first.
    const std::vector<std::pair<const char*, std::function<void(const fs::path&)>>> damages = {
        {"cut short", [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) - 1); }},
        {"one byte too many", [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) + 1); }},
        {"only its header", [](const fs::path& f) { fs::resize_file(f, 40); }},
        {"empty", [](const fs::path& f) { fs::resize_file(f, 0); }},
        {"another layout",
         [](const fs::path& f) {
             Bytes bytes = ReadAll(f);
             bytes[7] ^= 1;
             WriteAll(f, bytes);
         }},
        {"another file's bytes",
         [](const fs::path& f) {
             Bytes bytes = ReadAll(f);
             bytes[8] ^= 1;
             WriteAll(f, bytes);
         }},
        {"a width that says more pixels",
         [](const fs::path& f) {
             Bytes bytes = ReadAll(f);
             // The 3x2 picture now claims a width of 4, which needs 4 * 2 * 4 = 32 pixel bytes
             // where 24 were stored.
             bytes[24] = 4;
             WriteAll(f, bytes);
         }},
        {"a side over the largest",
         [](const fs::path& f) {
             Bytes bytes = ReadAll(f);
             bytes[24] = 0;
             bytes[25] = 0;
             bytes[26] = 1;  // 65536 wide
             WriteAll(f, bytes);
         }},
        {"a folder",
         [](const fs::path& f) {
             fs::remove(f);
             fs::create_directory(f);
         }},
        {"a link to a right one",
         [](const fs::path& f) {
             fs::rename(f, f.string() + ".real");
             fs::create_symlink(f.string() + ".real", f);
         }},
    };
    for (const auto& [what, damage] : damages) {
        SCOPED_TRACE(what);
        const testing_support::ScopedTempDir dir("pq-start-pictures");
        const fs::path folder = dir / "start-pictures";
        const engine::Image kept = Picture(3, 2, 5);
        // The temporary cache ends with this statement, so the damage is done between two starts,
        // not under a live cache.
        StartPictureCache(folder).Keep(Encoded, kept);
        const std::vector<fs::path> files = FilesIn(folder);
        ASSERT_EQ(files.size(), 1u);
        damage(files.front());
        StartPictureCache cache(folder);
        EXPECT_FALSE(cache.Find(Encoded));
        // True only for the folder case, since the link leads to a regular file. The directory is
        // cleared by hand; the other damaged files, the link included, are left for Keep to
        // replace.
        if (fs::is_directory(files.front())) {
            fs::remove(files.front());
        }
        cache.Keep(Encoded, kept);
        const auto found = cache.Find(Encoded);
        ASSERT_TRUE(found) << "kept afresh";
        EXPECT_EQ(found->rgba, kept.rgba);
    }
}

// Where nothing can be written, nothing is kept, and nothing fails.
TEST(StartPictureCacheTest, AFolderThatCannotBeMadeKeepsNothing) {
    const testing_support::ScopedTempDir dir("pq-start-pictures");
    const fs::path notAFolder = dir.Write("start-pictures", "a file");
    {
        StartPictureCache cache(notAFolder);
        cache.Keep(Encoded, Picture(2, 2, 3));
        EXPECT_FALSE(cache.Find(Encoded));
    }
    EXPECT_EQ(ReadAll(notAFolder).size(), 6u) << "left as it was";
    StartPictureCache cache(dir / "start-pictures-2");
    cache.Keep(Encoded, engine::Image{});
    // Two by two pixels need 16 bytes, and this image brings 3.
    cache.Keep(Encoded, engine::Image{2, 2, Bytes(3)});
    EXPECT_FALSE(cache.Find(Encoded)) << "no pictures of no pixels, or of too few";
}

}  // namespace
