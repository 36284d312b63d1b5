/*
 * Measures how far the typed words are from the answer words. The count for two words is the base;
 * the word-list count adds it up over paired words, and the rotation searches repeat that for each
 * starting word of the answer. Letters are compared by position, so this is no edit distance:
 * "PPLE" against "APPLE" gives 4, 1 for the length and 3 for the shifted letters.
 */
#include "game/StringUtils.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

int StringUtils::GetDiffCount(const std::u16string& s1, const std::u16string& s2) {
    int count = std::abs(static_cast<int>(s1.size()) - static_cast<int>(s2.size()));
    const std::size_t common = std::min(s1.size(), s2.size());
    for (std::size_t i = 0; i < common; ++i) {
        if (!Equals(s1[i], s2[i])) {
            ++count;
        }
    }
    return count;
}

// With typed {"AB"}, reference {"CD", "AB"} and shift 1, "AB" meets "AB" for 0 and the leftover
// "CD" adds 2. An empty reference never reaches the modulo, since both loops that call `partner`
// then run zero times. The shift must not be negative.
int StringUtils::GetDiffCount(const Words& s1, const Words& s2, int shift) {
    const std::size_t typed = s1.size();
    const std::size_t reference = s2.size();
    const std::size_t paired = std::min(typed, reference);
    auto partner = [&](std::size_t i) -> const std::u16string& {
        return s2[(static_cast<std::size_t>(shift) + i) % reference];
    };
    int count = 0;
    for (std::size_t i = 0; i < paired; ++i) {
        count += GetDiffCount(s1[i], partner(i));
    }
    for (std::size_t i = paired; i < typed; ++i) {
        count += static_cast<int>(s1[i].size());
    }
    for (std::size_t i = paired; i < reference; ++i) {
        count += static_cast<int>(partner(i).size());
    }
    return count;
}

int StringUtils::GetDiffCount(const Words& s1, const Words& s2, bool shiftAllowed) {
    if (!shiftAllowed) {
        // The literal 0 is an int and so selects the overload with a shift; passing `false` would
        // call this same method again without end.
        return GetDiffCount(s1, s2, 0);
    }
    int best = std::numeric_limits<int>::max();
    for (int shift = 0; shift < static_cast<int>(s2.size()); ++shift) {
        best = std::min(best, GetDiffCount(s1, s2, shift));
    }
    return best;
}

int StringUtils::GetMinDiffShift(const Words& baseStrings, const Words& measureStrings) {
    int best = std::numeric_limits<int>::max();
    int bestShift = 0;
    for (int shift = 0; shift < static_cast<int>(measureStrings.size()); ++shift) {
        const int count = GetDiffCount(baseStrings, measureStrings, shift);
        // The strict comparison keeps the first of equal rotations.
        if (count < best) {
            best = count;
            bestShift = shift;
        }
    }
    return bestShift;
}

std::u16string StringUtils::Join(const std::u16string& separator, const Words& strings) {
    std::u16string joined;
    for (std::size_t i = 0; i < strings.size(); ++i) {
        joined += strings[i];
        if (i + 1 < strings.size()) {
            joined += separator;
        }
    }
    return joined;
}

bool StringUtils::Equals(char16_t c1, char16_t c2) {
    if (c1 == c2) {
        return true;
    }
    for (const auto& group : SameCharsList()) {
        const bool has1 = std::find(group.begin(), group.end(), c1) != group.end();
        const bool has2 = std::find(group.begin(), group.end(), c2) != group.end();
        if (has1 && has2) {
            return true;
        }
    }
    return false;
}

const std::vector<std::vector<char16_t>>& StringUtils::SameCharsList() {
    // Capital ZE and capital E are easily taken for each other; their small forms are not.
    static const std::vector<std::vector<char16_t>> list = {{u'\u0417', u'\u042D'}};
    return list;
}
