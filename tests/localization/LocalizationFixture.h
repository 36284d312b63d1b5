#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/Resources.h"
#include "localization/TextHelper.h"
#include "support/ScopedTempDir.h"

// A private resource root in a temp folder, a fresh preference store, an English device,
// an empty text table and a captured log, all restored afterwards.
class LocalizationFixture : public ::testing::Test {
protected:
    void SetUp() override {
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
    }

    // Writes a resource file, e.g. Write("languages/en/main.properties", "a=1\n").
    void Write(const std::string& relative, const std::string& content) {
        dir_.Write(relative, content);
    }

    int CountLog(const std::string& line) const {
        int count = 0;
        for (const auto& l : log_) {
            count += l == line ? 1 : 0;
        }
        return count;
    }

    testing_support::ScopedTempDir dir_{"pq-loc"};
    const std::filesystem::path root_ = dir_.Path();
    std::filesystem::path previousRoot_;
    engine::MemoryPreferenceStore* store_ = nullptr;
    std::vector<std::string> log_;
};
