#include "platform/web/WebCanvas.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstddef>

#include "platform/web/WebTextWrap.h"

// The canvas side lives in one object, Module.pqCanvas, made by Attach; each call below is a
// small step on it. Pictures and the wrapped lines of texts are kept there between frames.
// clang-format off
EM_JS(int, pq_canvas_attach, (const char* selectorText), {
    var canvas = document.querySelector(UTF8ToString(selectorText));
    var ctx = canvas && canvas.getContext("2d", {alpha: false});
    if (!ctx) return 0;
    var pq = {
        canvas: canvas, ctx: ctx, dirty: true, events: [],
        frame: {x: 0, y: 0, w: 1, h: 1, ppu: 0.1},
        pictures: new Map(), lines: new Map(),
        sized: new Map(), sizedBytes: 0, sizedLimit: 32 * 1024 * 1024,
        family: (Module.pqFontFamily || "sans-serif"),
        metrics: null,
    };
    // The frame of the canvas: the largest 9:16 rectangle, centred (FrameTransform's rule).
    pq.layout = function() {
        var dpr = window.devicePixelRatio || 1;
        var w = Math.max(1, Math.round(canvas.clientWidth * dpr));
        var h = Math.max(1, Math.round(canvas.clientHeight * dpr));
        if (canvas.width !== w || canvas.height !== h) {
            canvas.width = w;
            canvas.height = h;
            pq.dirty = true;
        }
        var f = pq.frame;
        if (w * 16 <= h * 9) { f.w = w; f.h = Math.max(1, Math.round(w * 16 / 9)); }
        else { f.h = h; f.w = Math.max(1, Math.round(h * 9 / 16)); }
        f.x = Math.floor((w - f.w) / 2);
        f.y = Math.floor((h - f.h) / 2);
        f.ppu = f.h / 10;
    };
    // World units (y up, lower-left corner) to canvas pixels (y down, upper-left corner).
    pq.box = function(x, y, w, h) {
        var f = pq.frame;
        return [f.x + f.w / 2 + x * f.ppu, f.y + f.h / 2 - (y + h) * f.ppu, w * f.ppu, h * f.ppu];
    };
    pq.colour = function(r, g, b, a) {
        return "rgba(" + Math.round(r * 255) + "," + Math.round(g * 255) + "," +
               Math.round(b * 255) + "," + a + ")";
    };
    pq.toWorld = function(clientX, clientY) {
        var rect = canvas.getBoundingClientRect();
        var dpr = canvas.width / Math.max(1, rect.width);
        var px = (clientX - rect.left) * dpr, py = (clientY - rect.top) * (canvas.height / Math.max(1, rect.height));
        var f = pq.frame;
        return [(px - f.x - f.w / 2) / f.ppu, (f.y + f.h / 2 - py) / f.ppu];
    };
    pq.push = function(kind, x, y, code) {
        pq.events.push(kind, x, y, code);
        if (Module.pqWake) Module.pqWake();
    };
    var pointer = function(kind) {
        return function(e) {
            e.preventDefault();
            var at = pq.toWorld(e.clientX, e.clientY);
            // The mouse is pointer 0, as on the desktop; fingers are small numbers from 1.
            var id = e.pointerType === "mouse" ? 0 : 1 + (e.pointerId % 1000);
            pq.push(kind, at[0], at[1], id);
        };
    };
    canvas.addEventListener("pointerdown", pointer(1));
    canvas.addEventListener("pointerup", pointer(2));
    canvas.addEventListener("pointercancel", pointer(2));
    canvas.addEventListener("contextmenu", function(e) { e.preventDefault(); });
    // The engine's keys: Escape, Enter, Backspace, Space (engine::Key). Letters come as text.
    var keys = {Escape: 0, Enter: 1, Backspace: 2, " ": 3};
    window.addEventListener("keydown", function(e) {
        if (e.key in keys) {
            if (!e.repeat || e.key === "Backspace") pq.push(3, 0, 0, keys[e.key]);
            e.preventDefault();
        } else if (e.key.length >= 1 && !e.ctrlKey && !e.metaKey && !e.altKey &&
                   Array.from(e.key).length === 1) {
            pq.push(5, 0, 0, e.key.codePointAt(0));
        }
    });
    window.addEventListener("keyup", function(e) {
        if (e.key in keys) pq.push(4, 0, 0, keys[e.key]);
    });
    // The browser's back (a phone's back gesture) is the back key: a history entry of the game's
    // own catches it, and is put back each time.
    if (!history.state || !history.state.picquiz) history.pushState({picquiz: 1}, "");
    window.addEventListener("popstate", function() {
        history.pushState({picquiz: 1}, "");
        pq.push(3, 0, 0, 0);
        pq.push(4, 0, 0, 0);
    });
    window.addEventListener("resize", function() { pq.dirty = true; if (Module.pqWake) Module.pqWake(); });
    if (document.fonts) {
        document.fonts.addEventListener("loadingdone", function() {
            pq.lines.clear(); pq.metrics = null; pq.dirty = true;
            if (Module.pqWake) Module.pqWake();
        });
    }
    Module.pqCanvas = pq;
    pq.layout();
    return 1;
});

