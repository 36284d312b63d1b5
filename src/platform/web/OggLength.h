#pragma once

#include <cstdint>
#include <vector>

namespace platform::web {

// The playing time of an Ogg Vorbis file in seconds: the last page's granule position over the
// identification header's sample rate. 0 when the bytes are not such a file. The browser
// decodes the clip later (decodeAudioData answers asynchronously), but a clip's length is
// asked for as soon as it is loaded.
float OggVorbisSeconds(const std::vector<std::uint8_t>& bytes);

}  // namespace platform::web
