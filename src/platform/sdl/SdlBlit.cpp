#include "platform/sdl/SdlBlit.h"

#include <SDL.h>

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#include <tmmintrin.h>
#define PICQUIZ_WIDE_BLENDS 1
#endif

namespace platform::sdl {
namespace {
// SDL's software blitter picks its loop by the formats and the style; each kernel below is the
// arithmetic of the loop SDL picks for its combination (SDL 2's SDL_blit_A.c, SDL_blit_slow.c
// and the generated SDL_blit_auto.c), so its pixels are SDL's. tests/platform/SdlBlitTest.cpp
// holds each against SDL_BlitSurface on random pixels.
enum class Kernel {
    Sdl,             // not one of ours: SDL_BlitSurface
    Copy,            // no blending, no modulation, the same format: the bytes as they are
    CopySwapped,     // no blending, no modulation, red and blue swapped onto a window's RGB888
    BlendSameOrder,  // per-pixel alpha, channels in the same places (SDL's MMX loop)
    BlendSwapped,    // per-pixel alpha, red and blue swapped (BlitRGBtoBGRPixelAlpha)
    BlendModulated,  // per-pixel alpha with colour or alpha modulation (SDL_Blit_Slow, and
                     // the generated loops, which compute the same onto a surface without alpha)
};

bool Is(const SDL_Surface* surface, Uint32 format) {
    return surface->format->format == format;
}

bool WithAlpha(const SDL_Surface* surface) {
    return Is(surface, SDL_PIXELFORMAT_ABGR8888) || Is(surface, SDL_PIXELFORMAT_ARGB8888);
}

Kernel KernelFor(const SDL_Surface* source, const SDL_Surface* target, const BlitStyle& style) {
    if (SDL_MUSTLOCK(source) || SDL_MUSTLOCK(target) || !WithAlpha(source) ||
        target->format->BytesPerPixel != 4) {
        return Kernel::Sdl;
    }
    const bool modulated = (style.r & style.g & style.b) != 255 || style.a != 255;
    const SDL_PixelFormat& s = *source->format;
    const SDL_PixelFormat& d = *target->format;
    if (!style.blend) {
        if (modulated) {
            return Kernel::Sdl;
        }
        if (s.format == d.format) {
            return Kernel::Copy;
        }
        return Is(source, SDL_PIXELFORMAT_ABGR8888) && Is(target, SDL_PIXELFORMAT_RGB888)
                   ? Kernel::CopySwapped
                   : Kernel::Sdl;
    }
    if (modulated) {
        // SDL_Blit_Slow onto 32-bit RGBA; the generated loops onto RGB888.
        return Is(target, SDL_PIXELFORMAT_ABGR8888) || Is(target, SDL_PIXELFORMAT_RGB888)
                   ? Kernel::BlendModulated
                   : Kernel::Sdl;
    }
    if (s.Rmask == d.Rmask && s.Gmask == d.Gmask && s.Bmask == d.Bmask) {
        // SDL takes its MMX loop where the processor has MMX, a plain C one (with other
        // rounding) elsewhere.
        return SDL_HasMMX() ? Kernel::BlendSameOrder : Kernel::Sdl;
    }
    if (s.Rmask == d.Bmask && s.Gmask == d.Gmask && s.Bmask == d.Rmask) {
        return Kernel::BlendSwapped;
    }
    return Kernel::Sdl;
}

#if defined(__SSE2__)
// Four pixels at a time, each channel in a 16-bit lane. x / 255, truncated, for lanes holding
// 0..65025 (every product of two channels): ((x + 1) * 257) >> 16 is exact there.
__m128i Div255(__m128i x) {
    return _mm_mulhi_epu16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_set1_epi16(257));
}

// Each pixel's lane 3 (the top byte's channel) in all four of its lanes.
__m128i BroadcastTopLane(__m128i pixels) {
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(pixels, _MM_SHUFFLE(3, 3, 3, 3)),
                               _MM_SHUFFLE(3, 3, 3, 3));
}

