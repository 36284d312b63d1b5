#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "services/FolderCloudBackend.h"
#include "support/ScopedTempDir.h"

namespace {
namespace fs = std::filesystem;

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

ICloudBackend::Exchange Write(const std::string& value) {
    return {"alice", {{"data", value}}, {"data"}};
}

ICloudBackend::Exchange Read() {
    return {"alice", {}, {"data"}};
}

class FolderCloudBackendTest : public ::testing::Test {
protected:
    testing_support::ScopedTempDir dir_{"pq-folder-cloud"};
};

TEST_F(FolderCloudBackendTest, KeepsEachKeyInAFileOfItsNameAndThePlayersAndReadsItBack) {
    const fs::path cloud = dir_ / "synced" / "picquiz";  // made on the first write
    FolderCloudBackend backend(cloud, {}, "alice");
    EXPECT_EQ(backend.Describe(), "the cloud folder '" + cloud.string() + "'");

    const auto empty = backend.Synchronize(Read());
    EXPECT_TRUE(empty.ok) << empty.error;
    EXPECT_TRUE(empty.values.empty()) << "nothing stored yet";
    EXPECT_FALSE(fs::exists(cloud)) << "a read makes no folder";

    const auto written = backend.Synchronize(Write("{\"hashedInts\":[]}"));
    ASSERT_TRUE(written.ok) << written.error;
    EXPECT_EQ(written.values.at("data"), "{\"hashedInts\":[]}");
    EXPECT_EQ(ReadFile(cloud / "data.alice"), "{\"hashedInts\":[]}");
    // Another machine's game, on the same synced folder, reads it.
    const auto other = FolderCloudBackend(cloud, {}, "someone").Synchronize(Read());
    EXPECT_EQ(other.values.at("data"), "{\"hashedInts\":[]}");
    // No temporary file is left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(cloud), fs::directory_iterator()), 1);
}

TEST_F(FolderCloudBackendTest, AFolderOrFileThatCannotBeUsedFailsNamingIt) {
    std::ofstream(dir_ / "plain-file") << "x";
    const fs::path blocked = dir_ / "plain-file" / "cloud";  // under a file: cannot be made
    const auto notMade = FolderCloudBackend(blocked).Synchronize(Write("v"));
    EXPECT_FALSE(notMade.ok);
    EXPECT_NE(notMade.error.find("cannot create the cloud folder '" + blocked.string() + "'"),
              std::string::npos)
        << notMade.error;

    // The key's name is taken by a folder: the rename cannot put the value there.
    fs::create_directories(dir_ / "cloud" / "data.alice" / "inside");
    const auto notWritten = FolderCloudBackend(dir_ / "cloud").Synchronize(Write("v"));
    EXPECT_FALSE(notWritten.ok);
    EXPECT_NE(notWritten.error.find("cannot write '" + (dir_ / "cloud" / "data.alice").string() +
                                    "' in the cloud folder '" + (dir_ / "cloud").string() + "'"),
              std::string::npos)
        << notWritten.error;
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "cloud"), fs::directory_iterator()), 1)
        << "the temporary file is removed";

    // A value far larger than the game's is refused.
    fs::create_directories(dir_ / "big");
    std::ofstream(dir_ / "big" / "data.alice")
        << std::string(FolderCloudBackend::MaxValueBytes + 1, 'x');
    const auto tooBig = FolderCloudBackend(dir_ / "big").Synchronize(Read());
    EXPECT_FALSE(tooBig.ok);
    EXPECT_EQ(tooBig.failure, ICloudBackend::Failure::TooLarge);
    EXPECT_NE(tooBig.error.find((dir_ / "big" / "data.alice").string()), std::string::npos);
}

TEST_F(FolderCloudBackendTest, AWriteRemovesTheKeysOldLeftoversAndNothingElse) {
    const fs::path cloud = dir_ / "cloud";
    fs::create_directories(cloud);
    struct Leftover {
        std::string name;
        std::chrono::seconds age;
        bool removed;
    };
    const std::vector<Leftover> leftovers = {
        {".data.alice.tmp-4242-1", std::chrono::minutes(5), true},    // a killed save
        {".data.alice.tmp-17-230", std::chrono::minutes(1), true},    // just old enough
        {".data.alice.tmp-4242-2", std::chrono::seconds(5), false},   // maybe another game's
        {".other.alice.tmp-4242-1", std::chrono::minutes(5), false},  // another key's
        {".data.bob.tmp-4242-1", std::chrono::minutes(5), false},     // another player's
        {".data.alice.tmp-notes", std::chrono::minutes(5), false},    // not a name it makes
        {"data.alice.tmp-4242-1", std::chrono::minutes(5), false},
        {"README", std::chrono::minutes(5), false},
    };
    const auto now = fs::file_time_type::clock::now();
    for (const auto& leftover : leftovers) {
        std::ofstream(cloud / leftover.name) << "half a snapshot";
        fs::last_write_time(cloud / leftover.name, now - leftover.age);
    }

    // A read leaves them: only the next save cleans up.
    ASSERT_TRUE(FolderCloudBackend(cloud).Synchronize(Read()).ok);
    for (const auto& leftover : leftovers) {
        EXPECT_TRUE(fs::exists(cloud / leftover.name)) << leftover.name;
    }

    const auto written = FolderCloudBackend(cloud).Synchronize(Write("{}"));
    ASSERT_TRUE(written.ok) << written.error;
    EXPECT_EQ(ReadFile(cloud / "data.alice"), "{}");
    for (const auto& leftover : leftovers) {
        EXPECT_EQ(fs::exists(cloud / leftover.name), !leftover.removed) << leftover.name;
    }
}

// Two players on one synced folder keep their own saves. The file an earlier version kept for
// every player ("data") is read by the default player alone, until a save of theirs replaces it
// for them; it is never changed.
TEST_F(FolderCloudBackendTest, EachPlayerHasTheirOwnSaveAndTheOldSharedOneIsTheDefaultPlayers) {
    const fs::path cloud = dir_ / "cloud";
    fs::create_directories(cloud);
    std::ofstream(cloud / "data") << "the old save";
    const auto as = [&](const std::string& player, ICloudBackend::Exchange exchange) {
        exchange.playerId = player;
        return FolderCloudBackend(cloud, {}, "me").Synchronize(exchange);
    };

    EXPECT_EQ(as("me", Read()).values.at("data"), "the old save");
    EXPECT_TRUE(as("guest", Read()).values.empty()) << "not another player's";

    ASSERT_TRUE(as("guest", Write("the guest's")).ok);
    EXPECT_EQ(as("guest", Read()).values.at("data"), "the guest's");
    EXPECT_EQ(as("me", Read()).values.at("data"), "the old save");

    ASSERT_TRUE(as("me", Write("mine")).ok);
    EXPECT_EQ(as("me", Read()).values.at("data"), "mine");
    EXPECT_EQ(as("guest", Read()).values.at("data"), "the guest's");
    EXPECT_EQ(ReadFile(cloud / "data"), "the old save");
    EXPECT_EQ(ReadFile(cloud / "data.me"), "mine");
    EXPECT_EQ(ReadFile(cloud / "data.guest"), "the guest's");
}

}  // namespace
