/*
 * Runs ContentCheck against the game's real resources and against small resource trees built in a
 * temporary folder. The fixture copies in a font and the clips, a test adds a catalogue, pictures
 * and text tables, and Check points engine::Resources at the folder before it runs the check.
 * Faults are mostly compared as lines of text, sorted where their order does not matter. The
 * remaining tests call the clip check, the key list parser and the word splitter directly.
 */
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/Resources.h"
#include "localization/TextHelper.h"
#include "model/QuestionsContainer.h"
#include "platform/sdl/SdlContentCheck.h"
#include "platform/sdl/SdlImageDecoder.h"
#include "support/FreshState.h"
#include "support/ScopedTempDir.h"
#include "tool/ContentCheck.h"

namespace fs = std::filesystem;

namespace {
// Adapts the platform decoder to the signature ContentCheck takes: no image becomes nullopt, with
// the message left to the decoder, and of a decoded picture only the size is passed on.
std::optional<ContentCheck::PictureSize> SdlDecode(const std::vector<std::uint8_t>& bytes,
                                                   std::string& error) {
    const auto image = platform::sdl::DecodeImage(bytes, &error);
    if (!image) {
        return std::nullopt;
    }
    return ContentCheck::PictureSize{image->width, image->height};
}

// Only the picture decoder can be swapped, so that a test about words can do without real
// pictures; fonts and clips go through the SDL checks either way.
ContentCheck::Decoders SdlDecoders(decltype(ContentCheck::Decoders::picture) picture = SdlDecode) {
    return {std::move(picture), &platform::sdl::CheckFont, &platform::sdl::CheckClip};
}

std::vector<std::string> Lines(const std::vector<ContentCheck::Fault>& faults) {
    std::vector<std::string> lines;
    for (const auto& fault : faults) {
        lines.push_back(fault.ToString());
    }
    return lines;
}

// One record of the catalogue. WriteCatalogue stores type under "questionType" and the other
// members under their own names.
struct FixtureQuestion {
    std::string name;
    std::string type;
    std::string spriteName;
    std::string words;
    // It is a json value rather than a string so that a test can also write a title that is no
    // text, such as the number 5.
    nlohmann::json title = nullptr;  // the optional "title" member, left out when null
};

class ContentCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A font and every clip the game plays, so that a fixture lacks only what a test says.
        const fs::path real = PICQUIZ_RESOURCES_DIR;
        fs::create_directories(root_ / "fonts");
        fs::copy_file(real / "fonts" / "Manrope-Bold.ttf", root_ / "fonts" / "Manrope-Bold.ttf");
        fs::create_directories(root_ / "audio");
        for (const char* clip :
             {"music_game", "sound_click", "sound_dialog", "sound_put", "sound_clean",
              "sound_correctly", "sound_draw", "sound_game_over"}) {
            // The same recording serves under each name: the tests need clips that exist and
            // decode, whatever they sound like.
            fs::copy_file(real / "audio" / "sound_click.ogg",
                          root_ / "audio" / (std::string(clip) + ".ogg"));
        }
    }

    // Replaces a file that is already there, which the tests use to put damaged bytes in place of
    // a good picture, font or clip.
    void Write(const std::string& path, const std::string& bytes) { dir_.Write(path, bytes); }

    void WriteCatalogue(const std::vector<FixtureQuestion>& questions) {
        nlohmann::json list = nlohmann::json::array();
        for (const auto& q : questions) {
            nlohmann::json record = {{"name", q.name},
                                     {"questionType", q.type},
                                     {"spriteName", q.spriteName},
                                     {"words", q.words}};
            if (!q.title.is_null()) {
                record["title"] = q.title;
            }
            list.push_back(record);
        }
        Write("questions/model/questions.json", nlohmann::json{{"questions", list}}.dump());
    }

    // A single-colour picture of the given side, as JPEG or PNG bytes under a ".jpg" name.
    void WritePicture(const std::string& spriteName, int side, bool jpeg) {
        // The name may climb out of the images folder: "../../ui/button" ends up as ui/button.jpg
        // under the root.
        const fs::path file = root_ / ("questions/images/" + spriteName + ".jpg");
        fs::create_directories(file.parent_path());
        SDL_Surface* surface =
            SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_RGBA32);
        // A failed ASSERT leaves only this helper; the calling test goes on, already marked as
        // failed.
        ASSERT_NE(surface, nullptr) << SDL_GetError();
        SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 200, 120, 40, 255));
        const int saved =
            jpeg ? IMG_SaveJPG(surface, file.c_str(), 90) : IMG_SavePNG(surface, file.c_str());
        SDL_FreeSurface(surface);
        ASSERT_EQ(saved, 0) << IMG_GetError();
    }

    ContentCheck::Report Check(const std::vector<std::string>& keys,
                               const ContentCheck::Decoders& decoders = SdlDecoders()) {
        // The root is static state that other tests set too, so it is set right before each run.
        engine::Resources::SetRoot(root_);
        return ContentCheck::Run(keys, decoders);
    }

    // An optional lets a test end one run and start the next in the middle of its body.
    std::optional<testing_support::FreshStore> run_{std::in_place};
    testing_support::ScopedTempDir dir_{"pq-content"};
    // Initialised from dir_, so it must stay declared after it.
    const fs::path root_ = dir_.Path();
};

