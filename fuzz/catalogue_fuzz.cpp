// The question catalogue is a resource read at the first request, and the content check reads
// it the same way: fed through a temporary resources root, as the game would meet a bad file.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Context.h"
#include "engine/PreferenceStore.h"
#include "engine/Resources.h"
#include "localization/TextHelper.h"
#include "model/JsonFileQuestionLoader.h"
#include "model/Question.h"
#include "model/QuestionType.h"
#include "model/QuestionsContainer.h"
#include "tool/ContentCheck.h"

namespace fs = std::filesystem;

namespace {
fs::path& Root() {
    static fs::path root;
    return root;
}

void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

void RemoveRoot() {
    std::error_code ec;
    fs::remove_all(Root(), ec);
}

// A picture "decodes" when it has bytes, and fonts and clips always do: the check's own logic
// is under test, not a decoder.
std::optional<ContentCheck::PictureSize> Decode(const std::vector<std::uint8_t>& bytes,
                                                std::string& error) {
    if (bytes.empty()) {
        error = "empty";
        return std::nullopt;
    }
    return ContentCheck::PictureSize{ContentCheck::PictureSide, ContentCheck::PictureSide};
}

const ContentCheck::Decoders Decoders{
    &Decode, [](const std::vector<std::uint8_t>&, std::string_view) { return std::string(); },
    [](const std::vector<std::uint8_t>&) { return std::string(); }};
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::string pattern = (fs::temp_directory_path() / "pq_catalogue_fuzz_XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::abort();
    }
    Root() = pattern;
    std::atexit(RemoveRoot);
    // Two small locales whose words keys match the seed catalogues, and one picture pair.
    Write(Root() / "languages/en/words.properties",
          "alphabet=ABCDEFGHIJKLMNOPQRSTUVWXYZ-\nwords_shadow_apple=APPLE\n"
          "words_face_cat_dog=CAT|DOG\n");
    Write(Root() / "languages/ru/words.properties",
          "alphabet=\\u0410\\u0411\\u0412\\u0413-\nwords_shadow_apple=\\u0410\\u0411\n");
    Write(Root() / "questions/images/shadow_apple.jpg", "x");
    Write(Root() / "questions/images/shadow_apple_ok.jpg", "x");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Write(Root() / "questions/model/questions.json",
          std::string(reinterpret_cast<const char*>(data), size));

    // A run of its own for each input: the catalogue and the tables are read once per run.
    std::optional<engine::Context> run(std::in_place);
    engine::Resources::SetRoot(Root());
    try {
        for (const auto& question : *QuestionsContainer::GetQuestions()) {
            static_cast<void>(question.IsOneLine());
            static_cast<void>(QuestionTypeName(question.Type()));
            static_cast<void>(ContentCheck::SplitWords(question.Words()));
        }
        static_cast<void>(QuestionsContainer::GetProgress());
    } catch (const std::runtime_error&) {
        // Missing, not JSON or not shaped as a catalogue; the message names the resource.
    } catch (const std::invalid_argument&) {
        // An unknown questionType.
    }

    run.reset();
    run.emplace();
    engine::Resources::SetRoot(Root());
    const auto report = ContentCheck::Run({"alphabet"}, Decoders);
    for (const auto& fault : report.faults) {
        static_cast<void>(fault.ToString());
    }
    return 0;
}
