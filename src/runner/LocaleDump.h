#pragma once

// Adds "locale" to the script command `dump`: the locale the texts are shown in ("en", "ru").
// Once per run (engine context).
void RegisterLocaleDump();