EM_JS(int, pq_canvas_take_dirty, (), {
    var pq = Module.pqCanvas;
    pq.layout();
    var dirty = pq.dirty;
    pq.dirty = false;
    return dirty ? 1 : 0;
});

EM_JS(float, pq_canvas_pixels_per_unit, (), {
    var pq = Module.pqCanvas;
    pq.layout();
    return pq.frame.ppu;
});

EM_JS(void, pq_canvas_begin, (int covered), {
    var pq = Module.pqCanvas, ctx = pq.ctx, f = pq.frame, w = pq.canvas.width, h = pq.canvas.height;
    pq.layout();
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.globalAlpha = 1;
    ctx.fillStyle = "#291c4d";
    if (covered) {
        // The frame is painted over whole by the first command: only the bars, in the purple
        // of the game's top and bottom edges (page.css).
        ctx.fillRect(0, 0, w, f.y);
        ctx.fillRect(0, f.y + f.h, w, h - f.y - f.h);
        ctx.fillRect(0, f.y, f.x, f.h);
        ctx.fillRect(f.x + f.w, f.y, w - f.x - f.w, f.h);
    } else {
        ctx.fillRect(0, 0, w, h);
    }
    ctx.save();
    ctx.imageSmoothingEnabled = true;
    ctx.imageSmoothingQuality = "high";
});

EM_JS(void, pq_canvas_clip, (float x, float y, float w, float h), {
    var pq = Module.pqCanvas, ctx = pq.ctx, f = pq.frame, b = pq.box(x, y, w, h);
    // Whole pixels, outwards, inside the frame (the desktop renderer's rule).
    var left = Math.max(f.x, Math.floor(b[0])), top = Math.max(f.y, Math.floor(b[1]));
    var right = Math.min(f.x + f.w, Math.ceil(b[0] + b[2]));
    var bottom = Math.min(f.y + f.h, Math.ceil(b[1] + b[3]));
    ctx.restore();
    ctx.save();
    ctx.beginPath();
    ctx.rect(left, top, Math.max(0, right - left), Math.max(0, bottom - top));
    ctx.clip();
});

EM_JS(void, pq_canvas_fill, (float x, float y, float w, float h, float r, float g, float b, float a), {
    var pq = Module.pqCanvas, ctx = pq.ctx, p = pq.box(x, y, w, h);
    // The pixels the desktop fills: the fractions of the corner and the size dropped, at least
    // one pixel each way.
    ctx.globalAlpha = 1;
    ctx.fillStyle = pq.colour(r, g, b, a);
    ctx.fillRect(Math.trunc(p[0]), Math.trunc(p[1]), Math.max(1, Math.trunc(p[2])), Math.max(1, Math.trunc(p[3])));
});

