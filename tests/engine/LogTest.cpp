#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Context.h"
#include "engine/Log.h"

namespace {
// A log line may carry outside bytes (a cloud value, a file name): none of them may reach the
// terminal as a control byte, and each entry stays one line.
TEST(LogTest, ControlBytesAreEscapedAndEachEntryStaysOneLine) {
    const engine::Context run;
    std::vector<std::string> lines;
    engine::Debug::SetSink([&](const std::string& line) { lines.push_back(line); });
    const struct {
        std::string message;
        std::string logged;
    } cases[] = {
        {"[SavingHelper] OnGameLoaded : \033]0;X\007\033[2J",
         "[SavingHelper] OnGameLoaded : \\x1B]0;X\\x07\\x1B[2J"},
        {"two\nlines\r", "two\\nlines\\r"},
        {std::string("tab\tnul") + '\0' + "del\x7F" + "csi\xC2\x9B" + "end",
         "tab\\x09nul\\x00del\\x7Fcsi\\x9Bend"},
        {"\xD0\x96 \xE2\x82\xAC stay as they are", "\xD0\x96 \xE2\x82\xAC stay as they are"},
    };
    for (const auto& c : cases) {
        engine::Debug::Log(c.message);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), c.logged);
    }
}
}  // namespace