TEST_F(ContentCheckTest, RealContentHasNoFault) {
    const fs::path resources = PICQUIZ_RESOURCES_DIR;
    std::ifstream in(resources / "../tools/content/required_keys.txt", std::ios::binary);
    ASSERT_TRUE(in) << "the key list beside the content scripts";
    const auto keys =
        ContentCheck::ParseKeyList(std::string(std::istreambuf_iterator<char>(in), {}));
    // A key known to be in the list proves that it was read and parsed; with an empty list no key
    // could be reported missing.
    ASSERT_NE(std::find(keys.begin(), keys.end(), "alphabet"), keys.end());

    engine::Resources::SetRoot(resources);
    const auto report = ContentCheck::Run(keys, SdlDecoders());

    // Rules out a report that has no faults only because there were no questions to look at.
    EXPECT_GT(report.questionCount, 0u);
    EXPECT_EQ(Lines(report.faults), std::vector<std::string>{});
}

// Each question breaks several rules at once, so the test also shows that one fault does not hide
// the others.
TEST_F(ContentCheckTest, BrokenFixtureReportsEachFaultWithItsQuestion) {
    // Zoo's own title is in one table only; Pair's is no text key at all and is passed over.
    WriteCatalogue({{"Zoo", "Logic", "zoo", "Words_zoo", "Title_odd"},
                    {"Pair", "Face", "pair", "Words_pair", 5}});
    WritePicture("zoo", 512, true);  // its "_ok" is missing
    // PNG bytes under a ".jpg" name are accepted, so the only fault expected for this file is its
    // size.
    WritePicture("pair", 256, false);
    WritePicture("pair_ok", 512, true);
    // Overwrites the good JPEG written just above: the file exists but holds no picture.
    Write("questions/images/pair_ok.jpg", "not a picture");
    // 'Z' is only the never-drawn last character of the English alphabet.
    Write("languages/en/main.properties",
          "alphabet=ABCDEFGHIJKLMNOPQRSTUVWXYZ\nToast_x=Hi\nWords_zoo=ZOO\nWords_pair=CAT|A\n"
          "Title_odd=Odd?\n");
    // No "Ё" in this alphabet; no Toast_x and no Words_zoo in this locale.
    Write("languages/ru/main.properties",
          "alphabet=АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ-\nWords_pair=КОТ|ПЁС\n");

    // Toast_x is asked for but stands only in the English table, hence one fault for ru and none
    // for en.
    const auto report = Check({"alphabet", "Toast_x"});

    EXPECT_EQ(report.questionCount, 2u);
    auto lines = Lines(report.faults);
    std::sort(lines.begin(), lines.end());
    std::vector<std::string> expected = {
        "ru: missing key 'Toast_x' that the game asks for",
        "Zoo: en: 'ZOO' uses 'Z', not among the alphabet's drawn letters",
        "Zoo: ru: words key 'Words_zoo' missing",
        "Zoo: picture 'questions/images/zoo_ok.jpg' missing",
        "Pair: en: one-letter word 'A' (the pool could never hide it)",
        "Pair: ru: 'ПЁС' uses 'Ё', not among the alphabet's drawn letters",
        "Pair: picture 'questions/images/pair.jpg' is 256x256, 512x512 wanted",
        "Pair: picture 'questions/images/pair_ok.jpg' does not decode: neither a JPEG nor a PNG "
        "picture",
        "Zoo: ru: title key 'Title_odd' missing (its type's title shows instead)",
    };
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(lines, expected);
}