// Red and blue trade lanes (0 and 2).
__m128i SwapRedBlue(__m128i pixels) {
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(pixels, _MM_SHUFFLE(3, 0, 1, 2)),
                               _MM_SHUFFLE(3, 0, 1, 2));
}

__m128i Load(const Uint32* pixels) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels));
}

void Store(Uint32* pixels, __m128i value) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels), value);
}
#endif

#if defined(PICQUIZ_WIDE_BLENDS)
bool wideBlends = true;

bool WideBlends() {
    static const bool avx2 = __builtin_cpu_supports("avx2") != 0;
    return avx2 && wideBlends;
}

// The four-pixel blends below, eight pixels at a time: the same arithmetic in each 16-bit lane
// (AVX2 unpacks and packs within each half, so the halves keep their order).
#define PICQUIZ_AVX2 __attribute__((target("avx2"), always_inline)) inline
PICQUIZ_AVX2 __m256i BroadcastTopLane8(__m256i pixels) {
    return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(pixels, _MM_SHUFFLE(3, 3, 3, 3)),
                                  _MM_SHUFFLE(3, 3, 3, 3));
}

// BlendSwappedRow's arithmetic on 16-bit lanes.
PICQUIZ_AVX2 __m256i BlendSwapped8(__m256i s, __m256i d) {
    const __m256i low = _mm256_set1_epi16(0x00FF);
    const __m256i alphaLane = _mm256_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0);
    const __m256i alpha = BroadcastTopLane8(s);
    const __m256i colour = _mm256_and_si256(
        _mm256_add_epi16(d,
                         _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_sub_epi16(s, d), alpha), 8)),
        low);
    const __m256i keep = _mm256_xor_si256(alpha, low);
    const __m256i dalpha =
        _mm256_add_epi16(alpha, _mm256_srli_epi16(_mm256_mullo_epi16(d, keep), 8));
    return _mm256_or_si256(_mm256_andnot_si256(alphaLane, colour),
                           _mm256_and_si256(alphaLane, dalpha));
}

// BlendSameOrderRow's arithmetic on 16-bit lanes.
PICQUIZ_AVX2 __m256i BlendSameOrder8(__m256i s, __m256i d) {
    const __m256i low = _mm256_set1_epi16(0x00FF);
    const __m256i topLane =
        _mm256_set_epi16(0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0);
    const __m256i alpha = BroadcastTopLane8(s);
    const __m256i m = _mm256_or_si256(alpha, topLane);
    const __m256i keep = _mm256_xor_si256(alpha, low);
    return _mm256_add_epi16(_mm256_srli_epi16(_mm256_mullo_epi16(s, m), 8),
                            _mm256_srli_epi16(_mm256_mullo_epi16(d, keep), 8));
}

// Eight source pixels, in the target's channel order, over eight target pixels: the clear ones
// leave the target, the opaque ones are copied, the others mixed by Blend on 16-bit lanes.
template <__m256i (*Blend)(__m256i, __m256i)>
PICQUIZ_AVX2 void Over8(__m256i s, __m256i clear, __m256i opaque, Uint32* target) {
    auto* at = reinterpret_cast<__m256i*>(target);
    if (_mm256_movemask_epi8(opaque) == -1) {
        _mm256_storeu_si256(at, s);
        return;
    }
    const __m256i zero = _mm256_setzero_si256();
    const __m256i d = _mm256_loadu_si256(at);
    const __m256i mixed =
        _mm256_packus_epi16(Blend(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(d, zero)),
                            Blend(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(d, zero)));
    _mm256_storeu_si256(
        at,
        _mm256_or_si256(_mm256_or_si256(_mm256_and_si256(clear, d), _mm256_and_si256(opaque, s)),
                        _mm256_andnot_si256(_mm256_or_si256(clear, opaque), mixed)));
}

