#pragma once

#include <string>
#include <vector>

// String helpers behind the judging of an answer. Letters are UTF-16 code units compared by
// value: no case folding, no normalisation, only the look-alike table counts other pairs equal.
// In every word-list operation the first list is the player's words and the second the answer
// words; a shift rotates the second.
class StringUtils {
public:
    using Words = std::vector<std::u16string>;

    // Differences between two words, position against position, plus the difference of lengths.
    static int GetDiffCount(const std::u16string& s1, const std::u16string& s2);
    // Differences between two word lists; with shiftAllowed, the best of every rotation of s2
    // (the largest int when s2 is empty).
    static int GetDiffCount(const Words& s1, const Words& s2, bool shiftAllowed);
    // The rotation of measureStrings that gives the fewest differences; the smallest on a tie,
    // 0 when measureStrings is empty.
    static int GetMinDiffShift(const Words& baseStrings, const Words& measureStrings);
    // The strings in order with the separator between them.
    static std::u16string Join(const std::u16string& separator, const Words& strings);

private:
    // Typed word i against reference word (shift + i) mod R; unpartnered words count whole.
    static int GetDiffCount(const Words& s1, const Words& s2, int shift);
    static bool Equals(char16_t c1, char16_t c2);
    static const std::vector<std::vector<char16_t>>& SameCharsList();
};
