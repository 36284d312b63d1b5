/*
 * Checks how the current locale is chosen, switched and refused, against two small text tables and
 * an in-memory preference store. A known stored locale wins over the device language; otherwise
 * the device language picks "ru" or "en". Switching stores and saves the choice and changes what
 * the next text lookup returns, while an unknown locale throws and leaves both the store and the
 * texts as they were.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "LocalizationFixture.h"
#include "localization/LocaleHelper.h"

namespace {
using engine::SystemLanguage;

class LocaleHelperTest : public LocalizationFixture {
protected:
    void SetUp() override {
        LocalizationFixture::SetUp();
        // The same key has a different value in each locale, so "Igrat" from a lookup can only
        // mean the ru table.
        Write("languages/en/main.properties", "Play=Play\n");
        Write("languages/ru/main.properties", "Play=Igrat\n");
    }
};

TEST_F(LocaleHelperTest, TheDeviceLanguageDecidesUntilThePlayerChooses) {
    const std::vector<std::pair<SystemLanguage, std::string>> cases = {
        {SystemLanguage::Ukrainian, "ru"},  {SystemLanguage::Russian, "ru"},
        {SystemLanguage::Belarusian, "ru"}, {SystemLanguage::German, "en"},
        {SystemLanguage::English, "en"},    {SystemLanguage::Unknown, "en"},
    };
    for (const std::string stored : {"", "de", "EN"}) {
        if (!stored.empty()) {
            // Stays in the store for later passes, so the check after the loops finds "EN";
            // SetString alone does not raise SaveCount.
            store_->SetString("locale", stored);  // not a known locale: ignored
        }
        for (const auto& [language, locale] : cases) {
            engine::Application::SetSystemLanguage(language);
            EXPECT_EQ(LocaleHelper::GetCurrentLocale(), locale) << static_cast<int>(language);
            EXPECT_EQ(LocaleHelper::IsVk(), locale == "ru");
        }
    }
    EXPECT_EQ(store_->GetString("locale", ""), "EN");  // the derived choice is never stored
    EXPECT_EQ(store_->SaveCount(), 0);

    store_->SetString("locale", "en");
    engine::Application::SetSystemLanguage(SystemLanguage::Russian);
    EXPECT_EQ(LocaleHelper::GetCurrentLocale(), "en");
    EXPECT_EQ(LocaleHelper::GetNextLocale(), "ru");
    EXPECT_EQ(LocaleHelper::GetCurrentLocaleName(), "EN");
    EXPECT_EQ(LocaleHelper::GetNextLocaleName(), "RU");
}

TEST_F(LocaleHelperTest, SwitchingStoresTheChoiceAndReloadsTheTexts) {
    // Looked up before the switch, so "Igrat" below shows that texts already in use are replaced.
    EXPECT_EQ(TextHelper::GetText("Play"), "Play");

    LocaleHelper::SwitchToNextLocale();
    EXPECT_EQ(store_->GetString("locale", ""), "ru");
    EXPECT_EQ(store_->SaveCount(), 1);
    EXPECT_EQ(LocaleHelper::GetCurrentLocale(), "ru");
    EXPECT_EQ(TextHelper::GetText("Play"), "Igrat");

    LocaleHelper::SwitchToNextLocale();
    EXPECT_EQ(store_->GetString("locale", ""), "en");
    EXPECT_EQ(store_->SaveCount(), 2);
    EXPECT_EQ(TextHelper::GetText("Play"), "Play");
}

TEST_F(LocaleHelperTest, AnUnknownLocaleChangesNothing) {
    EXPECT_EQ(TextHelper::GetText("Play"), "Play");
    try {
        LocaleHelper::SetLocale("de");
        // Does not end the test, so the checks after the catch still run when nothing is thrown.
        ADD_FAILURE() << "no failure";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "[LocaleHelper] no locale found: de");
    }
    EXPECT_FALSE(store_->HasKey("locale"));
    EXPECT_EQ(store_->SaveCount(), 0);
    EXPECT_EQ(TextHelper::LoadedLocaleFolder(), "en");
    EXPECT_EQ(TextHelper::GetText("Play"), "Play");
}
}  // namespace