// Blends whole runs of eight pixels, the source's red and blue first swapped into the target's
// order with `Swap`; returns how many it did (the rest is the caller's).
template <bool Swap>
__attribute__((target("avx2"))) int BlendRow8(const Uint32* source, Uint32* target, int count) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i alphaBits = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i raw = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + i));
        const __m256i alpha = _mm256_and_si256(raw, alphaBits);
        const __m256i clear = _mm256_cmpeq_epi32(alpha, zero);
        if (_mm256_movemask_epi8(clear) == -1) {
            continue;
        }
        const __m256i opaque = _mm256_cmpeq_epi32(alpha, alphaBits);
        if constexpr (Swap) {
            const __m256i keepGreen = _mm256_set1_epi32(static_cast<int>(0xFF00FF00u));
            const __m256i lowByte = _mm256_set1_epi32(0xFF);
            const __m256i s = _mm256_or_si256(
                _mm256_and_si256(raw, keepGreen),
                _mm256_or_si256(_mm256_slli_epi32(_mm256_and_si256(raw, lowByte), 16),
                                _mm256_and_si256(_mm256_srli_epi32(raw, 16), lowByte)));
            Over8<BlendSwapped8>(s, clear, opaque, target + i);
        } else {
            Over8<BlendSameOrder8>(raw, clear, opaque, target + i);
        }
    }
    return i;
}

PICQUIZ_AVX2 __m256i Div255x8(__m256i x) {
    return _mm256_mulhi_epu16(_mm256_add_epi16(x, _mm256_set1_epi16(1)), _mm256_set1_epi16(257));
}

// BlendModulatedRow's four-pixel steps, eight pixels at a time; `factors` are its modulation
// lanes. Returns how many pixels it did.
__attribute__((target("avx2"))) int BlendModulatedRow8(const Uint32* source, Uint32* target,
                                                       int count, const Uint16* factors, bool swap,
                                                       bool targetAlpha) {
    const __m256i modulation =
        _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(factors)));
    const __m256i zero = _mm256_setzero_si256();
    const __m256i low = _mm256_set1_epi16(0x00FF);
    const __m256i topLane =
        _mm256_set_epi16(0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0);
    const __m256i keepTop =
        targetAlpha ? _mm256_set1_epi16(-1)
                    : _mm256_set_epi16(0, -1, -1, -1, 0, -1, -1, -1, 0, -1, -1, -1, 0, -1, -1, -1);
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i raw = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + i));
        auto* at = reinterpret_cast<__m256i*>(target + i);
        const __m256i d = _mm256_loadu_si256(at);
        __m256i halves[2] = {_mm256_unpacklo_epi8(raw, zero), _mm256_unpackhi_epi8(raw, zero)};
        const __m256i dHalves[2] = {_mm256_unpacklo_epi8(d, zero), _mm256_unpackhi_epi8(d, zero)};
        for (int h = 0; h < 2; ++h) {
            __m256i v = halves[h];
            if (swap) {
                v = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(v, _MM_SHUFFLE(3, 0, 1, 2)),
                                           _MM_SHUFFLE(3, 0, 1, 2));
            }
            v = Div255x8(_mm256_mullo_epi16(v, modulation));
            const __m256i alpha = BroadcastTopLane8(v);
            v = Div255x8(_mm256_mullo_epi16(v, _mm256_or_si256(alpha, topLane)));
            const __m256i keep = _mm256_xor_si256(alpha, low);
            halves[h] = _mm256_and_si256(
                _mm256_add_epi16(v, Div255x8(_mm256_mullo_epi16(dHalves[h], keep))), keepTop);
        }
        _mm256_storeu_si256(at, _mm256_packus_epi16(halves[0], halves[1]));
    }
    return i;
}
#endif

