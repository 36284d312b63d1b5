#pragma once

// Adds to the script's `dump` the open dialogs ("dialogs": class names, oldest first) and the
// toast on screen ("toast": its text, or null). Once per run (engine context).
void RegisterDialogDumpFields();
