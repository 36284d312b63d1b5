#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// Outside text (a script line, a file name, a value from the cloud) as a message or a log line
// shows it: control bytes (C0, DEL and the UTF-8 form of C1) become \xNN, since an ESC, a BEL or
// a CSI would drive the terminal that shows the line, and the text is cut after `maxBytes` at a
// character boundary ("..." marks the cut). Everything else, UTF-8 letters too, stays as it is.
std::string Printable(std::string_view text, std::size_t maxBytes = std::string_view::npos);

}  // namespace engine