// Channels in the same places; alpha is the top byte of the source. Clear pixels are left,
// opaque ones copied; the others are, per byte, (s * m >> 8) + (d * (255 - a) >> 8), with m the
// source's alpha, and 255 for the alpha byte.
void BlendSameOrderRow(const Uint32* source, Uint32* target, int count) {
    int i = 0;
#if defined(PICQUIZ_WIDE_BLENDS)
    if (WideBlends()) {
        i = BlendRow8<false>(source, target, count);
    }
#endif
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaBits = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i low = _mm_set1_epi16(0x00FF);
    const __m128i topLane = _mm_set_epi16(0xFF, 0, 0, 0, 0xFF, 0, 0, 0);
    const auto blend = [&](__m128i s, __m128i d) {
        const __m128i alpha = BroadcastTopLane(s);
        const __m128i m = _mm_or_si128(alpha, topLane);
        const __m128i keep = _mm_xor_si128(alpha, low);
        return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(s, m), 8),
                             _mm_srli_epi16(_mm_mullo_epi16(d, keep), 8));
    };
    for (; i + 4 <= count; i += 4) {
        const __m128i s = Load(source + i);
        const __m128i alpha = _mm_and_si128(s, alphaBits);
        const __m128i clear = _mm_cmpeq_epi32(alpha, zero);
        const __m128i opaque = _mm_cmpeq_epi32(alpha, alphaBits);
        const int clearBits = _mm_movemask_epi8(clear);
        if (clearBits == 0xFFFF) {
            continue;
        }
        if (_mm_movemask_epi8(opaque) == 0xFFFF) {
            Store(target + i, s);
            continue;
        }
        const __m128i d = Load(target + i);
        const __m128i mixed =
            _mm_packus_epi16(blend(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero)),
                             blend(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero)));
        // Clear pixels keep what is there, opaque ones are the source's.
        const __m128i out =
            _mm_or_si128(_mm_or_si128(_mm_and_si128(clear, d), _mm_and_si128(opaque, s)),
                         _mm_andnot_si128(_mm_or_si128(clear, opaque), mixed));
        Store(target + i, out);
    }
#endif
    for (; i < count; ++i) {
        const Uint32 s = source[i];
        const Uint32 alpha = s >> 24;
        if (alpha == 0) {
            continue;
        }
        if (alpha == 255) {
            target[i] = s;
            continue;
        }
        const Uint32 d = target[i];
        const Uint32 keep = 255 - alpha;
        Uint32 out = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            const Uint32 m = shift == 24 ? 255 : alpha;
            const Uint32 sc = (s >> shift) & 0xFF;
            const Uint32 dc = (d >> shift) & 0xFF;
            out |= (((sc * m) >> 8) + ((dc * keep) >> 8)) << shift;
        }
        target[i] = out;
    }
}

// Red and blue swapped: two channels at once, wrapping as SDL's unsigned arithmetic does.
void BlendSwappedPixel(Uint32 s, Uint32& target) {
    const Uint32 alpha = s >> 24;
    if (alpha == 0) {
        return;
    }
    Uint32 s1 = s & 0xff00ff;
    s1 = (s1 >> 16) | (s1 << 16);
    s &= 0xff00;
    if (alpha == 255) {
        target = 0xff000000 | s | s1;
        return;
    }
    Uint32 d = target;
    Uint32 dalpha = d >> 24;
    Uint32 d1 = d & 0xff00ff;
    d1 = (d1 + ((s1 - d1) * alpha >> 8)) & 0xff00ff;
    d &= 0xff00;
    d = (d + ((s - d) * alpha >> 8)) & 0xff00;
    dalpha = alpha + (dalpha * (alpha ^ 0xFF) >> 8);
    target = d1 | d | (dalpha << 24);
}

#if defined(__SSE2__)
// The source's red and blue trade places, four pixels at a time.
__m128i SwapRedBlue32(__m128i s) {
    const __m128i keep = _mm_set1_epi32(static_cast<int>(0xFF00FF00u));
    const __m128i low = _mm_set1_epi32(0xFF);
    return _mm_or_si128(_mm_and_si128(s, keep),
                        _mm_or_si128(_mm_slli_epi32(_mm_and_si128(s, low), 16),
                                     _mm_and_si128(_mm_srli_epi32(s, 16), low)));
}
#endif

