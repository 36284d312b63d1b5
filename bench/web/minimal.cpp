// The least emscripten page of the kind the game's first frame is: one picture decoded with
// stb_image and one text in the game's font, drawn on a canvas at the device's density in a
// letterboxed 9:16 frame. scripts/compare web measures the game's page against it.
#include <emscripten/emscripten.h>

#include <cstdio>
#include <vector>

#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

// clang-format off
EM_JS(void, minimal_draw, (const unsigned char* rgba, int width, int height), {
    var canvas = document.getElementById("game"), ctx = canvas.getContext("2d", {alpha: false});
    var picture = document.createElement("canvas");
    picture.width = width;
    picture.height = height;
    picture.getContext("2d").putImageData(
        new ImageData(new Uint8ClampedArray(HEAPU8.subarray(rgba, rgba + width * height * 4)), width, height), 0, 0);
    var draw = function() {
        var dpr = window.devicePixelRatio || 1;
        canvas.width = Math.round(canvas.clientWidth * dpr);
        canvas.height = Math.round(canvas.clientHeight * dpr);
        var w = canvas.width, h = canvas.height, fw = w, fh = Math.round(w * 16 / 9);
        if (fh > h) { fh = h; fw = Math.round(h * 9 / 16); }
        var fx = Math.floor((w - fw) / 2), fy = Math.floor((h - fh) / 2), ppu = fh / 10;
        ctx.fillStyle = "#000";
        ctx.fillRect(0, 0, w, h);
        ctx.drawImage(picture, fx + (fw - 1.92 * ppu) / 2, fy + 2.3 * ppu, 1.92 * ppu, 1.92 * ppu);
        ctx.fillStyle = "#fff";
        ctx.font = "bold " + Math.round(0.4 * ppu) + "px PicQuiz";
        ctx.textAlign = "center";
        ctx.fillText("Picture Quiz", fx + fw / 2, fy + 5 * ppu);
        ctx.getImageData(0, 0, 1, 1);  // the pixels are on the canvas
    };
    var face = new FontFace("PicQuiz", FS.readFile("/font.ttf"));
    document.fonts.add(face);
    face.load().then(function() {
        draw();
        performance.mark("picquiz-first-frame");
        window.minimal = {
            // The median time of `count` frames, in ms.
            frameMs: function(count) {
                var times = [];
                for (var i = 0; i < count; i++) {
                    var start = performance.now();
                    draw();
                    times.push(performance.now() - start);
                }
                times.sort(function(a, b) { return a - b; });
                return times[Math.floor(times.length / 2)];
            },
        };
    });
});
// clang-format on

int main() {
    std::FILE* file = std::fopen("/picture.png", "rb");
    if (!file) {
        return 1;
    }
    std::vector<unsigned char> bytes;
    unsigned char buffer[65536];
    for (std::size_t read; (read = std::fread(buffer, 1, sizeof buffer, file)) > 0;) {
        bytes.insert(bytes.end(), buffer, buffer + read);
    }
    std::fclose(file);
    int width = 0;
    int height = 0;
    int channels = 0;
    unsigned char* rgba = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()),
                                                &width, &height, &channels, 4);
    if (!rgba) {
        return 1;
    }
    minimal_draw(rgba, width, height);
    stbi_image_free(rgba);
    return 0;
}
