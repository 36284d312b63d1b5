#pragma once

#include <functional>
#include <string>

// What the scene shell needs of the scene's dialog container (which lives a layer above): the
// back key closes the top dialog, the menu opens its dialogs and toasts. The container itself
// has the whole set of dialogs.
class IDialogContainer {
public:
    // A button's callback; an empty one is skipped.
    using Handler = std::function<void()>;

    virtual ~IDialogContainer() = default;

    virtual bool HasActiveDialog() = 0;
    // Hides the newest open dialog; a caller error (std::logic_error) when none is open.
    virtual void PopDialog() = 0;
    virtual void OpenOneButtonDialog(const std::string& titleKey, const std::string& messageKey,
                                     Handler handler) = 0;
    virtual void OpenSettings() = 0;
    // The rate dialog, at most once ever.
    virtual void OpenRateDialogIfNeeded() = 0;
    virtual void ShowToast(const std::string& textKey) = 0;
};
