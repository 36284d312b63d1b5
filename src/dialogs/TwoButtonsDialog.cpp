/*
 * Each click copies its handler before Hide ends the dialog's life, then runs it if set.
 */
#include "dialogs/TwoButtonsDialog.h"

void TwoButtonsDialog::OnPositiveClicked() {
    const PositiveHandler handler = _positioveHandler;
    Hide();
    if (handler) {
        handler();
    }
}

void TwoButtonsDialog::OnNegativeClicked() {
    const NegativeHandler handler = _negativeHandler;
    Hide();
    if (handler) {
        handler();
    }
}
