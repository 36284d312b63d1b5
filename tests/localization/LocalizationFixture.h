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
#include "support/FreshState.h"
#include "support/ScopedTempDir.h"

// A run of its own (an English device, an empty text table, a fresh preference store) with a
// private resource root in a temp folder and a captured log.
class LocalizationFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Resources::SetRoot(root_);
        engine::Debug::SetSink([this](const std::string& line) { log_.push_back(line); });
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

    std::vector<std::string> log_;  // before the run: its sink writes here to the end
    testing_support::FreshStore run_;
    testing_support::ScopedTempDir dir_{"pq-loc"};
    const std::filesystem::path root_ = dir_.Path();
    engine::MemoryPreferenceStore* store_ = &run_.Store();
};