// Puts one answer at a time into an otherwise faultless fixture and expects exactly the faults
// listed for its English text.
TEST_F(ContentCheckTest, AnswerWordsMustFitTheSlotsAndThePool) {
    struct Case {
        std::string type;
        std::string text;
        std::vector<std::string> faults;  // of the English answer, after "Q: en: "
    };
    // The cases sit on both sides of each limit: 12 code units pass and 13 do not; two words of 10
    // letters fill the pool of 20, while two of 11 make 22. Only a bar separates words, so "AB CD"
    // counts as one, and the empty piece in "AB||CD" counts as a third word and is a fault of its
    // own.
    const std::vector<Case> cases = {
        {"Logic", "ABCDEFGHIJKL", {}},
        {"Logic", "AB CD", {}},
        {"Face", "ABCDEFGHIJ|KLMNOPQRST", {}},
        {"Logic", "ABCDEFGHIJKLM", {"word 'ABCDEFGHIJKLM' is 13 code units, at most 12"}},
        {"Face",
         "ABCDEFGHIJK|LMNOPQRSTUV",
         {"'ABCDEFGHIJK|LMNOPQRSTUV' has 22 letters, the pool holds 20"}},
        {"Face", "AB CD", {"'AB CD' has 1 words, 2 expected for Face"}},
        {"Logic", "AB|CD", {"'AB|CD' has 2 words, 1 expected for Logic"}},
        {"Face", "AB||CD", {"'AB||CD' has 3 words, 2 expected for Face", "empty word in 'AB||CD'"}},
        {"Logic", "AB ", {"word 'AB ' has a leading, trailing or double space"}},
        {"Logic", "A B", {}},
        {"Logic", "B", {"one-letter word 'B' (the pool could never hide it)"}},
    };
    // Reports 512x512 for whatever bytes it gets, so the one-byte picture files below pass and
    // only the words can cause faults.
    const auto anySize = SdlDecoders([](const std::vector<std::uint8_t>&, std::string&) {
        return std::optional<ContentCheck::PictureSize>({512, 512});
    });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type + " '" + c.text + "'");
        // A run for each case: the catalogue and the tables are read once per run.
        run_.reset();
        run_.emplace();
        // The folder stays the same from case to case; these files are written over those of the
        // case before.
        WriteCatalogue({{"Q", c.type, "q", "Words_q"}});
        Write("questions/images/q.jpg", "x");
        Write("questions/images/q_ok.jpg", "x");
        // The closing '-' takes the place of the last character, which is never drawn, so A to Z
        // all count as drawn letters here.
        Write("languages/en/main.properties",
              "alphabet=ABCDEFGHIJKLMNOPQRSTUVWXYZ-\nWords_q=" + c.text + "\n");
        Write("languages/ru/main.properties",
              std::string("alphabet=АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ-\nWords_q=") +
                  (c.type == "Face" ? "КОТ|ПЕС" : "КОТ") + "\n");

        const auto report = Check({"alphabet"}, anySize);

        std::vector<std::string> expected;
        for (const auto& fault : c.faults) {
            expected.push_back("Q: en: " + fault);
        }
        // Compared unsorted: where a case has two faults, their order counts as well.
        EXPECT_EQ(Lines(report.faults), expected);
    }
}

