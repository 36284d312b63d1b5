#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/StartPictures.h"

namespace platform::sdl {

// The first frame's pictures as they decoded, a file each in a folder of the data folder: the
// pixels (RGBA) behind a header naming the encoded bytes they came from and the decoder. The
// next start reads a few megabytes instead of decoding PNGs, which was most of its work. A
// file that does not read whole and match is not used (the picture decodes as usual, and its
// file is written again); a folder that cannot be written keeps nothing. When the cache goes,
// the files this run neither read nor wrote go too: the folder holds one start's pictures.
class StartPictureCache final : public engine::StartPictures {
public:
    // The most one run writes: the 1x art of a start is under 5 MiB, the 3x under 45.
    static constexpr std::uint64_t MaxBytes = std::uint64_t{64} << 20;

    explicit StartPictureCache(std::filesystem::path folder);
    ~StartPictureCache() override;
    StartPictureCache(const StartPictureCache&) = delete;
    StartPictureCache& operator=(const StartPictureCache&) = delete;

    std::optional<engine::Image> Find(const std::vector<std::uint8_t>& encoded) override;
    void Keep(const std::vector<std::uint8_t>& encoded, const engine::Image& image) override;

private:
    void Used(const std::string& name);

    std::filesystem::path folder_;
    std::mutex lock_;              // the threads of a start share it
    std::set<std::string> used_;   // the files read or written in this run
    std::uint64_t written_ = 0;    // bytes of pixels written in this run
    std::uint64_t partCount_ = 0;  // names the files being written
    bool folderMade_ = false;
};

}  // namespace platform::sdl
