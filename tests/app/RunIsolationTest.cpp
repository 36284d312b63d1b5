// Every process-wide table of the game belongs to a run (an engine context): a run fills them
// all, and the next run in the same process finds none of it, without anyone resetting anything.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "app/Messenger.h"
#include "app/StaticContainer.h"
#include "data/PrefHashedValContainer.h"
#include "engine/ScriptHooks.h"
#include "localization/TextHelper.h"
#include "model/IQuestionLoader.h"
#include "model/QuestionsContainer.h"
#include "scenes/ServiceHolder.h"
#include "services/CloudKeyValueStore.h"
#include "services/HouseAds.h"
#include "services/MemoryCloudBackend.h"
#include "services/NativeServices.h"
#include "support/EngineHarness.h"

namespace {

// A single question tells this loader apart from the game's own catalogue, which has more than
// one.
class OneQuestion final : public IQuestionLoader {
public:
    std::vector<Question> LoadQuestions() override {
        return {Question("q", QuestionType::Logic, "logic_1", "Q_logic_1")};
    }
};

struct Listener {
    int calls = 0;
    void OnData() { ++calls; }
};

TEST(RunIsolationTest, TheNextRunFindsNothingOfThePreviousOne) {
    // Lives outside both runs, so it could still count a call if its callback were carried over
    // into the second one.
    Listener listener;
    {
        // Belongs to the inner block, whose end destroys the harness and with it the first run,
        // before the second harness is created.
        testing_support::EngineHarness first;
        first.Engine().RegisterScene("Holder", [](engine::Scene&) { BuildServiceHolder(); });
        first.Engine().LoadSceneNow("Holder");
        ASSERT_NE(StaticContainer::Instance(), nullptr);
        Messenger::AddListener("DataUpdated", {&listener, &Listener::OnData});
        TextHelper::OnLanguageChanged("ru");
        QuestionsContainer::SetQuestionLoader(std::make_unique<OneQuestion>());
        // Asking for the questions makes the first run load its list, so both the loader and a
        // loaded list are there to be left behind.
        ASSERT_EQ(QuestionsContainer::GetQuestions()->size(), 1u);
        PrefHashedValContainer::GetInt("money")->SetValue(150);
        HouseAds::Settings failing;
        failing.failLoads = true;
        HouseAds::SetRunSettings(failing);
        NativeServices::Cloud().Initialize("alice");
        ScriptHooks::AddDumpExtender([](nlohmann::json& dump) { dump["first"] = true; });
        ScriptHooks::SetLetterTapper([](const std::string&) { return true; });
    }

    testing_support::EngineHarness second;
    // No scene has been loaded in this run, so a holder found here could only come from the first
    // one.
    EXPECT_EQ(StaticContainer::Instance(), nullptr);
    EXPECT_EQ(StaticContainer::MusicPlayer(), nullptr);
    EXPECT_FALSE(Messenger::HasListeners("DataUpdated"));
    Messenger::Broadcast("DataUpdated");
    EXPECT_EQ(listener.calls, 0);
    EXPECT_FALSE(TextHelper::LoadedLocaleFolder());
    EXPECT_TRUE(TextHelper::Table().empty());
    // More than one question means that neither OneQuestion nor the list it produced is still in
    // use.
    EXPECT_GT(QuestionsContainer::GetQuestions()->size(), 1u) << "the catalogue of resources/";
    // The first run stored 150 under this name; 0 is what a value never set reads as.
    EXPECT_EQ(PrefHashedValContainer::GetInt("money")->Value(), 0);
    EXPECT_FALSE(HouseAds::RunSettings().failLoads);
    EXPECT_FALSE(NativeServices::Cloud().IsInitialized());
    nlohmann::json dump = nlohmann::json::object();
    // Runs the registered extenders over an empty object; the first run's would leave its "first"
    // key there.
    ScriptHooks::ExtendDump(dump);
    EXPECT_FALSE(dump.contains("first"));
    EXPECT_FALSE(ScriptHooks::GetLetterTapper());
}

}  // namespace