// Expects one fault for each damaged, missing or insufficient resource and none for the good files
// beside them.
TEST_F(ContentCheckTest, EveryResourceMustDecodeWholeAndEveryPlayedClipBeThere) {
    WriteCatalogue({{"Cat", "Logic", "cat", "Words_cat"}});
    WritePicture("cat_ok", 512, true);
    WritePicture("spare", 512, true);  // in no question: still a resource that must decode
    // This picture must pass at 64x64: the 512x512 rule is expected to hold for the pictures of
    // questions only.
    WritePicture("../../ui/button", 64, false);
    Write("languages/en/main.properties",
          "alphabet=ABCDEFGHIJKLMNOPQRSTUVWXYZ-\nWords_cat=CAT\nToast_x=Cat\n");
    // A character the font has no glyph for.
    Write("languages/ru/main.properties",
          "alphabet=АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ-\nWords_cat=КОТ\nToast_x=猫\n");
    // Keeps the first bytes of a file. The content is read into memory before Write, which
    // truncates the file on opening it.
    const auto cut = [&](const std::string& path, std::size_t keep) {
        std::ifstream in(root_ / path, std::ios::binary);
        const std::string bytes(std::istreambuf_iterator<char>(in), {});
        Write(path, bytes.substr(0, keep));
    };
    // The truncated pictures of support's reports: a JPEG's first 2,000 bytes, half a PNG.
    const auto picture = [&](const std::string& from, const std::string& to, std::size_t keep) {
        fs::create_directories((root_ / to).parent_path());
        fs::copy_file(fs::path(PICQUIZ_RESOURCES_DIR) / from, root_ / to);
        cut(to, keep);
    };
    // Takes the place of the question's main picture, so the fault is expected under the
    // question's name "Cat" and not under the file's path.
    picture("questions/images/country_brazil.jpg", "questions/images/cat.jpg", 2000);
    picture("ui/panel.png", "ui/panel.png", 3000);
    // A font file begins with its table directory, which this cut leaves in place, so the fault is
    // expected to name a table.
    cut("fonts/Manrope-Bold.ttf", 100'000);
    // This font stays whole, so its one fault is the missing glyph. The character, U+732B, stands
    // in the Russian Toast_x, a key that is not in the list given to Check: texts count even when
    // their key is not asked for.
    fs::copy_file(fs::path(PICQUIZ_RESOURCES_DIR) / "fonts" / "Manrope-ExtraBold.ttf",
                  root_ / "fonts" / "Manrope-ExtraBold.ttf");
    // The clip still begins as a valid Ogg file; only its last page comes up short.
    cut("audio/sound_put.ogg", fs::file_size(root_ / "audio" / "sound_put.ogg") - 10);
    fs::remove(root_ / "audio" / "sound_draw.ogg");

    const auto report = Check({"alphabet"});

    auto lines = Lines(report.faults);
    std::sort(lines.begin(), lines.end());
    // Some entries are only the beginning of a line, where it goes on with a decoder's message or
    // a table's name.
    std::vector<std::string> expected = {
        "Cat: picture 'questions/images/cat.jpg' does not decode: JPEG: ",
        "audio/sound_draw: clip missing: the game plays it by name",
        "audio/sound_put: clip: truncated: its last page is cut short",
        "fonts/Manrope-Bold: font: table '",
        "fonts/Manrope-ExtraBold: font: has no glyph for U+732B of the texts",
        "ui/panel: picture does not decode: PNG: ",
    };
    std::sort(expected.begin(), expected.end());
    // A different count ends the test here, because the loop below reads both lists at the same
    // index.
    ASSERT_EQ(lines.size(), expected.size()) << ::testing::PrintToString(lines);
    // Pairing by index works because no expected beginning is a prefix of another, so the full
    // lines sort in the same order as their beginnings.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Searching backwards from position 0 can match only at the start, so a result of 0 means
        // "begins with".
        EXPECT_EQ(lines[i].rfind(expected[i], 0), 0u) << lines[i];
    }
}

