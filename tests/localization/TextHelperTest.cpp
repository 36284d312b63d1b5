/*
 * Tests how the static text lookup fills its one table on demand from the folder of the current
 * locale. Each test writes small files under languages/, makes lookups, then checks the returned
 * texts, the recorded folder and the number of load lines in the log, which tells a fresh load
 * from an answer out of memory. The cases cover a clean load, a language switch, an empty folder
 * and loads that stop halfway. What a failed load leaves in the table decides whether the next
 * lookup tries again.
 */
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "LocalizationFixture.h"
#include "localization/TextHelper.h"

namespace {
class TextHelperTest : public LocalizationFixture {};

TEST_F(TextHelperTest, FirstLookupLoadsEveryFileOfTheCurrentLocale) {
    Write("languages/en/b_dialogs.properties", "Dialog_title=Title\n");
    Write("languages/en/a_main.txt", "Play=Play\nalphabet=abc\n");
    Write("languages/ru/main.properties",
          "Play=\xD0\x98\xD0\xB3\xD1\x80\xD0\xB0\xD1\x82\xD1\x8C\n");

    EXPECT_EQ(TextHelper::GetText("Play"), "Play");
    EXPECT_EQ(TextHelper::GetText(std::string("Dialog_title")), "Title");
    EXPECT_EQ(TextHelper::GetText("Missing_key"), "Missing_key");
    // An empty optional stays empty; it is not treated as a missing key, which would come back as
    // its own text.
    EXPECT_EQ(TextHelper::GetText(std::optional<std::string>()), std::nullopt);
    EXPECT_EQ(TextHelper::GetText(std::optional<std::string>("alphabet")), "abc");
    EXPECT_EQ(TextHelper::GetText(std::vector<std::string>{"alphabet", "nope", "Play"}),
              (std::vector<std::string>{"abc", "nope", "Play"}));
    EXPECT_EQ(TextHelper::LoadedLocaleFolder(), "en");
    // Six lookups have run by now, yet the log shows a single load.
    EXPECT_EQ(CountLog("[TextHelper] load: en"), 1);

    TextHelper::OnLanguageChanged("ru");
    EXPECT_EQ(TextHelper::GetText("Play"), "\xD0\x98\xD0\xB3\xD1\x80\xD0\xB0\xD1\x82\xD1\x8C");
    EXPECT_EQ(TextHelper::GetText("Dialog_title"), "Dialog_title");  // no English left over
    EXPECT_EQ(TextHelper::LoadedLocaleFolder(), "ru");
    EXPECT_EQ(CountLog("[TextHelper] load: ru"), 1);
}

TEST_F(TextHelperTest, DuplicateAcrossFilesStopsTheLoadAndKeepsWhatWasRead) {
    Write("languages/en/a.properties", "one=1\ntwo=2\n");
    // The second "one" stops the load: "three" is already in the table, while "four" and the whole
    // of c.properties are never reached.
    Write("languages/en/b.properties", "three=3\none=again\nfour=4\n");
    Write("languages/en/c.properties", "five=5\n");

    EXPECT_THROW(TextHelper::GetText("one"), std::invalid_argument);
    EXPECT_EQ(TextHelper::LoadedLocaleFolder(), std::nullopt);
    // The table holds entries, so lookups answer from it and show keys for the rest.
    EXPECT_EQ(TextHelper::GetText("one"), "1");
    EXPECT_EQ(TextHelper::GetText("three"), "3");
    EXPECT_EQ(TextHelper::GetText("four"), "four");
    EXPECT_EQ(TextHelper::GetText("five"), "five");
    EXPECT_EQ(CountLog("[TextHelper] load: en"), 1);
}

TEST_F(TextHelperTest, AFailureThatLeftTheTableEmptyFailsAgainOnEveryLookup) {
    // The file holds a backslash, a u and four letters that are not hex digits. The only entry
    // fails, so the table stays empty and no folder is recorded, and each of the two lookups loads
    // again.
    Write("languages/en/a.properties", "bad=\\uZZZZ\n");
    for (int i = 0; i < 2; ++i) {
        try {
            TextHelper::GetText("bad");
            ADD_FAILURE() << "no failure";
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), "Invalid Unicode sequence: illegal character");
        }
    }
    EXPECT_EQ(CountLog("[TextHelper] load: en"), 2);
}

TEST_F(TextHelperTest, ANonTextResourceEndsTheLoad) {
    Write("languages/en/a.properties", "one=1\n");
    // By name this file falls between the two text files, so "one" is read before the error and
    // "two" is not.
    Write("languages/en/b.png", "\x89PNG");
    Write("languages/en/c.properties", "two=2\n");
    EXPECT_THROW(TextHelper::GetText("one"), std::runtime_error);
    EXPECT_EQ(TextHelper::GetText("one"), "1");
    EXPECT_EQ(TextHelper::GetText("two"), "two");
    EXPECT_EQ(TextHelper::LoadedLocaleFolder(), std::nullopt);
}

TEST_F(TextHelperTest, AMissingOrEmptyFolderIsRecordedAsLoaded) {
    EXPECT_EQ(TextHelper::GetText("Play"), "Play");
    EXPECT_EQ(TextHelper::GetText("Play"), "Play");
    EXPECT_EQ(TextHelper::LoadedLocaleFolder(), "en");
    EXPECT_TRUE(TextHelper::Table().empty());
    EXPECT_EQ(CountLog("[TextHelper] load: en"), 1);  // later empty-table checks do nothing

    // This time the folder exists but holds no file, which must count as loaded just the same.
    std::filesystem::create_directories(root_ / "languages/ru");
    store_->SetString("locale", "ru");
    TextHelper::OnLanguageChanged("ru");
    EXPECT_EQ(TextHelper::GetText("Play"), "Play");
    EXPECT_EQ(TextHelper::LoadedLocaleFolder(), "ru");
    EXPECT_EQ(CountLog("[TextHelper] load: ru"), 1);
}

TEST_F(TextHelperTest, SwitchingBackAfterAFailedLoadReloadsTheFolder) {
    Write("languages/en/a.properties", "Play=Start\n");
    Write("languages/ru/a.properties", "Play=Igrat\nPlay=again\n");
    EXPECT_EQ(TextHelper::GetText("Play"), "Start");
    // The switch itself loads the new folder, so the error comes out of this call and not out of
    // the next lookup.
    EXPECT_THROW(TextHelper::OnLanguageChanged("ru"), std::invalid_argument);
    EXPECT_EQ(TextHelper::GetText("Play"), "Igrat");

    // The table still holds "Igrat" from the stopped load, and lookups answer from a table that is
    // not empty, so the switch has to replace its contents.
    TextHelper::OnLanguageChanged("en");
    EXPECT_EQ(TextHelper::GetText("Play"), "Start");
    EXPECT_EQ(TextHelper::LoadedLocaleFolder(), "en");
}
}  // namespace
