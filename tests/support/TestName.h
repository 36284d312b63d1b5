#pragma once

#include <string>
#include <string_view>

namespace testing_support {

// A name for a case of a value-parameterised test, made of any text: ASCII letters and digits
// stay, every other run of characters becomes one '_' ("an hour ago" -> "an_hour_ago"). A case's
// PrintTo prints it, and ::testing::PrintToStringParamName() then names the case by it, so the
// names say what each case is and stay the same from build to build.
inline std::string TestName(std::string_view text) {
    std::string name;
    for (const char c : text) {
        const bool kept =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (kept) {
            name.push_back(c);
        } else if (!name.empty() && name.back() != '_') {
            name.push_back('_');
        }
    }
    while (!name.empty() && name.back() == '_') {
        name.pop_back();
    }
    return name.empty() ? "_" : name;
}

}  // namespace testing_support