TEST_F(ContentCheckTest, ClipsDecodeWholeOrSayWhy) {
    std::ifstream in(fs::path(PICQUIZ_RESOURCES_DIR) / "audio" / "sound_correctly.ogg",
                     std::ios::binary);
    const std::vector<std::uint8_t> clip(std::istreambuf_iterator<char>(in), {});
    std::vector<std::uint8_t> damaged = clip;
    // Flips a single bit and keeps the length; each Ogg page carries a checksum, which the changed
    // page no longer matches.
    damaged[damaged.size() / 2] ^= 0x40;
    std::vector<std::uint8_t> twoStreams = clip;
    // Adds the clip's own first 200 bytes, so that a second stream begins after the first has
    // ended and then breaks off.
    twoStreams.insert(twoStreams.end(), clip.begin(), clip.begin() + 200);
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        std::string fault;
    };
    // The 58 bytes stop exactly where a page does, so no page is broken and the fault has to come
    // from the stream ending too early.
    const std::vector<Case> cases = {
        {"whole", clip, ""},
        {"damaged in the middle", damaged, "damaged: "},
        {"cut at a page's end", {clip.begin(), clip.begin() + 58}, "truncated: "},
        {"junk after the end", twoStreams, "truncated: "},
        {"not a sound", {'n', 'o', 'p', 'e'}, "does not decode: "},
        {"empty", {}, "empty file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string fault = platform::sdl::CheckClip(c.bytes);
        // No fault needs a branch of its own: every text begins with the empty string, so the
        // comparison below would pass whatever the clip check said.
        if (c.fault.empty()) {
            EXPECT_EQ(fault, "");
        } else {
            EXPECT_EQ(fault.rfind(c.fault, 0), 0u) << fault;
        }
    }
}

TEST_F(ContentCheckTest, UnreadableCatalogueAndTableAreFaultsNotCrashes) {
    // The type is "face" where the other tests write "Face", and the whole catalogue is expected
    // to be refused, leaving a count of 0.
    Write("questions/model/questions.json",
          R"({"questions":[{"name":"Q","questionType":"face","spriteName":"q","words":"W"}]})");
    // One table repeats a key and the other has an escape whose digits are not hexadecimal. Both
    // must be reported along with the catalogue, so no failed load may end the check.
    Write("languages/en/main.properties", "alphabet=AB-\nalphabet=CD-\n");
    Write("languages/ru/main.properties", "alphabet=АБ-\nbad=\\u00zz\n");

    const auto report = Check({"alphabet"});

    EXPECT_EQ(report.questionCount, 0u);
    // Finds a fault by its subject and the beginning of its message; further faults in the report
    // are allowed.
    const auto has = [&](const std::string& subject, const std::string& start) {
        return std::any_of(report.faults.begin(), report.faults.end(), [&](const auto& f) {
            return f.subject == subject && f.message.starts_with(start);
        });
    };
    EXPECT_TRUE(has("catalogue", "does not load: "))
        << ::testing::PrintToString(Lines(report.faults));
    EXPECT_TRUE(has("en", "text table does not load: "));
    EXPECT_TRUE(has("ru", "text table does not load: "));
}

// The input mixes both kinds of line end, an indented comment, spaces around a key and a last line
// without a newline.
TEST(ContentCheckParse, KeyListSkipsBlankAndCommentLinesAndTrims) {
    EXPECT_EQ(ContentCheck::ParseKeyList("alphabet\r\n\n  # note\n Menu_play \nlast"),
              (std::vector<std::string>{"alphabet", "Menu_play", "last"}));
}

// There is one piece more than there are bars: "A B|C||" has three bars and gives four pieces, and
// the empty text gives one empty piece.
TEST(ContentCheckParse, WordsSplitAtTheBarKeepingEmptyPieces) {
    EXPECT_EQ(ContentCheck::SplitWords("A B|C||"), (std::vector<std::string>{"A B", "C", "", ""}));
    EXPECT_EQ(ContentCheck::SplitWords(""), (std::vector<std::string>{""}));
}
}  // namespace
