// Catalogues found by fuzzing that once escaped the loader's documented errors.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "engine/Resources.h"
#include "model/QuestionsContainer.h"
#include "support/FreshState.h"
#include "support/ScopedTempDir.h"

namespace fs = std::filesystem;

namespace {
// A temporary resources folder for the test's lifetime.
struct TempRoot {
    testing_support::ScopedTempDir dir{"pq-catalogue-ovf"};
    const fs::path& root = dir.Path();
    TempRoot() { fs::create_directories(root / "questions/model"); }
};

// A number beyond a double is the JSON reader's out_of_range, not its parse_error: it came
// out of the loader as that, without the resource's name, past callers that catch
// std::runtime_error as the loader promises.
TEST(CatalogueFuzzRegressionTest, NumbersBeyondADoubleFailAsNotJson) {
    const TempRoot temp;
    const char* texts[] = {
        R"({"questions":[],"count":1e400})",
        R"({"questions":[{"name":"a","questionType":"Logic","spriteName":"s","words":"w",)"
        R"("n":-5e805}]})",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        temp.dir.Write("questions/model/questions.json", text);
        // A run of its own: the catalogue is read once per run.
        const testing_support::FreshStore run;
        engine::Resources::SetRoot(temp.root);
        try {
            QuestionsContainer::GetQuestions();
            ADD_FAILURE() << "loaded";
        } catch (const std::runtime_error& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("questions/model/questions"), std::string::npos) << message;
            EXPECT_NE(message.find("not JSON"), std::string::npos) << message;
        }
    }
}
}  // namespace
