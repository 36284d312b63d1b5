/*
 * Turns text keys into the string on the object's text view. The setters reduce their input to one
 * form, a base, a delimiter and a list of parts, which SetParts stores and UpdateText renders.
 * Because the parts are kept as keys and not as finished text, UpdateText can render them again in
 * another language.
 */
#include "localization/LocalizedText.h"

#include <stdexcept>

#include "engine/GameObject.h"
#include "engine/Ui.h"
#include "localization/TextHelper.h"

void LocalizedText::SetText(const std::string& textKey) {
    SetParts({}, {}, {TextPart{textKey, std::nullopt}});
}

void LocalizedText::SetText(const std::string& textKey, FormatArgs args) {
    SetParts({}, {}, {TextPart{textKey, std::move(args)}});
}

void LocalizedText::SetMultiText(const std::string& delimiter,
                                 const std::vector<std::string>& textKeys) {
    SetParts({}, delimiter, PartsOf(textKeys));
}

void LocalizedText::SetMultiText(const std::string& delimiter, std::vector<TextPart> textData) {
    SetParts({}, delimiter, std::move(textData));
}

void LocalizedText::SetFormattedMultiText(const std::string& formatedBase,
                                          const std::vector<std::string>& textKeys) {
    SetParts(formatedBase, {}, PartsOf(textKeys));
}

void LocalizedText::SetFormattedMultiText(const std::string& formatedBase,
                                          std::vector<TextPart> textData) {
    SetParts(formatedBase, {}, std::move(textData));
}

void LocalizedText::SetParts(std::string formattedBase, std::string delimiter,
                             std::vector<TextPart> parts) {
    // All three are replaced together: a base left from an earlier formatted call would make
    // UpdateText ignore the new delimiter.
    _formattedBase = std::move(formattedBase);
    _delimeter = std::move(delimiter);
    _textKeyArgsPairList = std::move(parts);
    UpdateText();
}

void LocalizedText::UpdateText() {
    // SetParts has stored the new parts by now; the flag holds back only the lookup and the
    // drawing.
    if (!_enabled) {
        return;
    }
    std::string text;
    if (_formattedBase.empty()) {
        for (std::size_t i = 0; i < _textKeyArgsPairList.size(); ++i) {
            if (i > 0) {
                // An empty part still gets its delimiter: "a", "" and "b" joined with "-" give
                // "a--b".
                text += _delimeter;
            }
            text += TextOf(_textKeyArgsPairList[i]);
        }
    } else {
        std::vector<std::string> texts;
        texts.reserve(_textKeyArgsPairList.size());
        for (const auto& part : _textKeyArgsPairList) {
            texts.push_back(TextOf(part));
        }
        text = TextFormat::Format(_formattedBase, texts);
    }
    // Only a complete text reaches the view: a failure above leaves the previous one.
    View().SetText(std::move(text));
    _textApplied = true;
}

void LocalizedText::Start() {
    if (!_textApplied) {
        SetText(_textKey);
    }
}

std::vector<LocalizedText::TextPart> LocalizedText::PartsOf(
    const std::vector<std::string>& textKeys) {
    std::vector<TextPart> parts;
    parts.reserve(textKeys.size());
    for (const auto& key : textKeys) {
        parts.push_back(TextPart{key, std::nullopt});
    }
    return parts;
}

std::string LocalizedText::TextOf(const TextPart& part) {
    // An empty key is not looked up, so a part without a key adds no text.
    if (part.Item1().empty()) {
        return {};
    }
    std::string text = TextHelper::GetText(part.Item1());
    // Without arguments the text is returned as it is, braces included; an empty argument list
    // still goes through Format.
    if (!part.Item2()) {
        return text;
    }
    return TextFormat::Format(text, *part.Item2());
}

engine::TextView& LocalizedText::View() const {
    auto* view = gameObject().GetComponent<engine::TextView>();
    if (!view) {
        throw std::logic_error("[LocalizedText] no text view on " + gameObject().Path());
    }
    return *view;
}