// BlendSwappedPixel for each pixel. Its two-channels-in-a-word arithmetic gives, channel by
// channel, d + ((s - d) * a >> 8) modulo 256 (the product's bits 8 to 15, which a 16-bit lane
// keeps exactly), and a + (dA * (255 - a) >> 8) for the alpha byte: four pixels at a time.
void BlendSwappedRow(const Uint32* source, Uint32* target, int count) {
    int i = 0;
#if defined(PICQUIZ_WIDE_BLENDS)
    if (WideBlends()) {
        i = BlendRow8<true>(source, target, count);
    }
#endif
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaBits = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i low = _mm_set1_epi16(0x00FF);
    const __m128i alphaLane = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    const auto blend = [&](__m128i s, __m128i d) {
        const __m128i alpha = BroadcastTopLane(s);
        const __m128i colour = _mm_and_si128(
            _mm_add_epi16(d, _mm_srli_epi16(_mm_mullo_epi16(_mm_sub_epi16(s, d), alpha), 8)), low);
        const __m128i keep = _mm_xor_si128(alpha, low);
        const __m128i dalpha = _mm_add_epi16(alpha, _mm_srli_epi16(_mm_mullo_epi16(d, keep), 8));
        return _mm_or_si128(_mm_andnot_si128(alphaLane, colour), _mm_and_si128(alphaLane, dalpha));
    };
    for (; i + 4 <= count; i += 4) {
        const __m128i raw = Load(source + i);
        const __m128i alpha = _mm_and_si128(raw, alphaBits);
        const __m128i clear = _mm_cmpeq_epi32(alpha, zero);
        const int clearBits = _mm_movemask_epi8(clear);
        if (clearBits == 0xFFFF) {
            continue;
        }
        const __m128i s = SwapRedBlue32(raw);
        const __m128i opaque = _mm_cmpeq_epi32(alpha, alphaBits);
        if (_mm_movemask_epi8(opaque) == 0xFFFF) {
            Store(target + i, s);
            continue;
        }
        const __m128i d = Load(target + i);
        const __m128i mixed =
            _mm_packus_epi16(blend(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero)),
                             blend(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero)));
        // Clear pixels keep what is there, opaque ones are the source's.
        const __m128i out =
            _mm_or_si128(_mm_or_si128(_mm_and_si128(clear, d), _mm_and_si128(opaque, s)),
                         _mm_andnot_si128(_mm_or_si128(clear, opaque), mixed));
        Store(target + i, out);
    }
#endif
    for (; i < count; ++i) {
        BlendSwappedPixel(source[i], target[i]);
    }
}

// SDL's copy of 32-bit pixels into a surface without alpha: the colours in their places, and the
// fourth byte left as it was.
void CopySwappedTail(const Uint32* source, Uint32* target, int from, int count) {
    for (int i = from; i < count; ++i) {
        const Uint32 s = source[i];
        target[i] =
            (target[i] & 0xFF000000u) | ((s & 0xFF) << 16) | (s & 0xFF00) | ((s >> 16) & 0xFF);
    }
}

#if defined(__x86_64__) && defined(__GNUC__)
// One byte shuffle does the swap where the processor has SSSE3 (every x86-64 of the last fifteen
// years): the copy of a screen-sized picture then keeps pace with memory.
__attribute__((target("ssse3"))) void CopySwappedRowSsse3(const Uint32* source, Uint32* target,
                                                          int count) {
    const __m128i order = _mm_set_epi8(15, 12, 13, 14, 11, 8, 9, 10, 7, 4, 5, 6, 3, 0, 1, 2);
    const __m128i colours = _mm_set1_epi32(0x00FFFFFF);
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i kept = _mm_andnot_si128(colours, Load(target + i));
        const __m128i swapped = _mm_shuffle_epi8(Load(source + i), order);
        Store(target + i, _mm_or_si128(kept, _mm_and_si128(swapped, colours)));
    }
    CopySwappedTail(source, target, i, count);
}
#endif

