#include "platform/web/WebTextWrap.h"

#include <emscripten/emscripten.h>

// clang-format off
EM_JS(void, pq_text_wrap_install, (), {
    Module.pqWrapText = function(ctx, text, wrap) {
        var width = function(s) { return ctx.measureText(s).width; };
        var lines = [];
        var add = function(s) { lines.push({text: s, width: width(s)}); };
        // Backslashes cannot stand in this JS (it is kept as a C++ string): the line breaks by code.
        var cr = String.fromCharCode(13), lf = String.fromCharCode(10);
        var paragraphs = text.split(cr + lf).join(lf).split(cr).join(lf).split(lf);
        for (var p = 0; p < paragraphs.length; p++) {
            var paragraph = paragraphs[p];
            if (wrap <= 0 || width(paragraph) <= wrap) { add(paragraph); continue; }
            var words = paragraph.split(" "), line = "";
            for (var i = 0; i < words.length; i++) {
                var word = words[i];
                var candidate = line === "" ? word : line + " " + word;
                if (width(candidate) <= wrap) { line = candidate; continue; }
                if (line !== "") { add(line); line = ""; }
                // A word wider than the line alone: as many characters as fit, at least one.
                var chars = Array.from(word);
                while (chars.length > 1 && width(chars.join("")) > wrap) {
                    var fit = 1;
                    while (fit < chars.length && width(chars.slice(0, fit + 1).join("")) <= wrap) fit++;
                    add(chars.slice(0, fit).join(""));
                    chars = chars.slice(fit);
                }
                line = chars.join("");
            }
            add(line);
        }
        return lines;
    };
});
// clang-format on

namespace platform::web {

void InstallTextWrap() {
    pq_text_wrap_install();
}

}  // namespace platform::web
