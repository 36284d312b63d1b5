#pragma once

#include <functional>

#include "dialogs/TitledDialog.h"

// A title, a message and two buttons; each closes the dialog, then calls its handler.
class TwoButtonsDialog final : public TitledDialog<TwoButtonsDialog> {
public:
    using PositiveHandler = std::function<void()>;
    using NegativeHandler = std::function<void()>;

    TwoButtonsDialog& SetPositiveHandler(PositiveHandler positiveHandler) {
        _positioveHandler = std::move(positiveHandler);
        return *this;
    }
    TwoButtonsDialog& SetNegativeHandler(NegativeHandler negativeHandler) {
        _negativeHandler = std::move(negativeHandler);
        return *this;
    }
    // Bound to the two buttons in the template.
    void OnPositiveClicked();
    void OnNegativeClicked();

private:
    PositiveHandler _positioveHandler;
    NegativeHandler _negativeHandler;
};
