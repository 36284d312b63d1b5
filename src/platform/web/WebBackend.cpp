#include "platform/web/WebBackend.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "engine/Input.h"
#include "platform/web/WebCanvas.h"

namespace platform::web {

WebBackend::WebBackend(const std::string& canvasSelector) {
    if (!canvas::Attach(canvasSelector.c_str())) {
        throw std::runtime_error("the page has no canvas '" + canvasSelector +
                                 "' with a 2D context");
    }
}

WebBackend::~WebBackend() {
    for (const auto& [image, picture] : pictures_) {
        canvas::RemovePicture(picture.id);
    }
}

void WebBackend::PollEvents() {
    using engine::Input;
    canvas::Event events[64];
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
    dirty_ = canvas::TakeDirty() || dirty_;
    return dirty_;
}

float WebBackend::OutputPixelsPerUnit() const {
    return canvas::PixelsPerUnit();
}

int WebBackend::PictureOf(const engine::Sprite& sprite) {
    const std::shared_ptr<const engine::Image>& image = sprite.GetImage();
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
        for (std::size_t i = 3; i < image->rgba.size() && opaque; i += 4) {
            opaque = image->rgba[i] == 255;
        }
        canvas::AddPicture(id, image->rgba.data(), image->width, image->height, opaque);
        it = pictures_.emplace(image.get(), Picture{image, id, false, opaque}).first;
    }
    it->second.used = true;
    return it->second.id;
}

void WebBackend::ReleaseUnused() {
    for (auto it = pictures_.begin(); it != pictures_.end();) {
        if (!it->second.used && it->second.image.expired()) {
            canvas::RemovePicture(it->second.id);
            it = pictures_.erase(it);
        } else {
            it->second.used = false;
            ++it;
        }
    }
}

bool WebBackend::CoversFrame(const engine::DrawList& list) {
    // The first command that draws, behind clips that leave the whole camera's view open.
    for (const engine::DrawCommand& command : list.Commands()) {
        const engine::Rect& r = command.rect;
        const engine::Rect& view = engine::CameraView;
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
        const auto it = pictures_.find(command.sprite->GetImage().get());
        return it != pictures_.end() && it->second.opaque &&
               it->second.image.lock() == command.sprite->GetImage();
    }
    return false;
}

void WebBackend::Draw(const engine::DrawList& list) {
    dirty_ = false;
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
    ReleaseUnused();
}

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

bool WebBackend::SaveScreenshot(const std::string& /*pngFile*/) {
    return false;
}

}  // namespace platform::web
