#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/Context.h"
#include "services/CloudKeyValueStore.h"
#include "services/redis/RedisCloudBackend.h"
#include "services/redis/RedisUrl.h"
#include "support/FakeRedisServer.h"
#include "support/RedisServer.h"

namespace {
using namespace std::chrono_literals;
using testing_support::FakeRedisServer;
using testing_support::RedisServer;
using Failure = ICloudBackend::Failure;

RedisUrl ParseUrl(const std::string& text) {
    std::string error;
    return *RedisUrl::Parse(text, error);
}

ICloudBackend::Exchange Within(ICloudBackend::Exchange exchange,
                               ICloudBackend::Clock::duration time) {
    exchange.deadline = ICloudBackend::Clock::now() + time;
    return exchange;
}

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

TEST_F(RedisCloudBackendTest, ARefusedPasswordFailsAsSuchWithoutShowingEitherPassword) {
    RedisUrl wrong = Url();
    wrong.password = "not-the-" + std::string(RedisServer::Password);
    RedisUrl none = Url();
    none.user.clear();
    none.password.clear();
    for (const RedisUrl& url : {wrong, none}) {
        const auto refused = RedisCloudBackend(url).Synchronize({"alice", {}, {"data"}});
        EXPECT_FALSE(refused.ok);
        EXPECT_EQ(refused.failure, Failure::LoginRefused) << refused.error;
        EXPECT_EQ(refused.error.find(RedisServer::Password), std::string::npos) << refused.error;
    }
    const auto wrongOne = RedisCloudBackend(wrong).Synchronize({"alice", {}, {"data"}});
    EXPECT_NE(wrongOne.error.find("cannot log in"), std::string::npos) << wrongOne.error;
}

// The value is read as a bounded range: one byte more than a cloud value tells a value that is
// too large, which fails the exchange unread; an empty value is still told from none.
TEST_F(RedisCloudBackendTest, ReadsAValueUpToTheLargestSizeAndRefusesALargerOne) {
    RedisCloudBackend backend(Url());
    const std::size_t most = ICloudBackend::MaxValueBytes;
    const struct {
        const char* name;
        std::string stored;
        bool write;
        bool ok;
    } cases[] = {
        {"nothing stored", "", false, true},
        {"an empty value", "", true, true},
        {"the largest value", std::string(most, 'v'), true, true},
        {"one byte more", std::string(most + 1, 'v'), true, false},
        {"2 MiB", std::string(2 * 1024 * 1024, 'v'), true, false},
    };
    int player = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string id = "p" + std::to_string(++player);
        if (c.write) {
            ASSERT_TRUE(backend.Synchronize({id, {{"data", c.stored}}, {}}).ok);
        }
        const auto read = backend.Synchronize({id, {}, {"data"}});
        EXPECT_EQ(read.ok, c.ok) << read.error;
        if (!c.ok) {
            EXPECT_EQ(read.failure, Failure::TooLarge);
            EXPECT_NE(read.error.find("has " + std::to_string(c.stored.size()) + " bytes"),
                      std::string::npos)
                << read.error;
            EXPECT_TRUE(read.values.empty());
        } else if (c.write) {
            ASSERT_EQ(read.values.count("data"), 1u);
            EXPECT_EQ(read.values.at("data"), c.stored);
        } else {
            EXPECT_TRUE(read.values.empty());
        }
    }
}

class HostileRedisTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(server_.Start(), ""); }
    FakeRedisServer server_;
};

