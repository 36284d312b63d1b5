#pragma once

#include <functional>

#include "dialogs/TitledDialog.h"

// A title, a message and one button that closes the dialog, then calls the handler.
class OneButtonDialog final : public TitledDialog<OneButtonDialog> {
public:
    using Handler = std::function<void()>;

    OneButtonDialog& SetPositiveHandler(Handler handler) {
        _handler = std::move(handler);
        return *this;
    }
    // Bound to the button in the template.
    void OnClicked();

private:
    Handler _handler;
};
