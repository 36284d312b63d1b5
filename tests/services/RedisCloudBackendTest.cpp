#include <gtest/gtest.h>

#include <string>

#include "services/redis/RedisCloudBackend.h"
#include "services/redis/RedisUrl.h"
#include "support/RedisServer.h"

namespace {
using testing_support::RedisServer;

TEST(RedisUrlTest, ReadsEveryPartAndRedactsThePassword) {
    std::string error;
    const auto url = RedisUrl::Parse("redis://alice:p%40ss:w@cache.local:6380/3", error);
    ASSERT_TRUE(url) << error;
    EXPECT_EQ(url->user, "alice");
    EXPECT_EQ(url->password, "p@ss:w");
    EXPECT_EQ(url->host, "cache.local");
    EXPECT_EQ(url->port, 6380);
    EXPECT_EQ(url->db, 3);
    EXPECT_EQ(url->Redacted(), "redis://alice:***@cache.local:6380/3");

    const auto plain = RedisUrl::Parse("redis://127.0.0.1", error);
    ASSERT_TRUE(plain) << error;
    EXPECT_EQ(plain->Redacted(), "redis://127.0.0.1:6379/0");
    const auto passwordOnly = RedisUrl::Parse("redis://:pw@[::1]:7000/", error);
    ASSERT_TRUE(passwordOnly) << error;
    EXPECT_EQ(passwordOnly->host, "::1");
    EXPECT_EQ(passwordOnly->Redacted(), "redis://:***@[::1]:7000/0");
}

TEST(RedisUrlTest, AMalformedAddressSaysWhatIsWrongWithoutRepeatingIt) {
    const struct {
        const char* url;
        const char* error;
    } cases[] = {
        {"http://u:hunter2@host:1/0", "the address must start with redis://"},
        {"redis://hunter2@host:1/0", "a user needs a password"},
        {"redis://u:@host:1/0", "the password is empty"},
        {"redis://u:hun%4ter2@host:1/0", "the password has a broken %-escape"},
        {"redis://u:hunter2@:1/0", "the address has no host"},
        {"redis://u:hunter2@host:/0", "the port is empty"},
        {"redis://u:hunter2@host:70000/0", "the port is not a number from 1 to 65535"},
        {"redis://host:hunter2", "the port is not a number from 1 to 65535"},
        {"redis://u:hunter2:host:1/0", "the host holds ':'"},
        {"redis://u:hunter2@host:1/db", "the database is not a number from 0"},
        {"redis://u:hunter2@[::1/0", "the host has '[' without ']'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        std::string error;
        EXPECT_FALSE(RedisUrl::Parse(c.url, error));
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
        EXPECT_EQ(error.find("hunter2"), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

class RedisCloudBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string error = server_.Start();
        ASSERT_EQ(error, "") << "a real redis-server is needed";
    }
    RedisUrl Url(int db = 0) const {
        std::string error;
        return *RedisUrl::Parse(server_.Url(db), error);
    }
    RedisServer server_;
};

TEST_F(RedisCloudBackendTest, KeepsEachPlayersValuesUnderTheirOwnKey) {
    RedisCloudBackend backend(Url(2));
    EXPECT_EQ(backend.Describe(), "the Redis server redis://default:***@127.0.0.1:" +
                                      std::to_string(server_.Port()) + "/2");
    EXPECT_EQ(RedisCloudBackend::ServerKey("alice", "data"), "picquiz:alice:data");

    const auto empty = backend.Synchronize({"alice", {}, {"data"}});
    ASSERT_TRUE(empty.ok) << empty.error;
    EXPECT_TRUE(empty.values.empty());

    const std::string snapshot = "{\"hashedInts\":[],\"hashedStrings\":[]}\n\x01 binary-safe";
    const auto written = backend.Synchronize({"alice", {{"data", snapshot}}, {"data"}});
    ASSERT_TRUE(written.ok) << written.error;
    EXPECT_EQ(written.values.at("data"), snapshot);

    // Another device of the same player finds it; another player, or another database, not.
    RedisCloudBackend other(Url(2));
    EXPECT_EQ(other.Synchronize({"alice", {}, {"data"}}).values.at("data"), snapshot);
    EXPECT_TRUE(other.Synchronize({"bob", {}, {"data"}}).values.empty());
    EXPECT_TRUE(RedisCloudBackend(Url(3)).Synchronize({"alice", {}, {"data"}}).values.empty());
}

TEST_F(RedisCloudBackendTest, ALostServerFailsTheSynchroniseAndIsReconnectedAtTheNext) {
    RedisCloudBackend backend(Url());
    ASSERT_TRUE(backend.Synchronize({"alice", {{"data", "one"}}, {"data"}}).ok);

    server_.Stop();
    const auto lost = backend.Synchronize({"alice", {{"data", "two"}}, {"data"}});
    EXPECT_FALSE(lost.ok);
    EXPECT_NE(lost.error.find("redis://default:***@127.0.0.1"), std::string::npos) << lost.error;
    EXPECT_EQ(lost.error.find(RedisServer::Password), std::string::npos) << lost.error;

    ASSERT_EQ(server_.Start(), "");
    const auto back = backend.Synchronize({"alice", {{"data", "three"}}, {"data"}});
    ASSERT_TRUE(back.ok) << back.error;
    EXPECT_EQ(back.values.at("data"), "three");
}

TEST_F(RedisCloudBackendTest, AWrongPasswordFailsWithoutShowingEitherPassword) {
    RedisUrl url = Url();
    url.password = "not-the-" + std::string(RedisServer::Password);
    const auto refused = RedisCloudBackend(url).Synchronize({"alice", {}, {"data"}});
    EXPECT_FALSE(refused.ok);
    EXPECT_NE(refused.error.find("cannot log in"), std::string::npos) << refused.error;
    EXPECT_EQ(refused.error.find(RedisServer::Password), std::string::npos) << refused.error;
}
}  // namespace
