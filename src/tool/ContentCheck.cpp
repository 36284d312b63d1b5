/*
 * Gathers content faults into one list instead of stopping at the first, so a single run can
 * report many problems. The text tables are loaded first, because the alphabet, answer, title and
 * font checks all read them; the catalogue comes next, then the pictures, fonts and clips. Each
 * helper appends to the same fault vector, and the fault order follows the call order in Run. Some
 * helpers rely on another having reported a problem already, so moving or dropping a call can lose
 * a fault or report it twice. Decoding is left to the functions the caller passes in.
 */
#include "tool/ContentCheck.h"

#include <algorithm>
#include <exception>
#include <map>
#include <set>
#include <string>
#include <unordered_set>

#include "engine/Resources.h"
#include "localization/LocaleHelper.h"
#include "localization/TextFormat.h"
#include "localization/TextHelper.h"
#include "localization/Utf.h"
#include "model/AudioClipNames.h"
#include "model/Constants.h"
#include "model/QuestionsContainer.h"

namespace {
using Fault = ContentCheck::Fault;
using Tables = std::map<std::string, TextTable>;

constexpr const char* AlphabetKey = "alphabet";
// Ends with a slash because it is used as a prefix for picture paths; Run cuts the slash off where
// it needs the folder itself.
constexpr const char* ImagesFolder = "questions/images/";
constexpr const char* UiFolder = "ui";
constexpr const char* FontsFolder = "fonts";
constexpr const char* AudioFolder = "audio";

// The white space of the properties reader: a space in the alphabet would become a tile.
bool IsWhiteSpace(char16_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

// Drops only the plain space U+0020. Any other white space stays, counts as a letter and must be
// in the alphabet like one.
std::u16string WithoutSpaces(std::u16string_view word) {
    std::u16string bare;
    for (const char16_t c : word) {
        if (c != u' ') {
            bare.push_back(c);
        }
    }
    return bare;
}

// Keeps a missing key apart from a key whose text is empty: the first gives no value, the second
// an empty string.
std::optional<std::string> Find(const TextTable& table, const std::string& key) {
    const auto it = table.find(key);
    return it == table.end() ? std::nullopt : std::optional<std::string>(it->second);
}

// Reads each locale the way a locale switch does. A table that fails to load keeps the
// entries read before the failure, as the game's does, and is checked with those.
Tables LoadTables(std::vector<Fault>& faults) {
    Tables tables;
    for (const auto locale : LocaleHelper::Locales) {
        const std::string name(locale);
        try {
            TextHelper::OnLanguageChanged(name);
        } catch (const std::exception& e) {
            faults.push_back({name, std::string("text table does not load: ") + e.what()});
        }
        // Stands after the try block so that a failed load still stores what was read. The copy
        // has to be taken before the next pass, since each locale switch works on the same shared
        // table.
        tables[name] = TextHelper::Table();
        if (tables[name].empty()) {
            faults.push_back({name, "text table is empty (no entries under " +
                                        std::string(TextHelper::Folder) + name + ")"});
        }
    }
    return tables;
}

// The letters the pool may draw as fillers: all of the alphabet but its last character.
std::optional<std::set<char16_t>> CheckAlphabet(const std::string& locale, const TextTable& table,
                                                bool required, std::vector<Fault>& faults) {
    const std::optional<std::string> text = Find(table, AlphabetKey);
    // No value returned means the letters are unknown, and CheckAnswer then skips its letter test.
    // When the key is a required one, CheckTexts has already reported it missing, so nothing is
    // added here.
    if (text == std::nullopt) {
        if (!required) {
            faults.push_back({locale, "no \"alphabet\" text: the pool has no filler letters"});
        }
        return std::nullopt;
    }
    const std::u16string alphabet = Utf8ToUtf16(*text);
    // Also guards the subtraction below: with an empty alphabet, size() - 1 would wrap around to a
    // huge length.
    if (alphabet.size() < 2) {
        faults.push_back({locale,
                          "alphabet has fewer than two characters (its last one is never "
                          "drawn)"});
        return std::nullopt;
    }
    // For the alphabet "abcd" the drawn letters are a, b and c. The view points into the local
    // string, so the set returned has to be a copy.
    const std::u16string_view drawn(alphabet.data(), alphabet.size() - 1);
    std::set<char16_t> letters(drawn.begin(), drawn.end());
    // The set keeps one of each letter, so "abcad" draws four characters but holds three and is
    // reported. In "abca" the second a is the undrawn last character, so nothing repeats.
    if (letters.size() != drawn.size()) {
        faults.push_back({locale, "alphabet repeats a character"});
    }
    if (std::any_of(drawn.begin(), drawn.end(), IsWhiteSpace)) {
        faults.push_back({locale, "alphabet holds white space"});
    }
    // A repeat or white space is reported, yet the letters are still returned, so the answers are
    // checked against them all the same.
    return letters;
}

void CheckTexts(const std::string& locale, const TextTable& table,
                const std::vector<std::string>& requiredKeys, std::vector<Fault>& faults) {
    for (const auto& key : requiredKeys) {
        if (Find(table, key) == std::nullopt) {
            faults.push_back({locale, "missing key '" + key + "' that the game asks for"});
        }
    }
    // Ten arguments give the indexes 0 to 9 a value, so a text using those is not faulted for want
    // of an argument.
    const std::vector<std::string> args(10, "x");
    // A sorted copy, so the faults come out in key order whatever order the table iterates in.
    const std::set<std::pair<std::string, std::string>> sorted(table.begin(), table.end());
    for (const auto& [key, text] : sorted) {
        // all_of is true for an empty range, so a text of no characters is caught here as well as
        // one of spaces and tabs.
        if (std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t'; })) {
            faults.push_back({locale, "'" + key + "' has an empty text"});
        }
        try {
            TextFormat::Format(text, args);
        } catch (const FormatError& e) {
            faults.push_back({locale, "'" + key + "' is not a valid format text: " + e.what()});
        }
    }
    // Tests the text only where the key exists; a missing key is left to the required key and same
    // key checks.
    if (const std::optional<std::string> share = Find(table, "ShareMessage_text");
        share != std::nullopt &&
        (share->find("{0}") == std::string::npos || share->find("{1}") == std::string::npos)) {
        faults.push_back({locale, "ShareMessage_text needs both {0} and {1}"});
    }
}

// A key one locale has and another lacks shows as the key itself in the other. Words keys,
// title keys and required keys are reported by their own checks.
void CheckSameKeys(const Tables& tables, const std::unordered_set<std::string>& reported,
                   std::vector<Fault>& faults) {
    // Compares each table with each other one in both directions, and the fault goes to the locale
    // that lacks the key. With more than two locales, a key that one lacks is reported once for
    // each table that has it.
    for (const auto& [locale, table] : tables) {
        for (const auto& [other, otherTable] : tables) {
            if (other == locale) {
                continue;
            }
            // Ordered, so the faults of a pair of locales come out sorted by key.
            std::set<std::string> missing;
            for (const auto& entry : otherTable) {
                const std::string key(entry.first);
                if (!table.contains(key) && !reported.contains(key)) {
                    missing.insert(key);
                }
            }
            for (const auto& key : missing) {
                faults.push_back({locale, "missing key '" + key + "' that " + other + " has"});
            }
        }
    }
}

void CheckDuplicates(const std::vector<Question>& questions, std::vector<Fault>& faults) {
    // Pairs the label used in the message with the getter to call; another member that must be
    // unique needs only another row.
    const std::pair<const char*, const std::string& (Question::*)() const> members[] = {
        {"name", &Question::Name},
        {"spriteName", &Question::SpriteName},
        {"words", &Question::Words},
    };
    for (const auto& [member, get] : members) {
        // Starts afresh for each member, so a name equal to some question's words key is no
        // duplicate.
        std::set<std::string> seen;
        for (const auto& question : questions) {
            const std::string& value = (question.*get)();
            // The insert fails from the second use on, so a value shared by three questions gives
            // two faults.
            if (!seen.insert(value).second) {
                faults.push_back({"catalogue", std::string(member) + " '" + value +
                                                   "' is used by more than one question"});
            }
        }
    }
}

// A question's own title key that a table lacks is never shown: the question shows its type's
// title in that language instead.
void CheckTitle(const Question& question, const std::string& locale, const TextTable& table,
                std::vector<Fault>& faults) {
    if (!question.TitleKey().empty() && !Find(table, question.TitleKey())) {
        faults.push_back({question.Name(), locale + ": title key '" + question.TitleKey() +
                                               "' missing (its type's title shows instead)"});
    }
}

// Only a missing text ends the checks early. Otherwise the faults add up, and one answer may yield
// several. The question is the subject of each fault, so the locale goes into the message.
void CheckAnswer(const Question& question, const std::string& locale, const TextTable& table,
                 const std::optional<std::set<char16_t>>& alphabet, std::vector<Fault>& faults) {
    const auto fault = [&](const std::string& message) {
        faults.push_back({question.Name(), locale + ": " + message});
    };
    const std::optional<std::string> text = Find(table, question.Words());
    if (text == std::nullopt) {
        fault("words key '" + question.Words() + "' missing");
        return;
    }
    const auto words = ContentCheck::SplitWords(*text);
    const std::size_t expected = question.IsOneLine() ? 1 : 2;
    // Empty pieces count as words: a two-word answer with a stray separator at its end splits into
    // three, which gives a count fault here and an empty word fault below.
    if (words.size() != expected) {
        fault("'" + *text + "' has " + std::to_string(words.size()) + " words, " +
              std::to_string(expected) + " expected for " +
              std::string(QuestionTypeName(question.Type())));
    }
    std::size_t letters = 0;
    for (const auto& word : words) {
        const std::u16string units = Utf8ToUtf16(word);
        const std::u16string bare = WithoutSpaces(units);
        // Spaces take no tile, so the pool total leaves them out, while the row limit below counts
        // them: "new york" is 7 letters but 8 code units.
        letters += bare.size();
        // Covers words made only of spaces too. Skipping the rest is needed because front() and
        // back() below must not be called on an empty string.
        if (bare.empty()) {
            fault("empty word in '" + *text + "'");
            continue;
        }
        if (bare.size() == 1) {
            fault("one-letter word '" + word + "' (the pool could never hide it)");
        }
        if (units.size() > ContentCheck::MaxWordUnits) {
            fault("word '" + word + "' is " + std::to_string(units.size()) +
                  " code units, at most " + std::to_string(ContentCheck::MaxWordUnits));
        }
        if (units.front() == u' ' || units.back() == u' ' ||
            units.find(u"  ") != std::u16string::npos) {
            fault("word '" + word + "' has a leading, trailing or double space");
        }
        // Compares single code units exactly, so a different case is a different letter. The
        // alphabet's last character is not in the set, and a word using it is reported.
        if (alphabet) {
            std::set<char16_t> foreign;
            for (const char16_t c : bare) {
                if (!alphabet->contains(c)) {
                    foreign.insert(c);
                }
            }
            if (!foreign.empty()) {
                fault("'" + word + "' uses '" +
                      Utf16ToUtf8(std::u16string(foreign.begin(), foreign.end())) +
                      "', not among the alphabet's drawn letters");
            }
        }
    }
    // The limit is on the whole answer: words of 12 and 9 letters each fit their row, but their 21
    // letters exceed the pool's 20.
    if (letters > ContentCheck::MaxPoolLetters) {
        fault("'" + *text + "' has " + std::to_string(letters) + " letters, the pool holds " +
              std::to_string(ContentCheck::MaxPoolLetters));
    }
}

// Goes from presence to decoding to size and stops at the first failure, so a picture gives at
// most one fault per call.
void CheckPicture(const Question& question, const std::string& spriteName,
                  const ContentCheck::Decoders& decoders, std::vector<Fault>& faults) {
    const std::string path = ImagesFolder + spriteName + ".jpg";
    const auto bytes = engine::Resources::LoadBytes(path);
    if (!bytes) {
        faults.push_back({question.Name(), "picture '" + path + "' missing"});
        return;
    }
    std::string error;
    const auto size = decoders.picture(*bytes, error);
    if (!size) {
        faults.push_back({question.Name(), "picture '" + path + "' does not decode: " + error});
        return;
    }
    // Both sides must match exactly; 512x511 is reported just as a picture twice the size is.
    if (size->width != ContentCheck::PictureSide || size->height != ContentCheck::PictureSide) {
        const std::string side = std::to_string(ContentCheck::PictureSide);
        faults.push_back({question.Name(),
                          "picture '" + path + "' is " + std::to_string(size->width) + "x" +
                              std::to_string(size->height) + ", " + side + "x" + side + " wanted"});
    }
}
// Every picture of a folder decodes whole, but those in `checked`, which were checked already.
void CheckPictures(const std::string& folder, const std::set<std::string>& checked,
                   const ContentCheck::Decoders& decoders, std::vector<Fault>& faults) {
    for (const auto& resource : engine::Resources::LoadAll(folder)) {
        std::string error;
        // The cheap tests come first, so text files and pictures already checked are never decoded
        // here. Run records its paths without ".jpg", and the skip works only for resource paths
        // of that same form.
        if (!resource.isText && !checked.contains(resource.path) &&
            !decoders.picture(resource.bytes, error)) {
            faults.push_back({resource.path, "picture does not decode: " + error});
        }
    }
}

// Every font draws every text of both locales.
void CheckFonts(const Tables& tables, const ContentCheck::Decoders& decoders,
                std::vector<Fault>& faults) {
    // All texts are joined once and given to each font whole, so a font's fault is not tied here
    // to a locale or key.
    std::string texts;
    for (const auto& [locale, table] : tables) {
        for (const auto& [key, text] : table) {
            texts += text;
        }
    }
    bool any = false;
    for (const auto& resource : engine::Resources::LoadAll(FontsFolder)) {
        if (resource.isText) {
            continue;  // its licence
        }
        // Set before the font is decoded: a broken font is reported as broken, not as absent too.
        any = true;
        if (const std::string fault = decoders.font(resource.bytes, texts); !fault.empty()) {
            faults.push_back({resource.path, "font: " + fault});
        }
    }
    if (!any) {
        faults.push_back({FontsFolder, "no font: the texts fall back on the system's"});
    }
}

void CheckClips(const ContentCheck::Decoders& decoders, std::vector<Fault>& faults) {
    const std::string folder = std::string(AudioFolder) + "/";
    std::vector<std::string> played(AudioClipNames::Sounds.begin(), AudioClipNames::Sounds.end());
    played.insert(played.begin(), AudioClipNames::Music);
    // Tests only that the clip exists. The loop below decodes whatever the folder holds, including
    // clips that are not in the played list.
    for (const auto& name : played) {
        if (!engine::Resources::Find(folder + name)) {
            faults.push_back({folder + name, "clip missing: the game plays it by name"});
        }
    }
    for (const auto& resource : engine::Resources::LoadAll(AudioFolder)) {
        if (const std::string fault = decoders.clip(resource.bytes); !fault.empty()) {
            faults.push_back({resource.path, "clip: " + fault});
        }
    }
}
}  // namespace

ContentCheck::Report ContentCheck::Run(const std::vector<std::string>& requiredKeys,
                                       const Decoders& decoders) {
    Report report;
    auto& faults = report.faults;
    const Tables tables = LoadTables(faults);
    const bool alphabetRequired =
        std::find(requiredKeys.begin(), requiredKeys.end(), AlphabetKey) != requiredKeys.end();
    std::map<std::string, std::optional<std::set<char16_t>>> alphabets;
    for (const auto& [locale, table] : tables) {
        CheckTexts(locale, table, requiredKeys, faults);
        // Runs after CheckTexts, which reports a missing required alphabet. An entry is stored for
        // each locale even when there are no letters, and CheckAnswer receives it later.
        alphabets[locale] = CheckAlphabet(locale, table, alphabetRequired, faults);
    }

    // Stays empty when the catalogue throws. The question checks are then skipped, while tables,
    // pictures, fonts and clips are still checked.
    QuestionsContainer::QuestionList questions;
    try {
        questions = QuestionsContainer::GetQuestions();
    } catch (const std::exception& e) {
        faults.push_back({"catalogue", std::string("does not load: ") + e.what()});
    }

    // Collects the keys that other checks report, to keep CheckSameKeys from repeating them.
    // Without a catalogue the question keys are not added, so that check covers them instead.
    std::unordered_set<std::string> reported(requiredKeys.begin(), requiredKeys.end());
    if (questions) {
        for (const auto& question : *questions) {
            reported.insert(question.Words());
            reported.insert(question.TitleKey());
        }
    }
    CheckSameKeys(tables, reported, faults);

    std::set<std::string> checkedPictures;
    if (questions) {
        report.questionCount = questions->size();
        CheckDuplicates(*questions, faults);
        for (const auto& question : *questions) {
            for (const auto& [locale, table] : tables) {
                CheckAnswer(question, locale, table, alphabets[locale], faults);
                CheckTitle(question, locale, table, faults);
            }
            // Each question needs two pictures: the sprite "cat" asks for cat.jpg and cat_ok.jpg.
            for (const std::string& sprite :
                 {question.SpriteName(), question.SpriteName() + "_ok"}) {
                CheckPicture(question, sprite, decoders, faults);
                // Recorded even if the picture was faulty, so that the folder pass does not report
                // it a second time.
                checkedPictures.insert(ImagesFolder + sprite);
            }
        }
    }
    std::string images = ImagesFolder;
    images.pop_back();
    // Reaches pictures in the folder that no question names. These only have to decode; their size
    // is not tested.
    CheckPictures(images, checkedPictures, decoders, faults);
    CheckPictures(UiFolder, {}, decoders, faults);
    CheckFonts(tables, decoders, faults);
    CheckClips(decoders, faults);
    return report;
}

std::vector<std::string> ContentCheck::ParseKeyList(std::string_view text) {
    std::vector<std::string> keys;
    std::size_t start = 0;
    // The test is <= so that the end of the text is still handled as a line. After a final newline
    // that line is empty and is skipped, and start then moves past the size and ends the loop.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(start, end - start);
        const auto first = line.find_first_not_of(" \t\r");
        if (first != std::string_view::npos) {
            // Trimming "\r" lets files with Windows line ends work. For "  a b \r" the first kept
            // index is 2 and the last is 4, so 3 characters remain: "a b".
            line = line.substr(first, line.find_last_not_of(" \t\r") - first + 1);
            // Tested after trimming, so an indented # starts a comment as well; a # further along
            // the line belongs to the key.
            if (line.front() != '#') {
                keys.emplace_back(line);
            }
        }
        start = end + 1;
    }
    return keys;
}

std::vector<std::string> ContentCheck::SplitWords(const std::string& text) {
    const auto separators = Constants::WordSplitChars();
    // Starts with one empty word so that back() is valid from the first character. An empty text
    // therefore gives one empty word, not none.
    std::vector<std::string> words(1);
    for (const char c : text) {
        if (std::find(separators.begin(), separators.end(), c) != separators.end()) {
            words.emplace_back();
        } else {
            words.back().push_back(c);
        }
    }
    return words;
}