// Each answer comes one byte at a time, never slowly enough for a single wait to time out: only
// the deadline of the whole exchange ends it.
TEST_F(HostileRedisTest, ATricklingServerIsGivenUpAtTheDeadlineAndTheNextExchangeConnectsAfresh) {
    server_.SetManner(FakeRedisServer::Manner::Trickle);
    server_.SetTrickleInterval(100ms);
    RedisCloudBackend backend(ParseUrl(server_.Url()));
    // Logging in and the write take 1 s; the read of the value is cut off.
    const auto slow = backend.Synchronize(Within({"alice", {{"data", "one"}}, {"data"}}, 1500ms));
    EXPECT_FALSE(slow.ok);
    EXPECT_EQ(slow.failure, Failure::Timeout) << slow.error;
    EXPECT_TRUE(slow.maybeWritten) << "its write was sent";
    EXPECT_NE(slow.error.find("in time"), std::string::npos) << slow.error;
    EXPECT_TRUE(server_.WaitUntilClientLeftMidAnswer(10s)) << "the client read on";

    server_.SetManner(FakeRedisServer::Manner::Honest);
    const auto next = backend.Synchronize(Within({"alice", {{"data", "two"}}, {"data"}}, 1500ms));
    ASSERT_TRUE(next.ok) << next.error;
    EXPECT_EQ(next.values.at("data"), "two");
    EXPECT_EQ(server_.Connections(), 2);

    // A server that goes quiet is given up after one wait, well before the deadline; the
    // login was the only thing sent.
    server_.SetManner(FakeRedisServer::Manner::Trickle);
    server_.SetTrickleInterval(5s);
    RedisCloudBackend quick(ParseUrl(server_.Url()), {2000ms, 200ms});
    const auto quiet = quick.Synchronize(Within({"alice", {{"data", "three"}}, {"data"}}, 30s));
    EXPECT_EQ(quiet.failure, Failure::Timeout) << quiet.error;
    EXPECT_FALSE(quiet.maybeWritten);
    EXPECT_NE(quiet.error.find("sent nothing for 200 ms while answering log in"), std::string::npos)
        << quiet.error;
}

TEST_F(HostileRedisTest, AServerThatAnswersWithAHugeValueIsNotReadPastACloudValue) {
    server_.SetManner(FakeRedisServer::Manner::Flood);
    server_.SetFloodBytes(100 * 1024 * 1024);
    RedisCloudBackend backend(ParseUrl(server_.Url()));
    const auto flooded = backend.Synchronize({"alice", {}, {"data"}});
    EXPECT_FALSE(flooded.ok);
    EXPECT_EQ(flooded.failure, Failure::TooLarge) << flooded.error;
    EXPECT_TRUE(flooded.values.empty());
    EXPECT_TRUE(server_.WaitUntilClientLeftMidAnswer(10s)) << "the client read on";
    // What the kernel's buffers took, at most: nothing like the 100 MB offered.
    EXPECT_LT(server_.BytesSent(), 16u * 1024 * 1024);

    server_.SetManner(FakeRedisServer::Manner::Honest);
    const auto next = backend.Synchronize({"alice", {{"data", "one"}}, {"data"}});
    EXPECT_TRUE(next.ok) << next.error;
}

// The store's own deadline bounds its backend: once a synchronise has been answered as failed,
// the worker is free, and the next one reaches the server at once instead of waiting behind a
// backend still reading.
TEST_F(HostileRedisTest, AfterATricklingServerTheStoresNextSynchroniseWorks) {
    const engine::Context run;
    server_.SetManner(FakeRedisServer::Manner::Honest);
    ASSERT_TRUE(RedisCloudBackend(ParseUrl(server_.Url()))
                    .Synchronize({"alice", {{"data", std::string(40, 'v')}}, {}})
                    .ok);
    server_.SetManner(FakeRedisServer::Manner::Trickle);
    server_.SetTrickleInterval(100ms);  // the value's answer alone would take 5 s

    CloudKeyValueStore store(std::make_unique<RedisCloudBackend>(ParseUrl(server_.Url())),
                             CloudKeyValueStore::Clock::now, 2s);
    std::vector<bool> answers;
    store.AddDidSynchronizeListener([&](bool success) { answers.push_back(success); });
    store.Initialize("alice");
    store.WatchKey("data");
    const auto answered = [&](std::size_t count) {
        const auto until = std::chrono::steady_clock::now() + 20s;
        while (answers.size() < count && std::chrono::steady_clock::now() < until) {
            store.Update();
            std::this_thread::sleep_for(1ms);
        }
        return answers.size() == count;
    };
    store.Synchronize();
    ASSERT_TRUE(answered(1));
    EXPECT_EQ(answers[0], false);
    EXPECT_EQ(store.LastAnswer().failure, Failure::Timeout);

    server_.SetManner(FakeRedisServer::Manner::Honest);
    store.SetString("data", "two");
    store.Synchronize();
    ASSERT_TRUE(answered(2));
    EXPECT_EQ(answers[1], true);
    EXPECT_EQ(store.GetString("data"), "two");
}
}  // namespace
