#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/StaticContainer.h"
#include "data/PrefHashedValContainer.h"
#include "engine/PreferenceStore.h"
#include "platform/sqlite/DataDir.h"
#include "platform/sqlite/SqlitePreferenceStore.h"
#include "runner/GameStart.h"
#include "runner/desktop/CommandLine.h"
#include "runner/desktop/GameMain.h"
#include "runner/desktop/ServicesSetup.h"
#include "scenes/Scenes.h"
#include "services/CloudKeyValueStore.h"
#include "services/FolderCloudBackend.h"
#include "services/LocalGameServices.h"
#include "services/NativeServices.h"
#include "services/SavingHelper.h"
#include "support/EngineHarness.h"
#include "support/FramesUntil.h"
#include "support/RedisServer.h"
#include "support/ScopedEnv.h"
#include "support/ScopedTempDir.h"

namespace {
namespace fs = std::filesystem;

// One machine: its own data folder and preference store, the game's first scene and the native
// services as the game binary builds them from its options.
class Device {
public:
    Device(const fs::path& dataDir, std::vector<std::string> cloudArgs) {
        cloudArgs.insert(cloudArgs.begin(), {"--data-dir", dataDir.string()});
        CommandLineResult parsed = ParseCommandLine(cloudArgs);
        error_ = parsed.error.empty() ? ResolveServiceOptions(parsed.options) : parsed.error;
        engine::Prefs::Install(
            platform::SqlitePreferenceStore::Open(dataDir / platform::PrefsFileName));
        InstallNativeServices(MakeCloudBackend(parsed.options, dataDir), PlayerIdOf(parsed.options),
                              false);
        RegisterScenes(harness.Engine());
        harness.Engine().LoadSceneNow("MainMenu");
    }

    // Sets the progress as a player who has played would find it.
    void Play(int lastQuestion, int money) {
        PrefHashedValContainer::GetInt("last_question")->SetValue(lastQuestion);
        PrefHashedValContainer::GetInt("money")->SetValue(money);
    }
    int Value(const char* name) { return PrefHashedValContainer::GetInt(name)->Value(); }

    // Presses save (or load) and waits for its answer; none: no answer.
    std::optional<bool> Save() { return Run(true); }
    std::optional<bool> Load() { return Run(false); }

