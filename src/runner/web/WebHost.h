#pragma once

// The browser host: starts the game over the web platform (the page's canvas, the browser's
// storage, WebAudio) through the runner's steps, then drives its FrameRunner from the
// browser's animation frames (emscripten_set_main_loop). Like the desktop's loop it draws no
// frame when nothing changed; while the game stands still it stops asking for animation frames
// and wakes for input, a fetched picture, or the game's next moment.
//
// The page's side (web/index.html) sees window.picquiz: dump() (the state the desktop's
// script command `dump` prints), framesShown(), and toPage(x, y) (a point of the 540x960 frame
// the dump's rects are given in, as page coordinates, where a finger would touch it).
// A start that fails tells the page through Module.pqFail(message); the first frame on the
// canvas through Module.pqFirstFrame().
void StartWebHost();
