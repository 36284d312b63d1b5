#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Checks the game's content the way the game reads it: the catalogue through
// QuestionsContainer, each locale's text table through TextHelper, the pictures as the raw
// resources the picture controller loads; and that every other resource (UI art, fonts, audio
// clips) decodes whole, and every clip the game plays by name is there, and that every
// question's own title key is in every table. Finds the faults that would break or spoil play
// before a player meets them.
class ContentCheck {
public:
    static constexpr int PictureSide = 512;
    static constexpr std::size_t MaxPoolLetters = 20;  // the pool shows 20 tiles
    static constexpr std::size_t MaxWordUnits = 12;    // longer words overflow their row

    struct PictureSize {
        int width = 0;
        int height = 0;
    };
    // The caller brings the decoders, so tests can check the logic without them. Each says why when
    // the bytes do not decode whole (within the decoder's size limit).
    struct Decoders {
        // The size of a picture, or none with the reason in `error`.
        std::function<std::optional<PictureSize>(const std::vector<std::uint8_t>& bytes,
                                                 std::string& error)>
            picture;
        // The fault of a font that must draw every character of `text`; empty when none.
        std::function<std::string(const std::vector<std::uint8_t>& bytes, std::string_view text)>
            font;
        // The fault of a sound clip; empty when none.
        std::function<std::string(const std::vector<std::uint8_t>& bytes)> clip;
    };

    struct Fault {
        std::string subject;  // a question's name, a locale, "catalogue", or a resource path
        std::string message;
        std::string ToString() const { return subject + ": " + message; }
        bool operator==(const Fault&) const = default;
    };

    struct Report {
        std::size_t questionCount = 0;
        std::vector<Fault> faults;
    };

    // Checks the content under the current engine::Resources root. `requiredKeys` are the
    // keys the code asks for; each locale must hold every one. Loads the catalogue if it is not
    // loaded yet and leaves the text table holding the last locale checked.
    static Report Run(const std::vector<std::string>& requiredKeys, const Decoders& decoders);

    // A key list: one key per line; blank lines and lines starting with '#' are skipped,
    // surrounding white space is dropped.
    static std::vector<std::string> ParseKeyList(std::string_view text);

    // The words of an answer text: split at every word separator, empty pieces kept, as the
    // game scene splits them.
    static std::vector<std::string> SplitWords(const std::string& text);
};