// Where and how a picture lands: its whole pixels on the canvas, its tint, and the key of its
// copy at that size.
EM_JS(void, pq_canvas_install_pictures, (), {
    var pq = Module.pqCanvas;
    pq.place = function(id, x, y, w, h, r, g, b) {
        var p = pq.box(x, y, w, h);
        var width = Math.trunc(p[2]), height = Math.trunc(p[3]);
        var tint = r < 1 || g < 1 || b < 1 ? Math.round(r * 255) + "," + Math.round(g * 255) + "," + Math.round(b * 255) : "";
        return {left: Math.trunc(p[0]), top: Math.trunc(p[1]), width: width, height: height, tint: tint,
                key: id + "@" + width + "x" + height + "/" + tint};
    };
    // A picture's pixels, tinted: a tint multiplies the colours and keeps the alpha.
    pq.tinted = function(picture, tint) {
        if (!tint) return picture.source;
        var t = document.createElement("canvas");
        t.width = picture.w;
        t.height = picture.h;
        var c = t.getContext("2d");
        c.drawImage(picture.source, 0, 0);
        c.globalCompositeOperation = "multiply";
        c.fillStyle = "rgb(" + tint + ")";
        c.fillRect(0, 0, picture.w, picture.h);
        c.globalCompositeOperation = "destination-in";
        c.drawImage(picture.source, 0, 0);
        return t;
    };
    // A copy made once at the size it is drawn at: a copy is a plain blit, many times cheaper than
    // scaling the picture with good filtering every frame.
    pq.copy = function(id, picture, at) {
        var copy = document.createElement("canvas");
        copy.width = at.width;
        copy.height = at.height;
        // An opaque picture's copy says so: the canvas then copies it instead of blending.
        var c = copy.getContext("2d", {alpha: !picture.opaque});
        c.imageSmoothingEnabled = true;
        c.imageSmoothingQuality = "high";
        c.drawImage(pq.tinted(picture, at.tint), 0, 0, at.width, at.height);
        copy.bytes = at.width * at.height * 4;
        copy.picture = id;
        var key = at.key;
        pq.sized.set(key, copy);
        picture.copies[at.tint] = key;
        // An ImageBitmap is drawn as it is; a canvas as a source is snapshotted at each draw.
        if (window.createImageBitmap) {
            createImageBitmap(copy).then(function(bitmap) {
                if (pq.sized.get(key) !== copy) { bitmap.close(); return; }
                bitmap.bytes = copy.bytes;
                bitmap.picture = copy.picture;
                pq.sized.set(key, bitmap);
            });
        }
        pq.sizedBytes += copy.bytes;
        // The least recently used copies go past the limit.
        for (var it = pq.sized.keys(); pq.sizedBytes > pq.sizedLimit && pq.sized.size > 1;) {
            var oldest = it.next().value, gone = pq.sized.get(oldest);
            pq.sizedBytes -= gone.bytes;
            pq.sized.delete(oldest);
        }
        return copy;
    };
    // Whether every alpha is 255, read in bands of about a megabyte (most art has a transparent
    // corner in its first row).
    pq.isOpaque = function(bitmap) {
        var w = bitmap.width, h = bitmap.height, band = Math.max(1, Math.min(h, Math.floor(262144 / w)));
        var scratch = document.createElement("canvas");
        scratch.width = w;
        scratch.height = band;
        var c = scratch.getContext("2d", {willReadFrequently: true});
        try {
            for (var y = 0; y < h; y += band) {
                var rows = Math.min(band, h - y);
                c.clearRect(0, 0, w, band);
                c.drawImage(bitmap, 0, y, w, rows, 0, 0, w, rows);
                var data = c.getImageData(0, 0, w, rows).data;
                for (var i = 3; i < data.length; i += 4) {
                    if (data[i] !== 255) return false;
                }
            }
            return true;
        } finally {
            scratch.width = scratch.height = 0;
        }
    };
    // A file picture's pixels, decoded by the browser (with no colour management, as the
    // game's own decoders have none); the game is woken when they are there.
    pq.decode = function(picture) {
        if (!picture.file || picture.source || picture.decoding || picture.failed) return;
        var bytes;
        try {
            bytes = FS.readFile(picture.file);
        } catch (error) {
            picture.failed = true;
            return;
        }
        picture.decoding = true;
        var type = picture.file.toLowerCase().endsWith(".png") ? "image/png" : "image/jpeg";
        createImageBitmap(new Blob([bytes], {type: type}), {premultiplyAlpha: "premultiply", colorSpaceConversion: "none"})
            .then(function(bitmap) {
                picture.decoding = false;
                if (!picture.live) { bitmap.close(); return; }
                picture.source = bitmap;
                picture.w = bitmap.width;
                picture.h = bitmap.height;
                if (picture.opaque === undefined) picture.opaque = pq.isOpaque(bitmap);
                // A frame drew it from a copy at another size meanwhile: drawn again properly.
                if (picture.standIn) { picture.standIn = false; pq.dirty = true; }
                if (Module.pqWake) Module.pqWake();
            }, function(error) {
                picture.decoding = false;
                picture.failed = true;
                console.warn("[WebCanvas] the browser cannot decode " + picture.file + ": " + error);
                if (Module.pqWake) Module.pqWake();
            });
    };
});

