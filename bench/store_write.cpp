// Durable writes to the preference store: a real SQLite file with synchronous=FULL, so the time
// includes the sync to disk (of the disk that holds the working folder). Wall time: the process
// mostly waits on the disk.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "data/PrefsTransaction.h"
#include "engine/Context.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/Resources.h"
#include "model/Constants.h"
#include "model/MoneyHelper.h"
#include "model/ThemeGame.h"
#include "platform/sqlite/SqlitePreferenceStore.h"

namespace {
std::filesystem::path StoreFile(const char* what) {
    return std::filesystem::current_path() /
           ("picquiz-bench-" + std::string(what) + "-" + std::to_string(getpid()) + ".sqlite");
}

// One SetInt: one transaction, one sync.
void BM_StoreDurableWrite(benchmark::State& state) {
    const std::filesystem::path file = StoreFile("store");
    {
        const auto store = platform::SqlitePreferenceStore::Open(file);
        std::int32_t value = 0;
        for (auto _ : state) {
            store->SetInt("money", ++value);
        }
    }
    std::filesystem::remove(file);
}
BENCHMARK(BM_StoreDurableWrite)->UseRealTime()->Unit(benchmark::kMillisecond);

// A right answer's outcome as the game scene commits it: the progress moves on and the coins
// are added, each protected value with its hash, in one store transaction (both values and both
// hashes, committed and synced together).
void BM_OutcomeTransaction(benchmark::State& state) {
    const std::filesystem::path file = StoreFile("outcome");
    {
        engine::Context context;
        engine::Debug::SetSink([](const std::string&) {});
        engine::Resources::SetRoot(PICQUIZ_RESOURCES_DIR);
        engine::Prefs::Install(platform::SqlitePreferenceStore::Open(file));
        ThemeGame game;
        constexpr int Slots = 6;
        for (auto _ : state) {
            PrefsTransaction writes({Constants::PrefLastQuestion, MoneyHelper::PrefMoney});
            game.OnCurrentQuestionCompleted();
            game.AddInputCharsCount(Slots);
            MoneyHelper::AddMoney(game.GetInputCharsCount());
            writes.Commit();
        }
    }
    std::filesystem::remove(file);
}
BENCHMARK(BM_OutcomeTransaction)->UseRealTime()->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