void CopySwappedRow(const Uint32* source, Uint32* target, int count) {
#if defined(__x86_64__) && defined(__GNUC__)
    static const bool ssse3 = __builtin_cpu_supports("ssse3");
    if (ssse3) {
        CopySwappedRowSsse3(source, target, count);
        return;
    }
#endif
    int i = 0;
#if defined(__SSE2__)
    const __m128i colours = _mm_set1_epi32(0x00FFFFFF);
    for (; i + 4 <= count; i += 4) {
        const __m128i kept = _mm_andnot_si128(colours, Load(target + i));
        Store(target + i,
              _mm_or_si128(kept, _mm_and_si128(SwapRedBlue32(Load(source + i)), colours)));
    }
#endif
    CopySwappedTail(source, target, i, count);
}

struct Shifts {
    int r;
    int g;
    int b;
    int a;
};

Shifts ShiftsOf(const SDL_PixelFormat& format) {
    return {format.Rshift, format.Gshift, format.Bshift, format.Ashift};
}

// Modulated colour and alpha, the colour multiplied by the alpha, then blended, every step
// divided by 255 and truncated. Onto a surface without alpha the fourth byte is written 0.
void BlendModulatedRow(const Uint32* source, Uint32* target, int count, Shifts from, Shifts to,
                       bool targetAlpha, const BlitStyle& style) {
    const bool modulateColor = (style.r & style.g & style.b) != 255;
    const bool modulateAlpha = style.a != 255;
    int i = 0;
#if defined(__SSE2__)
    // The same steps for every pixel, in the target's lane order. Each step of SDL's that it
    // skips (a clear pixel, no modulation, an opaque pixel's premultiplication) multiplies by
    // 255 and divides by 255 here, which changes nothing; a target without alpha gets 0 there.
    if (from.a == 24 && to.r % 8 == 0 && to.g % 8 == 0 && to.b % 8 == 0 &&
        (!targetAlpha || to.a == 24)) {
        const bool swap = from.r != to.r;
        Uint16 factors[8];
        factors[to.r / 8] = factors[to.r / 8 + 4] = style.r;
        factors[to.g / 8] = factors[to.g / 8 + 4] = style.g;
        factors[to.b / 8] = factors[to.b / 8 + 4] = style.b;
        factors[3] = factors[7] = style.a;
        const __m128i modulation = _mm_loadu_si128(reinterpret_cast<const __m128i*>(factors));
        const __m128i zero = _mm_setzero_si128();
        const __m128i low = _mm_set1_epi16(0x00FF);
        const __m128i topLane = _mm_set_epi16(0xFF, 0, 0, 0, 0xFF, 0, 0, 0);
        const __m128i keepTop =
            targetAlpha ? _mm_set1_epi16(-1) : _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
#if defined(PICQUIZ_WIDE_BLENDS)
        if (WideBlends()) {
            i = BlendModulatedRow8(source, target, count, factors, swap, targetAlpha);
        }
#endif
        const auto blend = [&](__m128i s, __m128i d) {
            if (swap) {
                s = SwapRedBlue(s);
            }
            s = Div255(_mm_mullo_epi16(s, modulation));
            const __m128i alpha = BroadcastTopLane(s);
            s = Div255(_mm_mullo_epi16(s, _mm_or_si128(alpha, topLane)));
            const __m128i keep = _mm_xor_si128(alpha, low);
            return _mm_and_si128(_mm_add_epi16(s, Div255(_mm_mullo_epi16(d, keep))), keepTop);
        };
        for (; i + 4 <= count; i += 4) {
            const __m128i s = Load(source + i);
            const __m128i d = Load(target + i);
            Store(target + i,
                  _mm_packus_epi16(blend(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero)),
                                   blend(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero))));
        }
    }
