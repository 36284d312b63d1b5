#include "runner/web/WebHost.h"

// The page's game: main returns once the game has started; the browser's animation frames
// drive it from then on.
int main() {
    StartWebHost();
    return 0;
}
