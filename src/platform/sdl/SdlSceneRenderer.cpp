#include "platform/sdl/SdlSceneRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/sdl/SdlBlit.h"

namespace platform::sdl {
namespace {
// Covers smaller than this hide too little to pay for looking them up.
constexpr int MinCoverPixels = 64 * 64;
constexpr std::size_t MaxCovers = 8;

Uint8 ToByte(float channel) {
    return static_cast<Uint8>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

// A world rectangle (lower-left corner, y up) as output pixels (upper-left corner, y down).
SDL_FRect ToPixels(const FrameTransform& frame, const engine::Rect& rect) {
    const engine::Vec2 topLeft = frame.ToPixels({rect.x, rect.y + rect.height});
    return {topLeft.x, topLeft.y, rect.width * frame.PixelsPerUnit(),
            rect.height * frame.PixelsPerUnit()};
}

SDL_Rect FrameRect(const FrameTransform& frame) {
    return {frame.X(), frame.Y(), frame.Width(), frame.Height()};
}

bool Direct(const SDL_Surface* target) {
    return target && target->format->BytesPerPixel == 4;
}

// Writes one colour straight into a 32-bit surface over [left, right) x [top, bottom): the
// first row pixel by pixel, the others copied from it (memcpy's wide stores).
void Fill(SDL_Surface* target, int left, int top, int right, int bottom, Uint32 pixel) {
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, target->w);
    bottom = std::min(bottom, target->h);
    if (left >= right || top >= bottom) {
        return;
    }
    const bool locked = SDL_MUSTLOCK(target) && SDL_LockSurface(target) == 0;
    auto* pixels = static_cast<Uint8*>(target->pixels);
    const auto rowAt = [&](int y) {
        return reinterpret_cast<Uint32*>(pixels + static_cast<std::ptrdiff_t>(y) * target->pitch) +
               left;
    };
    Uint32* first = rowAt(top);
    std::fill(first, first + (right - left), pixel);
    const auto bytes = static_cast<std::size_t>(right - left) * sizeof(Uint32);
    for (int y = top + 1; y < bottom; ++y) {
        std::memcpy(rowAt(y), first, bytes);
    }
    if (locked) {
        SDL_UnlockSurface(target);
    }
}

// The whole pixels the software renderer draws a picture's float rectangle at: it drops the
// fractions of the corner and of the size.
SDL_Rect RendererPixels(const SDL_FRect& box) {
    return {static_cast<int>(box.x), static_cast<int>(box.y), static_cast<int>(box.w),
            static_cast<int>(box.h)};
}

// The pixels an opaque fill of `rect` writes, clipped to the frame: those the software renderer
// fills, which drops the fractions of the corner and of the size and fills at least one pixel
// each way.
SDL_Rect FillArea(const FrameTransform& frame, const SDL_FRect& rect) {
    const SDL_Rect pixels = RendererPixels(rect);
    const int left = std::max(frame.X(), pixels.x);
    const int top = std::max(frame.Y(), pixels.y);
    const int right = std::min(frame.X() + frame.Width(), pixels.x + std::max(pixels.w, 1));
    const int bottom = std::min(frame.Y() + frame.Height(), pixels.y + std::max(pixels.h, 1));
    return {left, top, right - left, bottom - top};
}

void Blit(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_FRect& target,
          engine::Color color) {
    SDL_SetTextureColorMod(texture, ToByte(color.r), ToByte(color.g), ToByte(color.b));
    SDL_SetTextureAlphaMod(texture, ToByte(color.a));
    SDL_RenderCopyF(renderer, texture, nullptr, &target);
}

// Whether full-width bands cover most rows of the frame: what lies below them is dimmed, and
// what lies above them is a dialog. (They need not cover all: keeping the pixels below is right
// wherever the list is cut, as they are what those commands drew.)
bool CoverMostOf(std::vector<SDL_Rect> bands, const SDL_Rect& frame) {
    std::sort(bands.begin(), bands.end(),
              [](const SDL_Rect& a, const SDL_Rect& b) { return a.y < b.y; });
    int rows = 0;
    int end = frame.y;
    for (const SDL_Rect& band : bands) {
        const int from = std::max(end, band.y);
        const int to = std::min(frame.y + frame.h, band.y + band.h);
        if (to > from) {
            rows += to - from;
            end = to;
        }
    }
    return rows * 4 >= frame.h * 3;
}

bool Inside(const SDL_Rect& inner, const SDL_Rect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}
}  // namespace

SdlSceneRenderer::SdlSceneRenderer(SDL_Renderer* renderer) : renderer_(renderer), text_(renderer) {}

void SdlSceneRenderer::Draw(const engine::DrawList& list, const FrameTransform& frame,
                            SDL_Surface* target) {
    target_ = Direct(target) ? target : nullptr;
    FindCovers(list, frame);
    const SDL_Rect frameRect = FrameRect(frame);
    const bool same = backdrop_ && SameAsKept(list, *backdrop_, frameRect);
    std::size_t start = 0;
    keeping_ = false;
    startedFromKept_ = same && !kept_.pixels.empty();
    if (startedFromKept_) {
        // The frame up to the backdrop is what was kept.
        SDL_RenderFlush(renderer_);
        FillBars(frame);
        CopyKept(frameRect, true);
        start = *backdrop_ + 1;
        clip_ = kept_.clip;
    } else {
        keeping_ = same;
        if (!same) {
            kept_.pixels = {};
            if (backdrop_) {
                Keep(list, *backdrop_, frameRect);
            } else {
                kept_.commands.clear();
            }
        }
        ClearBehind(list, frame);
        clip_ = frameRect;
    }
    SDL_RenderSetClipRect(renderer_, &clip_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    for (current_ = start; current_ < list.Commands().size(); ++current_) {
        if (keeping_ && current_ == *backdrop_ + 1) {
            TakeKept(frameRect);
        }
        const engine::DrawCommand& command = list.Commands()[current_];
        switch (command.kind) {
            case engine::DrawCommand::Kind::Clip:
                SetClip(command, frame);
                break;
            case engine::DrawCommand::Kind::Rect:
                DrawRect(command, frame);
                break;
            case engine::DrawCommand::Kind::Sprite:
                DrawSprite(command, frame);
                break;
            case engine::DrawCommand::Kind::Text:
                DrawText(list, command, frame);
                break;
        }
    }
    if (keeping_) {
        TakeKept(frameRect);
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    target_ = nullptr;
    pictures_.EndFrame();
}

std::size_t SdlSceneRenderer::LetGoOfOriginals(const engine::DrawList& drawn) {
    // Smaller ones are not worth decoding again when the screen next changes their size.
    constexpr std::size_t MinBytes = 64 * 1024;
    std::vector<const engine::Sprite*> sprites;
    for (const engine::DrawCommand& command : drawn.Commands()) {
        if (command.sprite) {
            sprites.push_back(command.sprite);
        }
    }
    return pictures_.LetGoOfOriginals(sprites, MinBytes);
}

void SdlSceneRenderer::ForgetAllBut(const engine::DrawList& next) {
    std::vector<std::uint64_t> ids;
    for (const engine::DrawCommand& command : next.Commands()) {
        if (command.sprite) {
            ids.push_back(command.spriteId);
        }
    }
    pictures_.ForgetAllBut(ids);
}

void SdlSceneRenderer::TakeKept(const SDL_Rect& frame) {
    // The pixels under what lies above the backdrop, for the frames to come.
    SDL_RenderFlush(renderer_);
    kept_.pixels.resize(static_cast<std::size_t>(frame.w) * 4 * static_cast<std::size_t>(frame.h));
    CopyKept(frame, false);
    keeping_ = false;
}

void SdlSceneRenderer::CopyKept(const SDL_Rect& frame, bool toTarget) {
    const auto rowBytes = static_cast<std::size_t>(frame.w) * 4;
    for (int y = 0; y < frame.h; ++y) {
        Uint8* kept = kept_.pixels.data() + static_cast<std::size_t>(y) * rowBytes;
        Uint8* pixels = static_cast<Uint8*>(target_->pixels) +
                        static_cast<std::ptrdiff_t>(frame.y + y) * target_->pitch +
                        static_cast<std::ptrdiff_t>(frame.x) * 4;
        std::memcpy(toTarget ? pixels : kept, toTarget ? kept : pixels, rowBytes);
    }
}

void SdlSceneRenderer::FindCovers(const engine::DrawList& list, const FrameTransform& frame) {
    covers_.clear();
    backdrop_.reset();
    if (!target_) {
        return;
    }
    // The kept layer is copied in and out of the pixels directly.
    const bool keepable = !SDL_MUSTLOCK(target_);
    std::vector<SDL_Rect>& bands = bands_;
    bands.clear();
    const SDL_Rect frameRect = FrameRect(frame);
    clip_ = frameRect;
    const auto& commands = list.Commands();
    for (std::size_t i = 0; i < commands.size(); ++i) {
        const engine::DrawCommand& command = commands[i];
        if (command.kind == engine::DrawCommand::Kind::Clip) {
            SetClipRect(command, frame);
            bands.clear();
            continue;
        }
        // A backdrop: rectangles one after another, the frame's width each, that together
        // cover most of the frame (a dialog dims around a lighter band, say).
        if (command.kind != engine::DrawCommand::Kind::Rect) {
            bands.clear();
        } else if (keepable && SDL_RectEquals(&clip_, &frameRect) == SDL_TRUE) {
            const SDL_Rect band = FillArea(frame, ToPixels(frame, command.rect));
            if (band.x == frameRect.x && band.w == frameRect.w && band.h > 0) {
                bands.push_back(band);
                if (CoverMostOf(bands, frameRect)) {
                    backdrop_ = i;
                    backdropClip_ = clip_;
                }
            } else {
                bands.clear();
            }
        }
        SDL_Rect area{};
        if (command.kind == engine::DrawCommand::Kind::Rect && ToByte(command.color.a) == 255) {
            area = FillArea(frame, ToPixels(frame, command.rect));
        } else if (command.kind == engine::DrawCommand::Kind::Sprite) {
            const SpriteBlit blit = PlanSprite(command, frame, false);
            if (blit.way != SpriteBlit::Way::Direct || blit.opaque.w <= 0 || blit.opaque.h <= 0) {
                continue;
            }
            area = blit.opaque;
        } else {
            continue;
        }
        SDL_Rect written;
        if (SDL_IntersectRect(&area, &clip_, &written) == SDL_TRUE &&
            written.w * written.h >= MinCoverPixels) {
            covers_.push_back({i, written});
        }
    }
    // Every command looks through the covers: a few large ones hide the most.
    if (covers_.size() > MaxCovers) {
        const auto pixels = [](const auto& cover) { return cover.second.w * cover.second.h; };
        std::partial_sort(covers_.begin(), covers_.begin() + MaxCovers, covers_.end(),
                          [&](const auto& a, const auto& b) { return pixels(a) > pixels(b); });
        covers_.resize(MaxCovers);
    }
}

template <class Paint>
void SdlSceneRenderer::DrawUncovered(const SDL_Rect& area, Paint paint) {
    // The later cover that hides most of it.
    SDL_Rect hidden{};
    long hiddenPixels = 0;
    for (const auto& [index, cover] : covers_) {
        SDL_Rect overlap;
        // While the kept layer is taken, what lies above the backdrop must not hide anything
        // of the layer.
        const bool above = keeping_ && current_ <= *backdrop_ && index > *backdrop_;
        if (index > current_ && !above && SDL_IntersectRect(&area, &cover, &overlap) == SDL_TRUE &&
            static_cast<long>(overlap.w) * overlap.h > hiddenPixels) {
            hidden = overlap;
            hiddenPixels = static_cast<long>(overlap.w) * overlap.h;
        }
    }
    const auto part = [&](SDL_Rect band) {
        if (band.w > 0 && band.h > 0) {
            SDL_SetClipRect(target_, &band);
            paint(band);
        }
    };
    if (hiddenPixels == 0) {
        part(area);
        return;
    }
    const int right = area.x + area.w;
    const int bottom = area.y + area.h;
    part({area.x, area.y, area.w, hidden.y - area.y});
    part({area.x, hidden.y + hidden.h, area.w, bottom - (hidden.y + hidden.h)});
    part({area.x, hidden.y, hidden.x - area.x, hidden.h});
    part({hidden.x + hidden.w, hidden.y, right - (hidden.x + hidden.w), hidden.h});
}

bool SdlSceneRenderer::SameAsKept(const engine::DrawList& list, std::size_t end,
                                  const SDL_Rect& frame) const {
    if (kept_.target != target_ || SDL_RectEquals(&kept_.frame, &frame) != SDL_TRUE ||
        kept_.commands.size() != end + 1) {
        return false;
    }
    std::size_t text = 0;
    for (std::size_t i = 0; i <= end; ++i) {
        const engine::DrawCommand& a = list.Commands()[i];
        const engine::DrawCommand& b = kept_.commands[i];
        if (a.kind != b.kind || a.rect.x != b.rect.x || a.rect.y != b.rect.y ||
            a.rect.width != b.rect.width || a.rect.height != b.rect.height ||
            a.color.r != b.color.r || a.color.g != b.color.g || a.color.b != b.color.b ||
            a.color.a != b.color.a) {
            return false;
        }
        if (a.kind == engine::DrawCommand::Kind::Sprite) {
            // The same pixels: the same sprite (ids are never reused), from the same art set.
            if (a.spriteId != b.spriteId || kept_.artScale != engine::Sprites::ArtScale()) {
                return false;
            }
        } else if (a.kind == engine::DrawCommand::Kind::Text) {
            const std::string_view drawn = list.TextOf(a);
            if (a.lineHeight != b.lineHeight || a.alignment != b.alignment || a.bold != b.bold ||
                drawn.size() != b.textLength || text + drawn.size() > kept_.texts.size() ||
                drawn != std::string_view(kept_.texts).substr(text, drawn.size())) {
                return false;
            }
            text += drawn.size();
        }
    }
    return true;
}

void SdlSceneRenderer::Keep(const engine::DrawList& list, std::size_t end, const SDL_Rect& frame) {
    kept_.target = target_;
    kept_.frame = frame;
    kept_.clip = backdropClip_;
    kept_.commands.assign(list.Commands().begin(),
                          list.Commands().begin() + static_cast<std::ptrdiff_t>(end + 1));
    kept_.artScale = engine::Sprites::ArtScale();
    kept_.texts.clear();
    for (const engine::DrawCommand& command : kept_.commands) {
        if (command.kind == engine::DrawCommand::Kind::Text) {
            kept_.texts += list.TextOf(command);
        }
    }
}

void SdlSceneRenderer::FillBars(const FrameTransform& frame) {
    const Uint32 black = SDL_MapRGBA(target_->format, 0, 0, 0, 255);
    const int frameRight = frame.X() + frame.Width();
    const int frameBottom = frame.Y() + frame.Height();
    Fill(target_, 0, 0, target_->w, frame.Y(), black);
    Fill(target_, 0, frameBottom, target_->w, target_->h, black);
    Fill(target_, 0, frame.Y(), frame.X(), frameBottom, black);
    Fill(target_, frameRight, frame.Y(), target_->w, frameBottom, black);
}

void SdlSceneRenderer::ClearBehind(const engine::DrawList& list, const FrameTransform& frame) {
    // The first command that draws, behind clips that leave the whole frame open.
    const engine::DrawCommand* first = nullptr;
    for (const engine::DrawCommand& command : list.Commands()) {
        if (command.kind != engine::DrawCommand::Kind::Clip) {
            first = &command;
            break;
        }
        const SDL_FRect open = ToPixels(frame, command.rect);
        if (open.x > static_cast<float>(frame.X()) || open.y > static_cast<float>(frame.Y()) ||
            open.x + open.w < static_cast<float>(frame.X() + frame.Width()) ||
            open.y + open.h < static_cast<float>(frame.Y() + frame.Height())) {
            break;
        }
    }
    const bool covered = first && CoversFrameOpaquely(*first, frame);
    if (!target_) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        return;
    }
    // Whatever was queued must land before the pixels are written directly.
    SDL_RenderFlush(renderer_);
    const Uint32 black = SDL_MapRGBA(target_->format, 0, 0, 0, 255);
    if (!covered) {
        Fill(target_, 0, 0, target_->w, target_->h, black);
        return;
    }
    // Only the bars around the frame.
    FillBars(frame);
}

bool SdlSceneRenderer::CoversFrameOpaquely(const engine::DrawCommand& command,
                                           const FrameTransform& frame) {
    if (command.kind == engine::DrawCommand::Kind::Rect) {
        if (ToByte(command.color.a) != 255 || !target_) {
            return false;
        }
        const SDL_Rect area = FillArea(frame, ToPixels(frame, command.rect));
        return area.x == frame.X() && area.y == frame.Y() && area.w == frame.Width() &&
               area.h == frame.Height();
    }
    if (command.kind != engine::DrawCommand::Kind::Sprite || ToByte(command.color.a) != 255) {
        return false;
    }
    const SdlPictureCache::Picture* picture =
        command.sprite ? pictures_.Find(*command.sprite) : nullptr;
    if (!picture || !picture->opaque) {
        return false;
    }
    const SDL_FRect box = ToPixels(frame, command.rect);
    return box.x <= static_cast<float>(frame.X()) && box.y <= static_cast<float>(frame.Y()) &&
           box.x + box.w >= static_cast<float>(frame.X() + frame.Width()) &&
           box.y + box.h >= static_cast<float>(frame.Y() + frame.Height());
}

void SdlSceneRenderer::SetClip(const engine::DrawCommand& command, const FrameTransform& frame) {
    SetClipRect(command, frame);
    SDL_RenderSetClipRect(renderer_, &clip_);
}

void SdlSceneRenderer::SetClipRect(const engine::DrawCommand& command,
                                   const FrameTransform& frame) {
    const SDL_FRect open = ToPixels(frame, command.rect);
    const SDL_Rect frameRect = FrameRect(frame);
    const int left = std::max(frameRect.x, static_cast<int>(std::floor(open.x)));
    const int top = std::max(frameRect.y, static_cast<int>(std::floor(open.y)));
    const int right =
        std::min(frameRect.x + frameRect.w, static_cast<int>(std::ceil(open.x + open.w)));
    const int bottom =
        std::min(frameRect.y + frameRect.h, static_cast<int>(std::ceil(open.y + open.h)));
    clip_ = {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

void SdlSceneRenderer::DrawRect(const engine::DrawCommand& command, const FrameTransform& frame) {
    const SDL_FRect target = ToPixels(frame, command.rect);
    const engine::Color color = command.color;
    const Uint8 alpha = ToByte(color.a);
    if (alpha == 255 && target_) {
        // What was queued before must land first.
        SDL_RenderFlush(renderer_);
        const SDL_Rect area = FillArea(frame, target);
        SDL_Rect inside;
        if (SDL_IntersectRect(&area, &clip_, &inside) == SDL_TRUE) {
            const Uint32 pixel = SDL_MapRGBA(target_->format, ToByte(color.r), ToByte(color.g),
                                             ToByte(color.b), 255);
            DrawUncovered(inside, [&](const SDL_Rect& band) {
                Fill(target_, band.x, band.y, band.x + band.w, band.y + band.h, pixel);
            });
        }
        return;
    }
    if (target_ && BlendFillsItself(target_)) {
        // The pixels the software renderer fills: it drops the fractions of the corner and of
        // the size, and fills at least one pixel each way.
        SDL_Rect area = RendererPixels(target);
        area.w = std::max(area.w, 1);
        area.h = std::max(area.h, 1);
        SDL_Rect inside;
        if (SDL_IntersectRect(&area, &clip_, &inside) == SDL_TRUE) {
            SDL_RenderFlush(renderer_);
            DrawUncovered(inside, [&](const SDL_Rect&) {
                BlendFillLikeSdl(target_, area, ToByte(color.r), ToByte(color.g), ToByte(color.b),
                                 alpha);
            });
        }
        return;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, ToByte(color.r), ToByte(color.g), ToByte(color.b), alpha);
    SDL_RenderFillRectF(renderer_, &target);
}

SdlSceneRenderer::SpriteBlit SdlSceneRenderer::PlanSprite(const engine::DrawCommand& command,
                                                          const FrameTransform& frame, bool scale) {
    SpriteBlit blit;
    blit.picture = command.sprite ? pictures_.Find(*command.sprite) : nullptr;
    if (!blit.picture) {
        return blit;
    }
    // An opaque picture drawn opaque blends to exactly its own colours: copying is the same
    // picture, without the work of blending every pixel.
    blit.blend = !blit.picture->opaque || ToByte(command.color.a) != 255;
    blit.box = ToPixels(frame, command.rect);
    if (!target_) {
        blit.way = SpriteBlit::Way::Renderer;
        return blit;
    }
    blit.at = RendererPixels(blit.box);
    // Pixels of alpha 255 drawn at alpha 255 are opaque whatever the tint.
    const bool opaqueDraw = ToByte(command.color.a) == 255;
    const auto opaqueAt = [&](const SDL_Rect& rows) {
        if (opaqueDraw) {
            blit.opaque = {blit.at.x + rows.x, blit.at.y + rows.y, rows.w, rows.h};
        }
    };
    if (blit.at.w == blit.picture->width && blit.at.h == blit.picture->height) {
        opaqueAt(blit.picture->opaqueRows);
        // Without `scale` only the way and the rectangle are asked for.
        blit.source = scale ? pictures_.Original(*blit.picture, *command.sprite) : nullptr;
        blit.way = blit.source || !scale ? SpriteBlit::Way::Direct : SpriteBlit::Way::None;
        return blit;
    }
    if (blit.at.w <= 0 || blit.at.h <= 0 || SDL_HasIntersection(&blit.at, &clip_) != SDL_TRUE) {
        return blit;
    }
    // The renderer scales the whole picture to a temporary surface and blits that, unless the
    // clip cuts into the rectangle (and the output's edges do not): then it scales only the part
    // that shows, which can round differently.
    const bool crossesOutput = !Inside(blit.at, SDL_Rect{0, 0, target_->w, target_->h});
    if (!crossesOutput && !Inside(blit.at, clip_)) {
        blit.way = SpriteBlit::Way::Renderer;
        return blit;
    }
    if (blit.picture->opaque) {
        opaqueAt({0, 0, blit.at.w, blit.at.h});
    } else if (const SDL_Rect* rows =
                   pictures_.OpaqueRowsOfCopy(*blit.picture, blit.at.w, blit.at.h)) {
        opaqueAt(*rows);
    }
    // Without `scale` only the way and the rectangle are asked for. Without the copy (out of
    // memory) the renderer scales it: it still paints what it covers.
    blit.source =
        scale ? pictures_.Scaled(*blit.picture, *command.sprite, blit.at.w, blit.at.h) : nullptr;
    blit.way = blit.source || !scale ? SpriteBlit::Way::Direct : SpriteBlit::Way::Renderer;
    return blit;
}

void SdlSceneRenderer::DrawSprite(const engine::DrawCommand& command, const FrameTransform& frame) {
    const SpriteBlit blit = PlanSprite(command, frame, true);
    if (blit.way == SpriteBlit::Way::Renderer) {
        RenderSprite(*blit.picture, *command.sprite, blit.box, command, blit.blend);
    } else if (blit.way == SpriteBlit::Way::Direct) {
        BlitDirect(blit.source, blit.at.x, blit.at.y, command.color, blit.blend);
    }
}

void SdlSceneRenderer::BlitDirect(SDL_Surface* source, int x, int y, engine::Color color,
                                  bool blend) {
    const SDL_Rect wanted{x, y, source->w, source->h};
    SDL_Rect area;
    if (SDL_IntersectRect(&wanted, &clip_, &area) != SDL_TRUE) {
        return;
    }
    // What the renderer was given before lands first.
    SDL_RenderFlush(renderer_);
    const BlitStyle style{ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a),
                          blend};
    DrawUncovered(area, [&](const SDL_Rect&) { BlitLikeSdl(source, target_, x, y, style); });
}

void SdlSceneRenderer::RenderSprite(SdlPictureCache::Picture& picture, const engine::Sprite& sprite,
                                    const SDL_FRect& box, const engine::DrawCommand& command,
                                    bool blend) {
    SDL_Texture* texture = pictures_.Texture(picture, sprite, renderer_);
    if (!texture) {
        return;
    }
    SDL_SetTextureBlendMode(texture, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    Blit(renderer_, texture, box, command.color);
}

void SdlSceneRenderer::DrawText(const engine::DrawList& list, const engine::DrawCommand& command,
                                const FrameTransform& frame) {
    const int lineHeight =
        static_cast<int>(std::lround(command.lineHeight * frame.PixelsPerUnit()));
    const int wrapWidth = static_cast<int>(std::floor(command.rect.width * frame.PixelsPerUnit()));
    const auto* texture =
        text_.Get(list.TextOf(command), lineHeight, command.bold, wrapWidth, command.alignment);
    if (!texture) {
        return;
    }
    const SDL_FRect box = ToPixels(frame, command.rect);
    const auto w = static_cast<float>(texture->width);
    const auto h = static_cast<float>(texture->height);
    float x = box.x + (box.w - w) / 2;
    if (command.alignment == engine::TextAlignment::Left) {
        x = box.x;
    } else if (command.alignment == engine::TextAlignment::Right) {
        x = box.x + box.w - w;
    }
    // Whole pixels keep glyphs crisp.
    const SDL_FRect target{std::round(x), std::round(box.y + (box.h - h) / 2), w, h};
    if (target_) {
        const SDL_Rect at = RendererPixels(target);
        BlitDirect(texture->surface.get(), at.x, at.y, command.color, true);
    } else if (SDL_Texture* uploaded = text_.TextureOf(*texture)) {
        Blit(renderer_, uploaded, target, command.color);
    }
}

}  // namespace platform::sdl