#endif
    for (; i < count; ++i) {
        const Uint32 s = source[i];
        Uint32 sA = (s >> from.a) & 0xFF;
        if (modulateAlpha) {
            sA = sA * style.a / 255;
        }
        if (sA == 0) {
            // Everything blends to what is there.
            if (!targetAlpha) {
                target[i] &= 0x00FFFFFFu;
            }
            continue;
        }
        Uint32 sR = (s >> from.r) & 0xFF;
        Uint32 sG = (s >> from.g) & 0xFF;
        Uint32 sB = (s >> from.b) & 0xFF;
        if (modulateColor) {
            sR = sR * style.r / 255;
            sG = sG * style.g / 255;
            sB = sB * style.b / 255;
        }
        const Uint32 d = target[i];
        Uint32 dR = (d >> to.r) & 0xFF;
        Uint32 dG = (d >> to.g) & 0xFF;
        Uint32 dB = (d >> to.b) & 0xFF;
        if (sA < 255) {
            sR = sR * sA / 255;
            sG = sG * sA / 255;
            sB = sB * sA / 255;
        }
        const Uint32 keep = 255 - sA;
        dR = sR + keep * dR / 255;
        dG = sG + keep * dG / 255;
        dB = sB + keep * dB / 255;
        Uint32 out = (dR << to.r) | (dG << to.g) | (dB << to.b);
        if (targetAlpha) {
            const Uint32 dA = (d >> to.a) & 0xFF;
            out |= (sA + keep * dA / 255) << to.a;
        }
        target[i] = out;
    }
}
// The software renderer's blend of a filled rectangle (SDL_BlendFillRect): the colour multiplied by
// its alpha, then for each channel d * (255 - a) / 255 + c, and the alpha as d * (255 - a) / 255 +
// a; without alpha the fourth byte is written 0.
void BlendFillRow(Uint32* target, int count, Shifts to, bool targetAlpha, Uint32 r, Uint32 g,
                  Uint32 b, Uint32 a) {
    const Uint32 keep = 255 - a;
    r = r * a / 255;
    g = g * a / 255;
    b = b * a / 255;
    int i = 0;
#if defined(__SSE2__)
    Uint16 add[8];
    add[to.r / 8] = add[to.r / 8 + 4] = static_cast<Uint16>(r);
    add[to.g / 8] = add[to.g / 8 + 4] = static_cast<Uint16>(g);
    add[to.b / 8] = add[to.b / 8 + 4] = static_cast<Uint16>(b);
    add[3] = add[7] = static_cast<Uint16>(targetAlpha ? a : 0);
    const __m128i colour = _mm_loadu_si128(reinterpret_cast<const __m128i*>(add));
    const __m128i kept = _mm_set1_epi16(static_cast<short>(keep));
    const __m128i keepTop =
        targetAlpha ? _mm_set1_epi16(-1) : _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
    const __m128i zero = _mm_setzero_si128();
    const auto blend = [&](__m128i d) {
        return _mm_and_si128(_mm_add_epi16(Div255(_mm_mullo_epi16(d, kept)), colour), keepTop);
    };
    for (; i + 4 <= count; i += 4) {
        const __m128i d = Load(target + i);
        Store(target + i, _mm_packus_epi16(blend(_mm_unpacklo_epi8(d, zero)),
                                           blend(_mm_unpackhi_epi8(d, zero))));
    }
#endif
    for (; i < count; ++i) {
        const Uint32 d = target[i];
        Uint32 out = ((((d >> to.r) & 0xFF) * keep / 255 + r) << to.r) |
                     ((((d >> to.g) & 0xFF) * keep / 255 + g) << to.g) |
                     ((((d >> to.b) & 0xFF) * keep / 255 + b) << to.b);
        if (targetAlpha) {
            out |= (((d >> to.a) & 0xFF) * keep / 255 + a) << to.a;
        }
        target[i] = out;
    }
}
}  // namespace

