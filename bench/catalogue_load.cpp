// Loading the question catalogue through the game's own loader (file read, JSON parse, records)
// at 100, 10,000 and 100,000 generated questions.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/Context.h"
#include "engine/Resources.h"
#include "model/JsonFileQuestionLoader.h"

namespace {
// Writes a synthetic question catalogue into a temporary folder, makes that folder the resource
// root and times loading it. The catalogue is built before the timed loop and deleted after it, so
// neither step counts towards the result.
constexpr std::array<const char*, 7> kTypes = {"Logic",  "Country", "Eyes",   "Face",
                                               "Shadow", "Missing", "Overall"};

// A resource root holding only a catalogue of `count` questions, shaped like the shipped one.
class GeneratedCatalogue {
public:
    // The process id and the count in the folder name keep parallel runs and the different sizes
    // apart.
    explicit GeneratedCatalogue(int count)
        : root_(std::filesystem::temp_directory_path() /
                ("picquiz-bench-catalogue-" + std::to_string(getpid()) + "-" +
                 std::to_string(count))) {
        std::filesystem::create_directories(root_ / "questions/model");
        std::ofstream out(root_ / "questions/model/questions.json");
        out << "{\n  \"questions\": [";
        for (int i = 0; i < count; ++i) {
            const std::string name = std::string("question_") + std::to_string(i);
            // The comma goes before each entry but the first, as JSON allows none after the last.
            // Types repeat in turn: question 9 gets index 9 % 7 = 2, "Eyes".
            out << (i == 0 ? "\n" : ",\n") << "    {\n      \"name\": \"" << name
                << "\",\n      \"questionType\": \""
                << kTypes[static_cast<std::size_t>(i) % kTypes.size()]
                << "\",\n      \"spriteName\": \"" << name << "\",\n      \"words\": \"words_"
                << name << "\"\n    }";
        }
        out << "\n  ]\n}\n";
        // The stream is flushed and closed only when the constructor returns, so nothing may load
        // the catalogue earlier.
        engine::Resources::SetRoot(root_);
    }
    ~GeneratedCatalogue() {
        // With an error code, a failed removal doesn't throw out of the destructor, which would
        // end the program.
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    // A copy's destructor would delete the folder while the other object still needs it.
    GeneratedCatalogue(const GeneratedCatalogue&) = delete;
    GeneratedCatalogue& operator=(const GeneratedCatalogue&) = delete;

private:
    std::filesystem::path root_;
};

void BM_CatalogueLoad(benchmark::State& state) {
    const engine::Context context;
    const GeneratedCatalogue catalogue(static_cast<int>(state.range(0)));
    JsonFileQuestionLoader loader;
    for (auto _ : state) {
        benchmark::DoNotOptimize(loader.LoadQuestions());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CatalogueLoad)
    ->ArgName("questions")
    ->Arg(100)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