EM_JS(int, pq_canvas_prepare, (int id, float x, float y, float w, float h, float r, float g, float b), {
    var pq = Module.pqCanvas, picture = pq.pictures.get(id);
    if (!picture || picture.failed) return 2;
    var at = pq.place(id, x, y, w, h, r, g, b);
    if (at.width <= 0 || at.height <= 0 || picture.source || pq.sized.has(at.key)) return 1;
    pq.decode(picture);
    if (picture.failed) return 2;
    // A copy at another size stands in while the pixels are decoded again.
    return pq.sized.has(picture.copies[at.tint]) ? 1 : 0;
});

EM_JS(int, pq_canvas_opaque, (int id), {
    var picture = Module.pqCanvas.pictures.get(id);
    return picture && picture.opaque === true ? 1 : 0;
});

EM_JS(void, pq_canvas_picture, (int id, float x, float y, float w, float h, float r, float g, float b, float a), {
    var pq = Module.pqCanvas, ctx = pq.ctx, picture = pq.pictures.get(id);
    if (!picture || a <= 0) return;
    var at = pq.place(id, x, y, w, h, r, g, b);
    if (at.width <= 0 || at.height <= 0) return;
    ctx.globalAlpha = Math.min(1, a);
    picture.last = at;
    var copy = pq.sized.get(at.key);
    if (copy) {
        pq.sized.delete(at.key);
        pq.sized.set(at.key, copy);  // the most recently used last
    } else if (!picture.source) {
        // Its pixels are being decoded again: a copy at another size stands in, scaled.
        var other = pq.sized.get(picture.copies[at.tint]);
        if (other) ctx.drawImage(other, at.left, at.top, at.width, at.height);
        picture.standIn = true;
        pq.decode(picture);
        ctx.globalAlpha = 1;
        return;
    } else if (picture.lastKey !== at.key && !at.tint) {
        // A size seen once (a tile in flight, a button pressed) is drawn scaled until it stays.
        picture.lastKey = at.key;
        ctx.drawImage(picture.source, at.left, at.top, at.width, at.height);
        ctx.globalAlpha = 1;
        return;
    } else {
        copy = pq.copy(id, picture, at);
    }
    ctx.drawImage(copy, at.left, at.top);
    ctx.globalAlpha = 1;
});

