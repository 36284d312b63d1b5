#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "localization/TextFormat.h"
#include "model/Tuple.h"

namespace engine {
class TextView;
}

// Shows the text of one or more text keys on the text view of its object, optionally
// formatted, and looks it up again on every UpdateText (the scene calls it after a locale
// switch).
class LocalizedText : public engine::Component {
public:
    using FormatArgs = std::vector<FormatArg>;
    // One part of the text: a key and its format arguments, or none.
    using TextPart = Tuple<std::string, std::optional<FormatArgs>>;

    // The key set in the scene: shown before the first frame unless code has set a text.
    void SetTextKey(std::string textKey) { _textKey = std::move(textKey); }
    const std::string& TextKey() const { return _textKey; }

    void SetText(const std::string& textKey);
    void SetText(const std::string& textKey, FormatArgs args);
    // The texts of the keys joined with `delimiter`.
    void SetMultiText(const std::string& delimiter, const std::vector<std::string>& textKeys);
    void SetMultiText(const std::string& delimiter, std::vector<TextPart> textData);
    // `formatedBase` (not a key) formatted with the texts of the parts as {0}, {1}, ...
    void SetFormattedMultiText(const std::string& formatedBase,
                               const std::vector<std::string>& textKeys);
    void SetFormattedMultiText(const std::string& formatedBase, std::vector<TextPart> textData);

    // Redraws the text view from the parts. A format that does not fit its arguments throws
    // FormatError and leaves the view's text as it was.
    void UpdateText();

    // Whether updates are carried out. This is the view's own flag, apart from
    // Component::SetComponentEnabled, and switching it on does not redraw.
    void SetEnabled(bool enabled) { _enabled = enabled; }
    bool UpdatesEnabled() const { return _enabled; }
    bool TextApplied() const { return _textApplied; }

protected:
    void Start() override;

private:
    static std::vector<TextPart> PartsOf(const std::vector<std::string>& textKeys);
    static std::string TextOf(const TextPart& part);
    void SetParts(std::string formattedBase, std::string delimiter, std::vector<TextPart> parts);
    engine::TextView& View() const;

    std::string _textKey;
    std::string _formattedBase;
    std::vector<TextPart> _textKeyArgsPairList;
    std::string _delimeter;
    bool _textApplied = false;
    bool _enabled = true;
};
