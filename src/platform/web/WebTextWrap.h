#pragma once

namespace platform::web {

// Puts the line-wrapping rule of texts on the canvas side (Module.pqWrapText), the rule the
// desktop's SDL_ttf follows: a line break ("\n", "\r\n" or "\r") always ends a line; a line
// wider than the rectangle breaks at the last space that keeps it inside, the space itself
// dropped; a word wider than the rectangle alone breaks after the last character that fits
// (at least one). A wrap width of 0 breaks only at line breaks. Lines are measured with the
// canvas's measureText in the text's own font.
void InstallTextWrap();

}  // namespace platform::web