EM_JS(void, pq_canvas_text, (const char* textBytes, int length, float x, float y, float w, float h,
                             float lineHeight, int alignment, int bold, float r, float g, float b, float a), {
    var pq = Module.pqCanvas, ctx = pq.ctx, f = pq.frame;
    var lineHeightPx = Math.round(lineHeight * f.ppu);
    if (length <= 0 || lineHeightPx <= 0 || a <= 0) return;
    var text = UTF8ToString(textBytes, length);
    if (!pq.metrics) {
        // The font's line height and ascent per pixel of size, as SDL_ttf's line skip is.
        ctx.font = "100px " + pq.family;
        var m = ctx.measureText("Hg");
        var ascent = m.fontBoundingBoxAscent || 80, descent = m.fontBoundingBoxDescent || 20;
        pq.metrics = {skip: (ascent + descent) / 100, ascent: ascent / 100};
    }
    var size = Math.max(1, Math.round(lineHeightPx / pq.metrics.skip));
    var font = (bold ? "bold " : "") + size + "px " + pq.family;
    ctx.font = font;
    var wrap = Math.floor(w * f.ppu);
    var key = font + String.fromCharCode(31) + wrap + String.fromCharCode(31) + text;
    var lines = pq.lines.get(key);
    if (lines) {
        pq.lines.delete(key);
    } else {
        lines = Module.pqWrapText(ctx, text, wrap);
        if (pq.lines.size >= 512) pq.lines.delete(pq.lines.keys().next().value);
    }
    pq.lines.set(key, lines);
    var skip = Math.round(size * pq.metrics.skip), ascentPx = Math.round(size * pq.metrics.ascent);
    var p = pq.box(x, y, w, h);
    var top = Math.round(p[1] + (p[3] - lines.length * skip) / 2);
    ctx.fillStyle = pq.colour(r, g, b, a);
    ctx.textBaseline = "alphabetic";
    for (var i = 0; i < lines.length; i++) {
        var line = lines[i], lx = p[0];
        if (alignment === 1) lx = p[0] + (p[2] - line.width) / 2;
        else if (alignment === 2) lx = p[0] + p[2] - line.width;
        ctx.fillText(line.text, Math.round(lx), top + i * skip + ascentPx);
    }
});

EM_JS(void, pq_canvas_end, (), {
    Module.pqCanvas.ctx.restore();
});

EM_JS(void, pq_canvas_finish, (), {
    Module.pqCanvas.ctx.getImageData(0, 0, 1, 1);
});

EM_JS(double, pq_canvas_bitmap_bytes, (), {
    var pq = Module.pqCanvas, bytes = pq.canvas.width * pq.canvas.height * 4 + pq.sizedBytes;
    pq.pictures.forEach(function(picture) { if (picture.source) bytes += picture.w * picture.h * 4; });
    return bytes;
});

EM_JS(void, pq_canvas_add_picture, (int id, const unsigned char* rgba, int width, int height, int opaque), {
    var pq = Module.pqCanvas;
    var bitmap = document.createElement("canvas");
    bitmap.width = width;
    bitmap.height = height;
    var pixels = new Uint8ClampedArray(HEAPU8.subarray(rgba, rgba + width * height * 4));
    bitmap.getContext("2d").putImageData(new ImageData(pixels, width, height), 0, 0);
    pq.pictures.set(id, {source: bitmap, w: width, h: height, lastKey: "", opaque: opaque !== 0,
                         copies: {}, live: true});
});

EM_JS(void, pq_canvas_add_file_picture, (int id, const char* fileText, int length), {
    Module.pqCanvas.pictures.set(id, {source: null, w: 0, h: 0, lastKey: "", opaque: undefined,
                                      copies: {}, live: true, file: UTF8ToString(fileText, length)});
});

EM_JS(void, pq_canvas_remove_picture, (int id), {
    var pq = Module.pqCanvas, picture = pq.pictures.get(id);
    if (picture) {
        picture.live = false;
        if (picture.source && picture.source.close) picture.source.close();
    }
    pq.pictures.delete(id);
    pq.sized.forEach(function(copy, key) {
        if (copy.picture === id) { pq.sizedBytes -= copy.bytes; pq.sized.delete(key); }
    });
});

EM_JS(void, pq_canvas_stand_still, (), {
    var pq = Module.pqCanvas;
    pq.pictures.forEach(function(picture, id) {
        // Small pictures keep their pixels: they are the ones that move (tiles in flight).
        if (!picture.file || !picture.source || picture.w * picture.h * 4 < 262144) return;
        // The size it was drawn at last gets its copy now, so that the screen as it stands needs
        // nothing decoded again.
        if (picture.last && !pq.sized.has(picture.last.key)) pq.copy(id, picture, picture.last);
        if (picture.source.close) picture.source.close();
        picture.source = null;
    });
});

