#pragma once

#include <cstdint>
#include <string_view>

#include "engine/Math.h"
#include "engine/Ui.h"

// The page's canvas, through a 2D context: what WebBackend draws with. The frame is the largest
// 9:16 rectangle of the canvas, centred, with deep purple bars; the canvas has the device's own
// pixels (its CSS size times devicePixelRatio), so texts and pictures are drawn at the screen's
// density. Rectangles are in world units (y up); the canvas side maps them to its pixels.
namespace platform::web::canvas {

// Takes the canvas the CSS selector names (its events included); false when there is none
// or it has no 2D context.
bool Attach(const char* selector);

// Whether the canvas changed its size or density, or the font arrived, since the last frame:
// what was drawn must be drawn again.
bool TakeDirty();

// The frame's canvas pixels per world unit, for the canvas's size and density now.
float PixelsPerUnit();

// One frame: the bars' purple everywhere (only around the frame when the first command covers it
// with opaque pixels), then the commands in order, then End.
void Begin(bool covered);
void Clip(const engine::Rect& rect);
void Fill(const engine::Rect& rect, engine::Color color);
void Picture(int picture, const engine::Rect& rect, engine::Color color);
void Text(std::string_view text, const engine::Rect& rect, float lineHeight,
          engine::TextAlignment alignment, bool bold, engine::Color color);
void End();
// Waits until what was drawn is in the canvas's pixels (the browser draws later otherwise):
// for timing a frame.
void Finish();
// The bytes the canvas side holds in bitmaps: the canvas and every picture and tint.
double BitmapBytes();

// Pictures live on the canvas side as bitmaps made once from RGBA pixels (rows top to bottom);
// an opaque one (every alpha 255) is copied rather than blended where it is drawn.
void AddPicture(int picture, const std::uint8_t* rgba, int width, int height, bool opaque);
// A picture from a PNG or JPEG file of the run's file system, decoded by the browser (off the
// page's thread, into the browser's memory rather than the game's) when first needed. Once
// the screen stands still its full-size pixels go where it has a copy at the size it is drawn
// (StandStill); they are decoded again when another size is needed, that copy standing in
// meanwhile.
void AddFilePicture(int picture, std::string_view file);
void RemovePicture(int picture);

// Whether the picture can be drawn there now, with that tint: Waiting while what it needs is
// being decoded (the decode started here); Failed when the browser cannot decode its file.
enum class Readiness { Ready = 1, Waiting = 0, Failed = 2 };
Readiness Prepare(int picture, const engine::Rect& rect, engine::Color color);
// Whether a file picture turned out to be opaque (known once decoded).
bool Opaque(int picture);
// The screen stands still: file pictures keep their copies at the sizes drawn and let go of
// their full-size pixels.
void StandStill();

// The input that arrived since the last call, in order.
struct Event {
    enum class Kind { PointerDown = 1, PointerUp = 2, KeyDown = 3, KeyUp = 4, Text = 5 };
    Kind kind = Kind::PointerDown;
    engine::Vec2 position;  // world units, for pointers
    int code = 0;           // the pointer id, the key (engine::Key), or the text's code point
};
// Writes at most `capacity` events into `events`; returns how many.
int TakeEvents(Event* events, int capacity);

}  // namespace platform::web::canvas