bool BlendFillsItself(const SDL_Surface* target) {
    return (Is(target, SDL_PIXELFORMAT_ABGR8888) || Is(target, SDL_PIXELFORMAT_ARGB8888) ||
            Is(target, SDL_PIXELFORMAT_RGB888)) &&
           !SDL_MUSTLOCK(target);
}

bool BlendFillLikeSdl(SDL_Surface* target, const SDL_Rect& rect, std::uint8_t r, std::uint8_t g,
                      std::uint8_t b, std::uint8_t a) {
    if (!BlendFillsItself(target)) {
        return false;
    }
    SDL_Rect area;
    if (SDL_IntersectRect(&rect, &target->clip_rect, &area) != SDL_TRUE) {
        return true;
    }
    const Shifts to = ShiftsOf(*target->format);
    const bool targetAlpha = target->format->Amask != 0;
    auto* row = static_cast<Uint8*>(target->pixels) +
                static_cast<std::ptrdiff_t>(area.y) * target->pitch +
                static_cast<std::ptrdiff_t>(area.x) * 4;
    for (int y = 0; y < area.h; ++y, row += target->pitch) {
        BlendFillRow(reinterpret_cast<Uint32*>(row), area.w, to, targetAlpha, r, g, b, a);
    }
    return true;
}

bool BlitsItself(const SDL_Surface* source, const SDL_Surface* target, const BlitStyle& style) {
    return KernelFor(source, target, style) != Kernel::Sdl;
}

void UseWideBlends(bool wide) {
#if defined(PICQUIZ_WIDE_BLENDS)
    wideBlends = wide;
#else
    (void)wide;
#endif
}

int BlitLikeSdl(SDL_Surface* source, SDL_Surface* target, int x, int y, const BlitStyle& style) {
    const Kernel kernel = KernelFor(source, target, style);
    if (kernel == Kernel::Sdl) {
        SDL_SetSurfaceColorMod(source, style.r, style.g, style.b);
        SDL_SetSurfaceAlphaMod(source, style.a);
        SDL_SetSurfaceBlendMode(source, style.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        SDL_Rect at{x, y, source->w, source->h};
        return SDL_BlitSurface(source, nullptr, target, &at);
    }
    // The part inside the clip rectangle, as SDL_BlitSurface cuts it.
    const SDL_Rect wanted{x, y, source->w, source->h};
    SDL_Rect area;
    if (SDL_IntersectRect(&wanted, &target->clip_rect, &area) != SDL_TRUE) {
        return 0;
    }
    const auto* from = static_cast<const Uint8*>(source->pixels) +
                       static_cast<std::ptrdiff_t>(area.y - y) * source->pitch +
                       static_cast<std::ptrdiff_t>(area.x - x) * 4;
    auto* to = static_cast<Uint8*>(target->pixels) +
               static_cast<std::ptrdiff_t>(area.y) * target->pitch +
               static_cast<std::ptrdiff_t>(area.x) * 4;
    const Shifts fromShifts = ShiftsOf(*source->format);
    const Shifts toShifts = ShiftsOf(*target->format);
    const bool targetAlpha = target->format->Amask != 0;
    for (int row = 0; row < area.h; ++row) {
        const auto* s = reinterpret_cast<const Uint32*>(from);
        auto* d = reinterpret_cast<Uint32*>(to);
        switch (kernel) {
            case Kernel::Copy:
                std::memcpy(d, s, static_cast<std::size_t>(area.w) * 4);
                break;
            case Kernel::CopySwapped:
                CopySwappedRow(s, d, area.w);
                break;
            case Kernel::BlendSameOrder:
                BlendSameOrderRow(s, d, area.w);
                break;
            case Kernel::BlendSwapped:
                BlendSwappedRow(s, d, area.w);
                break;
            case Kernel::BlendModulated:
                BlendModulatedRow(s, d, area.w, fromShifts, toShifts, targetAlpha, style);
                break;
            case Kernel::Sdl:
                break;
        }
        from += source->pitch;
        to += target->pitch;
    }
    return 0;
}

}  // namespace platform::sdl
