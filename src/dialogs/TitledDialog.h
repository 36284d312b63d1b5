#pragma once

#include <stdexcept>
#include <string>

#include "dialogs/Dialog.h"
#include "engine/Object.h"
#include "localization/LocalizedText.h"

// What the simple dialogs share: a title line and a message body, set by text key before the
// dialog shows. The setters return the concrete dialog, for chaining.
template <class Self>
class TitledDialog : public Dialog {
public:
    // The views, set in the template.
    void SetTextViews(LocalizedText& title, LocalizedText& message) {
        _txtTitle = &title;
        _txtMessage = &message;
    }

    Self& SetTitle(const std::string& textKey) {
        View(_txtTitle, "title").SetText(textKey);
        return static_cast<Self&>(*this);
    }
    Self& SetTitle(const std::string& textKey, LocalizedText::FormatArgs args) {
        View(_txtTitle, "title").SetText(textKey, std::move(args));
        return static_cast<Self&>(*this);
    }
    Self& SetMessage(const std::string& textKey) {
        View(_txtMessage, "message").SetText(textKey);
        return static_cast<Self&>(*this);
    }
    Self& SetMessage(const std::string& textKey, LocalizedText::FormatArgs args) {
        View(_txtMessage, "message").SetText(textKey, std::move(args));
        return static_cast<Self&>(*this);
    }

private:
    LocalizedText& View(const engine::Handle<LocalizedText>& view, const char* what) const {
        if (LocalizedText* text = view.Get()) {
            return *text;
        }
        throw std::logic_error(std::string("[Dialog] no ") + what + " view on " +
                               gameObject().Path());
    }

    engine::Handle<LocalizedText> _txtTitle;
    engine::Handle<LocalizedText> _txtMessage;
};
