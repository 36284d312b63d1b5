// The catalogue is read as the parser goes, with no document in memory; it reads every file as
// a parsed document would be read: the first fault in file order, "not JSON" before any other,
// a key given twice counting with its last value, other members passed over.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Context.h"
#include "engine/Resources.h"
#include "model/JsonFileQuestionLoader.h"
#include "support/ScopedTempDir.h"

namespace {
// "ok:NAME,NAME" for the questions loaded, else the error's kind and the part of its message
// after the resource's name.
std::string Outcome(const std::string& text) {
    const engine::Context run;
    const testing_support::ScopedTempDir dir("pq-catalogue-reader");
    dir.Write("questions/model/questions.json", text);
    engine::Resources::SetRoot(dir.Path());
    const auto after = [](const std::string& message) {
        const auto at = message.find("': ");
        return at == std::string::npos ? message : message.substr(at + 3);
    };
    try {
        std::string names;
        for (const Question& q : JsonFileQuestionLoader().LoadQuestions()) {
            names += (names.empty() ? "" : ",") + q.Name() + "/" + q.SpriteName() + "/" + q.Words();
        }
        return "ok:" + names;
    } catch (const std::invalid_argument& e) {
        return "type:" + after(e.what());
    } catch (const std::runtime_error& e) {
        const std::string what = after(e.what());
        return what.rfind("not JSON", 0) == 0 ? "not JSON" : "shape:" + what;
    }
}

const std::string Good = R"({"name":"a","questionType":"Logic","spriteName":"s","words":"w"})";

TEST(CatalogueReaderTest, ReadsEveryFileAsItsParsedDocumentReads) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"({"questions":[)" + Good + "]}", "ok:a/s/w"},
        // Other members, whatever they hold, at every level.
        {R"({"v":{"questions":5},"questions":[{"x":[1,{"name":7}],"name":"a","y":{"z":[]},)"
         R"("questionType":"Face","spriteName":"s","words":"w"}],"w":[{"a":1}]})",
         "ok:a/s/w"},
        // A key given twice: the last value counts, for the array and for a member.
        {R"({"questions":5,"questions":[)" + Good + "]}", "ok:a/s/w"},
        {R"({"questions":[)" + Good + R"(],"questions":{}})", "shape:has no array \"questions\""},
        {R"({"questions":[{"name":"a","name":"b","questionType":"Logic","spriteName":"s",)"
         R"("words":"w"}]})",
         "ok:b/s/w"},
        {R"({"questions":[{"name":"a","questionType":"Logic","spriteName":"s","words":"w",)"
         R"("name":{"x":1}}]})",
         "shape:questions[0] has no string \"name\""},
        // The first fault in file order, of whichever kind.
        {R"({"questions":[{"name":"a","questionType":"Nope","spriteName":"s","words":"w"},)"
         R"({"name":"b"}]})",
         "type:questions[0] has the unknown questionType \"Nope\""},
        {R"({"questions":[)" + Good + R"(,[)" + Good +
             R"(],{"name":"b","questionType":"X",)"
             R"("spriteName":"s","words":"w"}]})",
         "shape:questions[1] is not an object"},
        {R"({"questions":[)" + Good + R"(,{"questionType":"Logic"},7]})",
         "shape:questions[1] has no string \"name\""},
        // Not JSON before anything else; the document's own shape after its members.
        {R"([1,2)", "not JSON"},
        {R"({"questions":[5]} x)", "not JSON"},
        {R"("questions")", "shape:not a JSON object"},
        {R"([{"questions":[]}])", "shape:not a JSON object"},
        {R"({"list":{"questions":[]}})", "shape:has no array \"questions\""},
        {R"({"questions":[]})", "ok:"},
    };
    for (const auto& [text, outcome] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(Outcome(text), outcome);
    }
}
}  // namespace
