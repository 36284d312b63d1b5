#pragma once

struct SDL_Window;

namespace platform::sdl {

// Whether the window is on an X server that no window manager serves (a kiosk, a bare Xvfb).
// There a fullscreen request goes unanswered while SDL takes it as done: SDL then draws a frame
// of the screen's size into a window that kept its own, which shows a strip of it. False for
// any other video driver, and when it cannot tell.
bool OnBareX11(SDL_Window* window);

}  // namespace platform::sdl
