#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/Resources.h"
#include "localization/TextHelper.h"

// A private resource root in a temp folder, a fresh preference store, an English device,
// an empty text table and a captured log, all restored afterwards.
class LocalizationFixture : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root_ = std::filesystem::temp_directory_path() /
                (std::string("pq_loc_") + info->test_suite_name() + "_" + info->name());
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
        previousRoot_ = engine::Resources::Root();
        engine::Resources::SetRoot(root_);
        auto store = std::make_unique<engine::MemoryPreferenceStore>();
        store_ = store.get();
        engine::Prefs::Install(std::move(store));
        engine::Application::SetSystemLanguage(engine::SystemLanguage::English);
        TextHelper::ResetForTests();
        engine::Debug::SetSink([this](const std::string& line) { log_.push_back(line); });
    }

    void TearDown() override {
        engine::Debug::SetSink({});
        TextHelper::ResetForTests();
        engine::Prefs::Install(nullptr);
        engine::Resources::SetRoot(previousRoot_);
        std::filesystem::remove_all(root_);
    }

    // Writes a resource file, e.g. Write("languages/en/main.properties", "a=1\n").
    void Write(const std::string& relative, const std::string& content) {
        const auto file = root_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << content;
    }

    int CountLog(const std::string& line) const {
        int count = 0;
        for (const auto& l : log_) {
            count += l == line ? 1 : 0;
        }
        return count;
    }

    std::filesystem::path root_;
    std::filesystem::path previousRoot_;
    engine::MemoryPreferenceStore* store_ = nullptr;
    std::vector<std::string> log_;
};
