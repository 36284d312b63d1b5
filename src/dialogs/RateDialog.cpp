/*
 * Opens the store page through the CommonScene above the dialog, which must exist, and then hides
 * it.
 */
#include "dialogs/RateDialog.h"

#include <stdexcept>

#include "app/CommonScene.h"

void RateDialog::Rate() {
    // Looked up before hiding, while the dialog still sits under its scene.
    auto* common = gameObject().GetComponentInParent<CommonScene>();
    if (!common) {
        throw std::logic_error("[RateDialog] Rate : no CommonScene above " + gameObject().Path());
    }
    common->OpenRatePage();
    Hide();
}
