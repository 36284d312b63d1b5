/*
 * Reports a refused write in two steps: it is logged unconditionally and then, only if a dialog
 * container is found, a toast tells whether a full disk was the cause.
 */
#include "game/OutcomeNotSaved.h"

#include "dialogs/DialogContainer.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"

void ShowOutcomeNotSaved(const std::string& where, const engine::PreferenceStoreError& error) {
    engine::Debug::Log(where + " : not saved: " + error.what());
    if (DialogContainer* dialogs = DialogContainer::Find()) {
        dialogs->ShowToast(error.GetCause() == engine::PreferenceStoreError::Cause::DiskFull
                               ? "Toast_progress_not_saved_disk_full"
                               : "Toast_progress_not_saved");
    }
}
