#include "dialogs/OneButtonDialog.h"

void OneButtonDialog::OnClicked() {
    // Hidden first, so a handler that opens another dialog finds this one off the stack. The
    // handler is taken out because hiding ends this dialog's life.
    const Handler handler = _handler;
    Hide();
    if (handler) {
        handler();
    }
}