EM_JS(int, pq_canvas_take_events, (float* out, int capacity), {
    var events = Module.pqCanvas.events, count = Math.min(capacity, events.length / 4);
    for (var i = 0; i < count; i++) {
        HEAPF32[(out >> 2) + i * 4] = events[i * 4];
        HEAPF32[(out >> 2) + i * 4 + 1] = events[i * 4 + 1];
        HEAPF32[(out >> 2) + i * 4 + 2] = events[i * 4 + 2];
        HEAPF32[(out >> 2) + i * 4 + 3] = events[i * 4 + 3];
    }
    events.splice(0, count * 4);
    return count;
});
// clang-format on

namespace platform::web::canvas {

bool Attach(const char* selector) {
    InstallTextWrap();
    if (pq_canvas_attach(selector) == 0) {
        return false;
    }
    pq_canvas_install_pictures();
    return true;
}

bool TakeDirty() {
    return pq_canvas_take_dirty() != 0;
}

float PixelsPerUnit() {
    return pq_canvas_pixels_per_unit();
}

void Begin(bool covered) {
    pq_canvas_begin(covered ? 1 : 0);
}

void Clip(const engine::Rect& rect) {
    pq_canvas_clip(rect.x, rect.y, rect.width, rect.height);
}

void Fill(const engine::Rect& rect, engine::Color color) {
    pq_canvas_fill(rect.x, rect.y, rect.width, rect.height, color.r, color.g, color.b, color.a);
}

void Picture(int picture, const engine::Rect& rect, engine::Color color) {
    pq_canvas_picture(picture, rect.x, rect.y, rect.width, rect.height, color.r, color.g, color.b,
                      color.a);
}

void Text(std::string_view text, const engine::Rect& rect, float lineHeight,
          engine::TextAlignment alignment, bool bold, engine::Color color) {
    pq_canvas_text(text.data(), static_cast<int>(text.size()), rect.x, rect.y, rect.width,
                   rect.height, lineHeight, static_cast<int>(alignment), bold ? 1 : 0, color.r,
                   color.g, color.b, color.a);
}

void End() {
    pq_canvas_end();
}

void Finish() {
    pq_canvas_finish();
}

double BitmapBytes() {
    return pq_canvas_bitmap_bytes();
}

void AddPicture(int picture, const std::uint8_t* rgba, int width, int height, bool opaque) {
    pq_canvas_add_picture(picture, rgba, width, height, opaque ? 1 : 0);
}

void AddFilePicture(int picture, std::string_view file) {
    pq_canvas_add_file_picture(picture, file.data(), static_cast<int>(file.size()));
}

void RemovePicture(int picture) {
    pq_canvas_remove_picture(picture);
}

Readiness Prepare(int picture, const engine::Rect& rect, engine::Color color) {
    return static_cast<Readiness>(pq_canvas_prepare(picture, rect.x, rect.y, rect.width,
                                                    rect.height, color.r, color.g, color.b));
}

bool Opaque(int picture) {
    return pq_canvas_opaque(picture) != 0;
}

void StandStill() {
    pq_canvas_stand_still();
}

int TakeEvents(Event* events, int capacity) {
    // Four floats an event, as the canvas side queues them.
    constexpr int Batch = 64;
    float raw[Batch * 4];
    const int count = pq_canvas_take_events(raw, std::min(capacity, Batch));
    for (int i = 0; i < count; ++i) {
        const float* at = raw + static_cast<std::ptrdiff_t>(i) * 4;
        events[i].kind = static_cast<Event::Kind>(static_cast<int>(at[0]));
        events[i].position = {at[1], at[2]};
        events[i].code = static_cast<int>(at[3]);
    }
    return count;
}

}  // namespace platform::web::canvas
