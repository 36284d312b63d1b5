#pragma once

// Adds to the script's `dump` the open dialogs ("dialogs": class names, oldest first) and the
// toast on screen ("toast": its text, or null). Registers once per process.
void RegisterDialogDumpFields();
