#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/PrefHashedValContainer.h"
#include "engine/Context.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "platform/web/WebPreferenceStore.h"
#include "support/FreshState.h"

namespace {
using platform::web::TextStorage;
using platform::web::WebPreferenceStore;
constexpr const char* Money150 = "bc808c7bc70ec2a975467fbc28ea97d4";  // "money" + salt + "150"

// The browser's storage as a map the test can read and break: every write is counted, and a
// write can be made to fail as a full storage's does.
struct Texts {
    std::map<std::string, std::string> values;
    int writes = 0;
    bool full = false;
};

class MapStorage final : public TextStorage {
public:
    explicit MapStorage(std::shared_ptr<Texts> texts) : texts_(std::move(texts)) {}
    std::optional<std::string> Read(const std::string& key) const override {
        const auto it = texts_->values.find(key);
        return it == texts_->values.end() ? std::nullopt : std::optional(it->second);
    }
    void Write(const std::string& key, const std::string& text) override {
        if (texts_->full) {
            throw std::runtime_error("full");
        }
        ++texts_->writes;
        texts_->values[key] = text;
    }
    std::string Describe() const override { return "the test's storage"; }

private:
    std::shared_ptr<Texts> texts_;
};

class WebPreferenceStoreTest : public ::testing::Test {
protected:
    std::unique_ptr<WebPreferenceStore> Open() {
        return WebPreferenceStore::Open(std::make_unique<MapStorage>(texts));
    }
    std::string Stored() const { return texts->values.at(WebPreferenceStore::DefaultKey); }

    std::shared_ptr<Texts> texts = std::make_shared<Texts>();
};

TEST_F(WebPreferenceStoreTest, EveryWriteIsStoredAndReadBackByTheNextVisit) {
    {
        auto store = Open();
        store->SetInt("money_v", 205);
        store->SetString("money_h", "abc");
        store->SetInt("gone", 1);
        store->DeleteKey("gone");
    }
    EXPECT_EQ(Stored(), R"({"money_h":"abc","money_v":205})");
    auto next = Open();
    EXPECT_EQ(next->GetInt("money_v", 0), 205);
    EXPECT_EQ(next->GetString("money_h", ""), "abc");
    EXPECT_FALSE(next->HasKey("gone"));
    // Kinds are kept: a text is no number and a number no text.
    EXPECT_EQ(next->GetInt("money_h", -1), -1);
    EXPECT_EQ(next->GetString("money_v", "none"), "none");
    EXPECT_EQ(next->KindOf("money_v"), engine::PreferenceStore::Kind::Int);
    EXPECT_EQ(next->KindOf("money_h"), engine::PreferenceStore::Kind::Text);
    EXPECT_EQ(next->KindOf("nothing"), engine::PreferenceStore::Kind::Absent);
}

// An outcome's writes reach the storage in one write at the commit, or not at all: a tab closed
// in the middle leaves the previous state.
TEST_F(WebPreferenceStoreTest, ABatchIsOneWriteAtItsCommitAndNothingWhenDropped) {
    auto store = Open();
    store->SetInt("last_question_v", 1);
    const int before = texts->writes;
    {
        engine::PreferenceStore::Batch batch(*store);
        store->SetInt("last_question_v", 2);
        store->SetInt("money_v", 205);
        EXPECT_EQ(texts->writes, before) << "nothing stored before the commit";
        {
            engine::PreferenceStore::Batch inner(*store);
            store->SetString("money_h", "h");
            inner.Commit();
        }
        EXPECT_EQ(texts->writes, before) << "an inner batch commits nothing";
        batch.Commit();
    }
    EXPECT_EQ(texts->writes, before + 1);
    EXPECT_EQ(Stored(), R"({"last_question_v":2,"money_h":"h","money_v":205})");

    {
        engine::PreferenceStore::Batch dropped(*store);
        store->SetInt("last_question_v", 3);
    }
    EXPECT_EQ(texts->writes, before + 1);
    EXPECT_EQ(store->GetInt("last_question_v", 0), 2);
}

TEST_F(WebPreferenceStoreTest, AWriteTheStorageRefusesFailsAndChangesNothing) {
    auto store = Open();
    store->SetInt("money_v", 200);
    texts->full = true;
    EXPECT_THROW(store->SetInt("money_v", 205), std::runtime_error);
    EXPECT_EQ(store->GetInt("money_v", 0), 200);
    {
        engine::PreferenceStore::Batch batch(*store);
        store->SetInt("money_v", 210);
        store->SetInt("last_question_v", 1);
        EXPECT_THROW(batch.Commit(), std::runtime_error);
    }
    EXPECT_EQ(store->GetInt("money_v", 0), 200);
    EXPECT_FALSE(store->HasKey("last_question_v"));
    texts->full = false;
    EXPECT_EQ(Open()->GetInt("money_v", 0), 200);
}

// What the storage holds is outside input: a text that is no store is kept aside and the game
// starts afresh; a value of another kind reads as the default, and the protected values treat
// it as tampered and log it with the key and where it lives, as over the SQLite file.
TEST_F(WebPreferenceStoreTest, DamagedDataIsLoggedAndResetAndNeverCrashes) {
    const engine::Context context;
    std::vector<std::string> log;
    engine::Debug::SetSink([&](const std::string& line) { log.push_back(line); });
    for (const char* text : {"", "not json", "[1, 2]", "{\"money_v\": 150", "null", "\"x\""}) {
        SCOPED_TRACE(text);
        texts->values = {{WebPreferenceStore::DefaultKey, text}};
        log.clear();
        auto store = Open();
        EXPECT_FALSE(store->HasKey("money_v"));
        EXPECT_EQ(texts->values.at("picquiz.prefs.damaged"), text);
        EXPECT_EQ(log, std::vector<std::string>{
                           "[WebPrefs] picquiz.prefs in the test's storage does not hold the "
                           "game's saved values (not a JSON object): it is kept as "
                           "picquiz.prefs.damaged and the game starts afresh"});
    }

    const std::string where = "preference store 'picquiz.prefs in the test's storage'";
    for (const char* value : {"\"abc\"", "4294967446", "150.5", "{}", "null", "true", "[150]"}) {
        SCOPED_TRACE(value);
        texts->values = {
            {WebPreferenceStore::DefaultKey,
             std::string("{\"money_v\":") + value + ",\"money_h\":\"" + Money150 + "\"}"}};
        const testing_support::Run run(Open());
        log.clear();
        EXPECT_THROW(PrefHashedValContainer::GetInt("money")->Value(), std::runtime_error);
        EXPECT_EQ(PrefHashedValContainer::GetInt("money")->Value(), 0) << "reset once rejected";
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.front(), "[PrefHashedValContainer] LoadInt : 'money_v' in " + where +
                                   " holds no 32-bit integer: treated as tampered");
    }
    // A whole store that holds 150 with its hash reads as 150.
    texts->values = {{WebPreferenceStore::DefaultKey,
                      std::string(R"({"money_v":150,"money_h":")") + Money150 + "\"}"}};
    {
        const testing_support::Run run(Open());
        EXPECT_EQ(PrefHashedValContainer::GetInt("money")->Value(), 150);
    }
    engine::Debug::SetSink(nullptr);
}

}  // namespace