    bool Logged(const std::string& fragment) const {
        for (const auto& line : harness.LogLines()) {
            if (line.find(fragment) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    const std::string& OptionsError() const { return error_; }
    testing_support::EngineHarness harness;

private:
    std::optional<bool> Run(bool save) {
        std::optional<bool> answer;
        const auto handler = [&](bool success) { answer = success; };
        if (save) {
            StaticContainer::SavingHelper()->SaveGame(handler);
        } else {
            StaticContainer::SavingHelper()->LoadGame(handler);
        }
        testing_support::FramesUntil(harness, [&] { return answer.has_value(); });
        return answer;
    }

    std::string error_;
};

class CloudSaveEndToEndTest : public ::testing::Test {
protected:
    // Starts the game binary's main again on the data folder and returns what `dump` shows.
    nlohmann::json Restart(const fs::path& dataDir, std::vector<std::string> cloudArgs) {
        const fs::path script = dir_ / "dump.script";
        std::ofstream(script) << "frames 2\ndump\nquit\n";
        std::vector<std::string> args = {"--headless", "--data-dir", dataDir.string(), "--script",
                                         script.string()};
        args.insert(args.end(), cloudArgs.begin(), cloudArgs.end());
        out_.str("");
        err_.str("");
        EXPECT_EQ(GameMain(args, out_, err_), 0) << err_.str();
        return nlohmann::json::parse(out_.str());
    }

    testing_support::ScopedTempDir dir_{"picquiz-cloud"};
    std::ostringstream out_;
    std::ostringstream err_;
};

const nlohmann::json Question13With500Coins = {{"question", 12}, {"money", 500}};

TEST_F(CloudSaveEndToEndTest, ASaveMovesToAnotherMachineThroughACloudFolderAndSurvivesARestart) {
    const std::vector<std::string> cloud = {"--cloud-dir", (dir_ / "synced").string()};
    {
        Device a(dir_ / "a", cloud);  // the login name signs in
        a.Play(12, 500);
        ASSERT_EQ(a.Save(), true);
    }
    {
        Device b(dir_ / "b", cloud);
        b.Play(1, 20);
        ASSERT_EQ(b.Load(), true);
        EXPECT_EQ(b.Value("money"), 500);
    }
    EXPECT_EQ(Restart(dir_ / "b", cloud).at("progress"), Question13With500Coins);
}

// The address with its password, in a file only its owner may read.
fs::path PrivateUrlFile(const fs::path& file, const std::string& url, mode_t mode = 0600) {
    std::ofstream(file) << url << '\n';
    fs::permissions(file, static_cast<fs::perms>(mode));
    return file;
}

TEST_F(CloudSaveEndToEndTest, ASaveMovesToAnotherMachineThroughRedis) {
    testing_support::RedisServer server;
    ASSERT_EQ(server.Start(), "") << "a real redis-server is needed";
    const std::vector<std::string> cloud = {"--cloud-url-file",
                                            PrivateUrlFile(dir_ / "url", server.Url(1)).string(),
                                            "--player", "alice"};
    {
        Device a(dir_ / "a", cloud);
        a.Play(12, 500);
        ASSERT_EQ(a.Save(), true);
        EXPECT_TRUE(a.Logged("redis://default:***@127.0.0.1:" + std::to_string(server.Port())));
        EXPECT_FALSE(a.Logged(testing_support::RedisServer::Password));
    }
    {
        Device b(dir_ / "b", cloud);
        ASSERT_EQ(b.Load(), true);
        EXPECT_FALSE(b.Logged(testing_support::RedisServer::Password));
    }
    EXPECT_EQ(Restart(dir_ / "b", cloud).at("progress"), Question13With500Coins);
    EXPECT_EQ(err_.str().find(testing_support::RedisServer::Password), std::string::npos);

    // Another player on the same server finds nothing to load; the address comes from the
    // environment this time.
    const testing_support::ScopedEnv variable(CloudUrlVariable, server.Url(1));
    Device c(dir_ / "c", {"--player", "bob"});
    EXPECT_EQ(c.OptionsError(), "");
    EXPECT_TRUE(c.Logged("redis://default:***@127.0.0.1:" + std::to_string(server.Port())));
    EXPECT_EQ(c.Load(), false);
    EXPECT_EQ(c.Value("money"), 0);
}

TEST_F(CloudSaveEndToEndTest, AKillInTheMiddleOfASaveLeavesThePreviousSaveIntact) {
    const fs::path synced = dir_ / "synced";
    const std::vector<std::string> cloud = {"--cloud-dir", synced.string(), "--player", "alice"};
    {
        Device a(dir_ / "a", cloud);
        a.Play(12, 500);
        ASSERT_EQ(a.Save(), true);
    }

    // The game saves again, further on, and is killed once the new snapshot is written beside
    // the old one but before it replaces it.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ready[0]);
        Device a(dir_ / "a", cloud);
        a.Play(30, 900);
        FolderCloudBackend::Hooks hooks;
        hooks.beforeRename = [fd = ready[1]](const fs::path&) {
            const char byte = 'x';
            (void)!::write(fd, &byte, 1);
            for (;;) {
                ::pause();  // killed here
            }
        };
        LocalGameServices::Options player;
        player.playerId = "alice";
        NativeServices::Install(std::make_unique<CloudKeyValueStore>(
                                    std::make_unique<FolderCloudBackend>(synced, hooks)),
                                std::make_unique<LocalGameServices>(player));
        a.Save();
        ::_exit(3);  // the save never answers
    }
    ::close(ready[1]);
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1) << "the save did not reach its rename";
    ::close(ready[0]);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(std::distance(fs::directory_iterator(synced), fs::directory_iterator()), 2)
        << "the snapshot and the killed save's temporary file";

    {
        Device b(dir_ / "b", cloud);
        ASSERT_EQ(b.Load(), true);
        EXPECT_EQ(b.Value("last_question"), 12);
        // The leftover is in nobody's way.
        b.Play(14, 520);
        ASSERT_EQ(b.Save(), true);
    }
    EXPECT_EQ(Restart(dir_ / "b", cloud).at("progress"),
              (nlohmann::json{{"question", 14}, {"money", 520}}));
}

TEST_F(CloudSaveEndToEndTest, ABadCloudFailsTheOperationAndKeepsTheProgress) {
    // A folder that cannot be made: the save fails, and the log says which folder.
    std::ofstream(dir_ / "file") << "x";
    const fs::path blocked = dir_ / "file" / "cloud";
    {
        Device a(dir_ / "a", {"--cloud-dir", blocked.string()});
        a.Play(12, 500);
        EXPECT_EQ(a.Save(), false);
        EXPECT_TRUE(a.Logged("cannot create the cloud folder '" + blocked.string() + "'"));
        EXPECT_TRUE(a.Logged("[SavingHelper] OnGameSaved : False"));
    }
    // A file in the folder that is not a snapshot: the load fails and nothing changes.
    fs::create_directories(dir_ / "synced");
    std::ofstream(dir_ / "synced" / SavingHelper::DataKey) << "my shopping list";
    {
        Device b(dir_ / "b", {"--cloud-dir", (dir_ / "synced").string()});
        b.Play(3, 40);
        EXPECT_EQ(b.Load(), false);
        EXPECT_EQ(b.Value("money"), 40);
    }
    EXPECT_EQ(Restart(dir_ / "b", {"--cloud-dir", (dir_ / "synced").string()}).at("progress"),
              (nlohmann::json{{"question", 3}, {"money", 40}}));
}

// A command line can be read by every user of the machine (ps, /proc/PID/cmdline): a password
// goes in the environment or in a file only its owner may read.
TEST_F(CloudSaveEndToEndTest, APasswordComesFromTheEnvironmentOrAPrivateFileNeverTheCommandLine) {
    const std::string secret = "redis://alice:hunter2@127.0.0.1:6379/0";
    const auto resolve = [](std::vector<std::string> args, std::string& url) {
        CommandLineResult parsed = ParseCommandLine(args);
        const std::string error = ResolveServiceOptions(parsed.options);
        url = parsed.options.cloudUrl;
        return error;
    };
    std::string url;
    const std::string refused = resolve({"--cloud-url", secret}, url);
    EXPECT_EQ(refused,
              "--cloud-url: a password on the command line can be read by every user of this "
              "machine; give the address in the variable PICQUIZ_CLOUD_URL, or in a file only "
              "you may read with --cloud-url-file FILE");
    EXPECT_EQ(resolve({"--cloud-url", "redis://alice:hunter2@host:port/0"}, url), refused)
        << "an address that does not parse may hold a password all the same";
    EXPECT_EQ(resolve({"--cloud-url", "redis://127.0.0.1:6379/2"}, url), "") << "no password";
    EXPECT_EQ(url, "redis://127.0.0.1:6379/2");

    EXPECT_EQ(resolve({"--cloud-url-file", PrivateUrlFile(dir_ / "mine", secret).string()}, url),
              "");
    EXPECT_EQ(url, secret) << "the line break dropped";
    const fs::path shared = PrivateUrlFile(dir_ / "shared", secret, 0640);
    EXPECT_EQ(resolve({"--cloud-url-file", shared.string()}, url),
              "--cloud-url-file: other users of this machine may read or change '" +
                  shared.string() + "' (mode 0640): make it yours alone with chmod 600 '" +
                  shared.string() + "'");
    EXPECT_EQ(resolve({"--cloud-url-file", (dir_ / "missing").string()}, url),
              "--cloud-url-file: cannot read '" + (dir_ / "missing").string() +
                  "': No such file or directory");
    const fs::path garbage = PrivateUrlFile(dir_ / "garbage", "http://alice:hunter2@host/");
    EXPECT_EQ(resolve({"--cloud-url-file", garbage.string()}, url).find("hunter2"),
              std::string::npos);

    {
        const testing_support::ScopedEnv variable(CloudUrlVariable, secret);
        EXPECT_EQ(resolve({"--cloud-dir", "/tmp"}, url), "") << "an option names the cloud";
        EXPECT_EQ(url, "");
        EXPECT_EQ(resolve({}, url), "");
        EXPECT_EQ(url, secret);
        EXPECT_EQ(std::getenv(CloudUrlVariable), nullptr)
            << "taken out, so that nothing the game starts inherits it";
    }
    EXPECT_EQ(resolve({"--cloud-url-file", (dir_ / "mine").string(), "--cloud-dir", "/tmp"}, url),
              "--cloud-dir, --cloud-url and --cloud-url-file name one cloud each: give one of "
              "them");
}

TEST_F(CloudSaveEndToEndTest, BadServiceOptionsStopTheGameWithOneLineAndNoPassword) {
    const std::vector<std::vector<std::string>> cases = {
        {"--cloud-url", "redis://alice:hunter2@host:port/0"},
        {"--cloud-url", "http://alice:hunter2@host:6379/0"},
        {"--cloud-url", "redis://alice:hunter2@host:6379/0", "--cloud-dir", "/tmp"},
        {"--cloud-url=redis://alice:hunter2@host:6379/0"},
        {"--player", "../../etc"},
    };
    for (auto args : cases) {
        SCOPED_TRACE(args.front());
        const fs::path data = dir_ / "data";
        args.insert(args.begin(), {"--headless", "--data-dir", data.string()});
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(GameMain(args, out, err), 2);
        const std::string line = err.str().substr(0, err.str().find('\n') + 1);
        EXPECT_EQ(line.rfind("picquiz: ", 0), 0u) << err.str();
        EXPECT_EQ(err.str().find("hunter2"), std::string::npos) << err.str();
        EXPECT_FALSE(fs::exists(data)) << "nothing started";
    }
}
}  // namespace
