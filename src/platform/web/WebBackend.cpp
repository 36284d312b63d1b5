/*
 * Draws the engine's command lists on a 2D canvas of the page and passes the page's input events
 * to the engine. Sprites are turned into picture ids by PictureOf, which keeps two caches:
 * pictures loaded from files, by sprite id, and pictures made from pixels in memory, by image
 * address. Draw first asks whether the file pictures are ready and otherwise leaves the previous
 * frame standing, marked to be tried again. After a drawn frame ReleaseUnused ages both caches,
 * relying on the marks PictureOf left. An id of 0 means there is nothing to draw.
 */
#include "platform/web/WebBackend.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "platform/web/WebCanvas.h"
#include "platform/web/WebImageDecoder.h"

namespace platform::web {

WebBackend::WebBackend(const std::string& canvasSelector) {
    if (!canvas::Attach(canvasSelector.c_str())) {
        throw std::runtime_error("the page has no canvas '" + canvasSelector +
                                 "' with a 2D context");
    }
}

// A file picture with id 0 is a remembered refusal that was never handed to the canvas side, so
// there is nothing to remove.
WebBackend::~WebBackend() {
    for (const auto& [image, picture] : pictures_) {
        canvas::RemovePicture(picture.id);
    }
    for (const auto& [sprite, picture] : filePictures_) {
        if (picture.id != 0) {
            canvas::RemovePicture(picture.id);
        }
    }
}

void WebBackend::PollEvents() {
    using engine::Input;
    canvas::Event events[64];
    // Takes events in batches of up to 64 until none are left, so a burst is not spread over
    // several frames.
    for (int count; (count = canvas::TakeEvents(events, 64)) > 0;) {
        for (int i = 0; i < count; ++i) {
            const canvas::Event& event = events[i];
            switch (event.kind) {
                case canvas::Event::Kind::PointerDown:
                    Input::QueuePointer(engine::PointerPhase::Down, event.position, event.code);
                    break;
                case canvas::Event::Kind::PointerUp:
                    Input::QueuePointer(engine::PointerPhase::Up, event.position, event.code);
                    break;
                case canvas::Event::Kind::KeyDown:
                    Input::PressKey(static_cast<engine::Key>(event.code));
                    break;
                case canvas::Event::Kind::KeyUp:
                    Input::ReleaseKey(static_cast<engine::Key>(event.code));
                    break;
                case canvas::Event::Kind::Text: {
                    // One code point as UTF-8.
                    const auto c = static_cast<char32_t>(event.code);
                    std::string text;
                    // The branches follow the number of bytes needed. U+20AC takes the three-byte
                    // one: 0xE0 | 2, 0x80 | 0x02 and 0x80 | 0x2C, giving E2 82 AC.
                    if (c < 0x80) {
                        text += static_cast<char>(c);
                    } else if (c < 0x800) {
                        text += static_cast<char>(0xC0 | (c >> 6));
                        text += static_cast<char>(0x80 | (c & 0x3F));
                    } else if (c < 0x10000) {
                        text += static_cast<char>(0xE0 | (c >> 12));
                        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
                        text += static_cast<char>(0x80 | (c & 0x3F));
                    } else {
                        text += static_cast<char>(0xF0 | (c >> 18));
                        text += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
                        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
                        text += static_cast<char>(0x80 | (c & 0x3F));
                    }
                    Input::AddText(text);
                    break;
                }
            }
        }
    }
}

bool WebBackend::NeedsRedraw() const {
    // TakeDirty stands on the left so that it is called even when dirty_ is already set; the other
    // way round, the canvas side's mark would stay behind and ask for another redraw later. The
    // result is held in dirty_ until Draw completes a frame.
    dirty_ = canvas::TakeDirty() || dirty_;
    return dirty_;
}

float WebBackend::OutputPixelsPerUnit() const {
    return canvas::PixelsPerUnit();
}

// Finds or makes the canvas picture of a sprite and marks it as in use. Sprites that can let go of
// their pixels go by their file, the others by their image in memory. Returns 0 when there is
// nothing that can be drawn.
int WebBackend::PictureOf(const engine::Sprite& sprite) {
    if (sprite.CanLetGoOfPixels()) {
        auto it = filePictures_.find(sprite.Id());
        // The quick way for nearly every frame: while the art scale is unchanged, the sprite need
        // not be asked for its file again. The count of -1 becomes 0 when ReleaseUnused runs at
        // the end of the frame.
        if (it != filePictures_.end() && it->second.artScale == engine::Sprites::ArtScale()) {
            it->second.idleFrames = -1;
            return it->second.id;
        }
        std::string file = sprite.File();
        if (file.empty()) {
            return 0;  // no set has it (logged at load)
        }
        // Another art set is another file.
        if (it != filePictures_.end() && it->second.file != file) {
            if (it->second.id != 0) {
                canvas::RemovePicture(it->second.id);
            }
            filePictures_.erase(it);
            it = filePictures_.end();
        }
        if (it == filePictures_.end()) {
            // Refused on the game's own terms (a cut file, a failing checksum, too large a
            // side), which the browser's decoders would not all keep.
            std::string error;
            // Stays 0 when the file is unreadable or refused. That 0 is cached like any other id,
            // so a bad file is read and logged once rather than on every frame.
            int id = 0;
            const auto bytes = engine::Resources::ReadFile(file);
            if (!bytes) {
                error = "the file cannot be read";
            } else if (CheckImage(*bytes, error)) {
                id = nextPicture_++;
                canvas::AddFilePicture(id, file);
            }
            if (id == 0) {
                engine::Debug::Log("[WebBackend] cannot draw '" + sprite.Name() + "' (" + file +
                                   "): " + error);
            }
            // The file name is moved into the entry, so it must not be used after this. The new
            // entry starts with no readiness known, which makes PicturesReady ask the canvas side.
            it = filePictures_
                     .emplace(sprite.Id(),
                              FilePicture{std::move(file), id, 0, 0, false, 0.0f, 0.0f, {}, 0.0f})
                     .first;
        }
        it->second.artScale = engine::Sprites::ArtScale();
        it->second.idleFrames = -1;
        return it->second.id;
    }
    const std::shared_ptr<const engine::Image>& image = sprite.GetImage();
    // Guards the upload below, which takes width and height on trust: a 64 by 32 image needs at
    // least 8192 bytes. The product is formed in std::size_t so that large sides do not overflow
    // an int.
    if (!image || image->width <= 0 || image->height <= 0 ||
        image->rgba.size() <
            static_cast<std::size_t>(image->width) * static_cast<std::size_t>(image->height) * 4) {
        return 0;
    }
    auto it = pictures_.find(image.get());
    // Another image at the address of one that is gone is another picture.
    if (it != pictures_.end() && it->second.image.lock() != image) {
        canvas::RemovePicture(it->second.id);
        pictures_.erase(it);
        it = pictures_.end();
    }
    if (it == pictures_.end()) {
        const int id = nextPicture_++;
        bool opaque = true;
        // Looks at the alpha byte of each pixel, starting at index 3, and stops at the first that
        // is not 255. The answer is kept with the picture because CoversFrame needs it on every
        // frame.
        for (std::size_t i = 3; i < image->rgba.size() && opaque; i += 4) {
            opaque = image->rgba[i] == 255;
        }
        canvas::AddPicture(id, image->rgba.data(), image->width, image->height, opaque);
        it = pictures_.emplace(image.get(), Picture{image, id, false, opaque}).first;
    }
    it->second.used = true;
    return it->second.id;
}

// Runs at the end of a drawn frame, after the commands have marked their pictures. Frames that
// Draw holds back do not age anything.
void WebBackend::ReleaseUnused() {
    // A sprite's life is not seen from here: a file picture goes when it has not been drawn for
    // a while (what it costs until then is its copies, which the canvas side bounds).
    constexpr int KeptIdleFrames = 600;
    for (auto it = filePictures_.begin(); it != filePictures_.end();) {
        // A picture used in this frame goes from -1 to 0. It is then kept through 600 drawn frames
        // without use and removed in the 601st.
        if (++it->second.idleFrames > KeptIdleFrames) {
            if (it->second.id != 0) {
                canvas::RemovePicture(it->second.id);
            }
            it = filePictures_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = pictures_.begin(); it != pictures_.end();) {
        // An image that is still alive keeps its picture even when it is not drawn, which saves
        // copying its pixels again when it returns. The mark is cleared for the next frame
        // otherwise.
        if (!it->second.used && it->second.image.expired()) {
            canvas::RemovePicture(it->second.id);
            it = pictures_.erase(it);
        } else {
            it->second.used = false;
            ++it;
        }
    }
}

// Tells whether the first thing drawn hides the entire camera view, so that nothing of the
// previous frame can show through. Only that first command decides; in doubt the answer is false.
// It looks pictures up without creating them, so it must run after PicturesReady has entered the
// file pictures.
bool WebBackend::CoversFrame(const engine::DrawList& list) {
    // The first command that draws, behind clips that leave the whole camera's view open.
    for (const engine::DrawCommand& command : list.Commands()) {
        const engine::Rect& r = command.rect;
        const engine::Rect& view = engine::CameraView;
        // The edges count as inside: a rectangle exactly equal to the view covers it.
        const bool whole = r.x <= view.x && r.y <= view.y && r.x + r.width >= view.x + view.width &&
                           r.y + r.height >= view.y + view.height;
        if (command.kind == engine::DrawCommand::Kind::Clip) {
            if (!whole) {
                return false;
            }
            continue;
        }
        if (!whole || command.color.a < 1.0f) {
            return false;
        }
        if (command.kind == engine::DrawCommand::Kind::Rect) {
            return true;
        }
        if (command.kind != engine::DrawCommand::Kind::Sprite || !command.sprite) {
            return false;
        }
        if (command.sprite->CanLetGoOfPixels()) {
            const auto it = filePictures_.find(command.sprite->Id());
            return it != filePictures_.end() && it->second.id != 0 && canvas::Opaque(it->second.id);
        }
        // An image drawn for the first time is not in the cache yet, so that frame counts as not
        // covered. The locked pointer is compared for the same reason as in PictureOf: the address
        // may have been reused.
        const auto it = pictures_.find(command.sprite->GetImage().get());
        return it != pictures_.end() && it->second.opaque &&
               it->second.image.lock() == command.sprite->GetImage();
    }
    return false;
}

// Asks the canvas side to prepare the file pictures of the list at the size and tint they will be
// drawn with, and answers false while one of them is still waiting. Pictures made from pixels in
// memory are passed over. The last answer is kept per picture, so a still scene costs no calls to
// Prepare.
bool WebBackend::PicturesReady(const engine::DrawList& list) {
    bool ready = true;
    float pixelsPerUnit = -1.0f;  // asked for once a frame, if at all
    for (const engine::DrawCommand& command : list.Commands()) {
        if (command.kind != engine::DrawCommand::Kind::Sprite || !command.sprite ||
            !command.sprite->CanLetGoOfPixels() || PictureOf(*command.sprite) == 0) {
            continue;
        }
        // The lookup cannot fail: PictureOf has just returned a nonzero id for this sprite, which
        // it does only with an entry in place.
        FilePicture& picture = filePictures_.find(command.sprite->Id())->second;
        if (pixelsPerUnit < 0.0f) {
            pixelsPerUnit = canvas::PixelsPerUnit();
        }
        // The alpha is set to 1 so that a fading sprite does not count as a new tint on each
        // frame.
        const engine::Color tint{command.color.r, command.color.g, command.color.b, 1.0f};
        // One answer is held per picture. A sprite drawn 40 and then 80 units wide in the same
        // frame replaces it each time, so both are asked for again on every frame.
        if (picture.readyKnown && picture.readyWidth == command.rect.width &&
            picture.readyHeight == command.rect.height && picture.readyColor == tint &&
            picture.readyPixelsPerUnit == pixelsPerUnit) {
            continue;
        }
        // Each asked, so that they all decode at once.
        const canvas::Readiness readiness = canvas::Prepare(picture.id, command.rect, tint);
        // Only Ready is remembered; after any other answer the picture is asked about again next
        // time. Just Waiting holds the frame back, so a picture that will never be ready cannot
        // stop the drawing.
        picture.readyKnown = readiness == canvas::Readiness::Ready;
        picture.readyWidth = command.rect.width;
        picture.readyHeight = command.rect.height;
        picture.readyColor = tint;
        picture.readyPixelsPerUnit = pixelsPerUnit;
        ready = readiness != canvas::Readiness::Waiting && ready;
    }
    return ready;
}

void WebBackend::OnStandStill(const engine::DrawList& /*shown*/) {
    canvas::StandStill();
}

void WebBackend::Draw(const engine::DrawList& list) {
    if (!PicturesReady(list)) {
        // The frame before stays on the canvas; this one is drawn again once they are there.
        dirty_ = true;
        return;
    }
    // Cleared only once the frame is certain to be drawn. The frame count likewise leaves out
    // frames that were held back.
    dirty_ = false;
    ++framesDrawn_;
    canvas::Begin(CoversFrame(list));
    for (const engine::DrawCommand& command : list.Commands()) {
        switch (command.kind) {
            case engine::DrawCommand::Kind::Clip:
                canvas::Clip(command.rect);
                break;
            case engine::DrawCommand::Kind::Rect:
                canvas::Fill(command.rect, command.color);
                break;
            case engine::DrawCommand::Kind::Sprite:
                if (command.sprite) {
                    // PictureOf is asked again here. File pictures come from the cache
                    // PicturesReady filled, while images in memory are handed to the canvas side
                    // at this point if they are new.
                    if (const int picture = PictureOf(*command.sprite); picture != 0) {
                        canvas::Picture(picture, command.rect, command.color);
                    }
                }
                break;
            case engine::DrawCommand::Kind::Text:
                canvas::Text(list.TextOf(command), command.rect, command.lineHeight,
                             command.alignment, command.bold, command.color);
                break;
        }
    }
    canvas::End();
    // Has to come after the loop: the marks that keep an image's picture are set while its
    // commands are drawn.
    ReleaseUnused();
}

// Renders at least once, even for a count of 0 or less, so the list of times is never empty.
// Finish lies inside the measured span. With an even count the upper of the two middle times is
// returned: index 2 of 4.
double WebBackend::MedianFrameMs(const engine::Engine& engine, int count) {
    std::vector<double> times;
    for (int i = 0; i < std::max(count, 1); ++i) {
        const double start = emscripten_get_now();
        Render(engine);
        canvas::Finish();
        times.push_back(emscripten_get_now() - start);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

double WebBackend::BitmapBytes() {
    return canvas::BitmapBytes();
}

// Writes no file and reports that to the caller.
bool WebBackend::SaveScreenshot(const std::string& /*pngFile*/) {
    return false;
}

}  // namespace platform::web
