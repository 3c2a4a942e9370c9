// SPDX-License-Identifier: GPL-3.0-or-later
// Presentation: the core finishes each frame in its own 800 x 600 RGB565 back
// buffer and presents it only when it changed (uploading and presenting cost
// far more than a tick, and an idle board does not change), with the
// rectangles where it changed. Only those rectangles are uploaded into the one
// streaming texture; an expose or a resize shows the texture again, whole. The renderer's logical size letterboxes 800 x 600 into the
// window. For sharp pixels the frame is first enlarged by the largest whole
// factor that fits with nearest sampling, then the remaining fraction is scaled
// linearly; at a whole factor (1:1 in an 800 x 600 window) the nearest copy
// alone is drawn, pixel for pixel. With OpenGL the GPU does both steps from an
// RGB565 texture. With the software renderer our own loop widens the frame to
// the window's 32-bit pixels and enlarges it by the whole factor in one pass,
// so SDL only copies it (or scales the fraction, same format to same format:
// its fast path); the letterbox bars of its window surface are cleared only
// when the size changes, as they stay black between frames. There a changed
// frame is copied into the window surface and sent to the X server only in
// its changed rectangles (enlarged to the window's scale): a hover changes a
// few hundred pixels, and sending the whole window cost the game and the
// server about a millisecond each.
// The renderer: OpenGL where a GPU does its work; where OpenGL would only be a
// software rasteriser (llvmpipe: ten times the CPU of SDL's own renderer per
// frame, 55 MB more memory and a slower start), SDL's software renderer, with
// SDL's window framebuffer kept off OpenGL too. Without a DRI render node no
// GPU can serve us, so OpenGL is not even loaded; with one, the renderer
// OpenGL reports is checked.

#include "platform/SdlScreen.h"

#include <SDL.h>

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace orbitex {

ScalePlan PlanScale(int outputWidth, int outputHeight, int frameWidth, int frameHeight) {
    const int byWidth = outputWidth / frameWidth;
    const int byHeight = outputHeight / frameHeight;
    const int factor = std::max(1, std::min(byWidth, byHeight));
    // Letterboxing keeps the aspect: the limiting side decides whether the
    // whole factor fills the output exactly.
    const bool widthLimits = int64_t(outputWidth) * frameHeight <= int64_t(outputHeight) * frameWidth;
    const bool exact = widthLimits ? outputWidth == factor * frameWidth : outputHeight == factor * frameHeight;
    return {factor, exact};
}

// At 1:1 every row and column of the smallest font (7-pixel letters) is on
// screen. Scaled down, rows merge: at 0.9 one in ten, and the letters still
// read; at 0.8 umlaut dots vanish and G reads as A. Nothing is gained by a
// window smaller than the game's own pixels, so it is never made smaller.
WindowSize MinimumWindowSize(int displayWidth, int displayHeight) {
    return {std::min(800, std::max(displayWidth, 1)), std::min(600, std::max(displayHeight, 1))};
}

SdlScreen::~SdlScreen() {
    if (scaled_) SDL_DestroyTexture(scaled_);
    if (frame_) SDL_DestroyTexture(frame_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
}

namespace {

// A DRI render node this user may open: without one, OpenGL can only be a
// software rasteriser.
bool HasRenderNode() {
    DIR* dir = opendir("/dev/dri");
    if (dir == nullptr) return false;
    bool found = false;
    while (const dirent* e = readdir(dir)) {
        if (std::strncmp(e->d_name, "renderD", 7) != 0) continue;
        const std::string node = std::string("/dev/dri/") + e->d_name;
        if (access(node.c_str(), R_OK | W_OK) == 0) found = true;
    }
    closedir(dir);
    return found;
}

// Whether the renderer draws with OpenGL done on the CPU (Mesa's llvmpipe,
// softpipe or swrast).
bool RasterisesInSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) return false;
    using GetString = const unsigned char* (*)(unsigned int);
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (getString == nullptr) return false;
    constexpr unsigned int kGlRenderer = 0x1F01;
    const auto* name = reinterpret_cast<const char*>(getString(kGlRenderer));
    if (name == nullptr) return false;
    for (const char* software : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"})
        if (std::strstr(name, software) != nullptr) return true;
    return false;
}

}  // namespace

bool SdlScreen::Open(bool windowed, RendererChoice choice, std::string& error) {
    SDL_Rect display{0, 0, 800, 600};
    if (SDL_GetDisplayBounds(0, &display) != 0) display = {0, 0, 800, 600};
    // Full screen opens as a window that already covers the display: without a
    // window manager nobody would enlarge an 800 x 600 one, and SDL would draw
    // the whole display's picture into it, its top left corner only.
    window_ = windowed ? SDL_CreateWindow("Orbitex", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 800, 600,
                                          SDL_WINDOW_RESIZABLE)
                       : SDL_CreateWindow("Orbitex", display.x, display.y, display.w, display.h,
                                          SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_RESIZABLE);
    if (!window_) {
        error = SDL_GetError();
        return false;
    }
    windowId_ = SDL_GetWindowID(window_);
    minimum_ = MinimumWindowSize(display.w, display.h);
    SDL_SetWindowMinimumSize(window_, minimum_.Width, minimum_.Height);
    const bool tryGpu = choice == RendererChoice::Gpu || (choice == RendererChoice::Auto && HasRenderNode());
    if (tryGpu) {
        // No vsync: the tick paces itself, and presenting waits on nothing else.
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
        if (renderer_ && choice == RendererChoice::Auto && RasterisesInSoftware(renderer_)) {
            SDL_DestroyRenderer(renderer_);
            renderer_ = nullptr;
        }
    }
    if (!renderer_ && !OpenSoftware(error)) return false;
    SDL_RenderSetLogicalSize(renderer_, 800, 600);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    // A black window at once: the first present makes the window's buffers,
    // which is better done before the first tick than inside it.
    SDL_RenderClear(renderer_);
    SDL_RenderPresent(renderer_);
    if (software_) return true;  // its texture follows the whole factor, made at the first frame
    frame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING, 800, 600);
    if (!frame_) {
        error = SDL_GetError();
        return false;
    }
    SDL_SetTextureScaleMode(frame_, SDL_ScaleModeNearest);
    return true;
}

bool SdlScreen::OpenSoftware(std::string& error) {
    // Left to itself, SDL would show the software renderer's window surface
    // through an OpenGL texture, and on X11 it even opens an OpenGL window to
    // decide: both would load the software rasteriser we avoid.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        error = SDL_GetError();
        return false;
    }
    software_ = true;
    return true;
}

bool SdlScreen::FullScreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0; }

void SdlScreen::SetFullScreen(bool full) {
    if (full == FullScreen()) return;
    const int index = std::max(SDL_GetWindowDisplayIndex(window_), 0);
    if (full) {
        SDL_GetWindowSize(window_, &windowed_.Width, &windowed_.Height);
        SDL_Rect display{};
        if (SDL_GetDisplayBounds(index, &display) == 0) {
            // A window manager makes a full-screen window cover the display;
            // without one this does, and with one it does no harm.
            SDL_SetWindowPosition(window_, display.x, display.y);
            SDL_SetWindowSize(window_, display.w, display.h);
        }
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
        return;
    }
    SDL_SetWindowFullscreen(window_, 0);
    // A window opened full screen has told the window manager no minimum yet.
    SDL_SetWindowMinimumSize(window_, minimum_.Width, minimum_.Height);
    SDL_SetWindowSize(window_, std::max(windowed_.Width, minimum_.Width), std::max(windowed_.Height, minimum_.Height));
    // Centred rather than put back: window managers place a window by its
    // frame, and a position read and set again creeps by the frame each time.
    SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED_DISPLAY(index), SDL_WINDOWPOS_CENTERED_DISPLAY(index));
}

void SdlScreen::KeepMinimumSize() {
    if (FullScreen()) return;
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    if (w >= minimum_.Width && h >= minimum_.Height) {
        grewBack_ = false;
        return;
    }
    if (grewBack_) return;
    grewBack_ = true;
    SDL_SetWindowSize(window_, std::max(w, minimum_.Width), std::max(h, minimum_.Height));
}

const char* SdlScreen::RendererName() const {
    SDL_RendererInfo info{};
    if (!renderer_ || SDL_GetRendererInfo(renderer_, &info) != 0) return "none";
    return info.name;
}

void SdlScreen::Present(const Surface& frame, const FrameChange& change) {
    if (frame.Width != 800 || frame.Height != 600) return;
    // Areas can only be laid over the very frame shown before.
    const bool whole = change.Whole || !haveShown_ || shown_ != &frame;
    shown_ = &frame;
    if (software_) {
        if (!whole && EnlargeAreas(frame, change)) {
            if (!ShowAreas(change)) Show();
            return;
        }
        haveShown_ = Enlarge(frame, true);
        if (haveShown_) Show();
        return;
    }
    if (whole) {
        haveShown_ = SDL_UpdateTexture(frame_, nullptr, frame.Pixels.data(), 800 * sizeof(uint16_t)) == 0;
    } else {
        for (int32_t i = 0; i < change.Count && haveShown_; ++i) {
            const Rect& a = change.Areas[i];
            const SDL_Rect r{a.Left, a.Top, a.Right - a.Left, a.Bottom - a.Top};
            const uint16_t* first = frame.Pixels.data() + static_cast<size_t>(a.Top) * 800 + static_cast<size_t>(a.Left);
            haveShown_ = SDL_UpdateTexture(frame_, &r, first, 800 * sizeof(uint16_t)) == 0;
        }
    }
    if (haveShown_) Show();
}

void SdlScreen::Redraw() {
    if (!haveShown_) return;
    // A new window size may need another whole factor.
    if (software_ && !Enlarge(*shown_, false)) return;
    Show();
}

namespace {

// RGB565 to 32-bit XRGB, each channel widened by repeating its top bits so
// that full intensity stays full.
inline uint32_t Widen(uint16_t p) {
    const uint32_t r = (p >> 11) & 31, g = (p >> 5) & 63, b = p & 31;
    return ((r << 3 | r >> 2) << 16) | ((g << 2 | g >> 4) << 8) | (b << 3 | b >> 2);
}

// The vector helper passes wide vectors by value. It is always inlined, also
// in a build without optimisation: a call from a clone built for wider vectors
// into a helper built for the baseline would pass them in other registers than
// the helper reads (and does crash a sanitizer build on an AVX-512 machine).
// Inlined, no such call exists, so the warning about the calling convention
// does not apply.
#pragma GCC diagnostic ignored "-Wpsabi"

typedef uint16_t Pixels16 __attribute__((vector_size(32)));
typedef uint32_t Pixels32 __attribute__((vector_size(64)));

inline __attribute__((always_inline)) Pixels32 WidenLanes(const uint16_t* s) {
    Pixels16 v;
    std::memcpy(&v, s, sizeof v);
    const Pixels32 p = __builtin_convertvector(v, Pixels32);
    const Pixels32 r = (p >> 11) & 31, g = (p >> 5) & 63, b = p & 31;
    return ((r << 3 | r >> 2) << 16) | ((g << 2 | g >> 4) << 8) | (b << 3 | b >> 2);
}

// A stretch of `n` pixels of a row widened sixteen at a time, once or twice
// over: this is most of what a presented frame costs the software renderer, so
// it is written for vectors and built for several instruction sets. The last
// sixteen may overlap the step before; they write the same pixels there.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define ORBITEX_PIXEL_LOOP __attribute__((target_clones("default", "avx2", "arch=x86-64-v4")))
#else
#define ORBITEX_PIXEL_LOOP
#endif

ORBITEX_PIXEL_LOOP
void WidenSpan(uint32_t* d, const uint16_t* s, int n) {
    if (n < 16) {
        for (int x = 0; x < n; ++x) d[x] = Widen(s[x]);
        return;
    }
    for (int x = 0;; x += 16) {
        if (x > n - 16) x = n - 16;
        const Pixels32 out = WidenLanes(s + x);
        std::memcpy(d + x, &out, sizeof out);
        if (x == n - 16) break;
    }
}

ORBITEX_PIXEL_LOOP
void WidenSpanTwice(uint32_t* d, const uint16_t* s, int n) {
    if (n < 16) {
        for (int x = 0; x < n; ++x) d[2 * x] = d[2 * x + 1] = Widen(s[x]);
        return;
    }
    const Pixels32 low = {0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7};
    const Pixels32 high = low + 8;
    for (int x = 0;; x += 16) {
        if (x > n - 16) x = n - 16;
        const Pixels32 out = WidenLanes(s + x);
        const Pixels32 a = __builtin_shuffle(out, low), b = __builtin_shuffle(out, high);
        std::memcpy(d + 2 * x, &a, sizeof a);
        std::memcpy(d + 2 * x + 16, &b, sizeof b);
        if (x == n - 16) break;
    }
}

// Rows `top` to `bottom` of the frame, columns `left` to `right`, widened and
// enlarged by `factor` into `out` (the enlarged rectangle's first pixel).
void EnlargeRect(const uint16_t* frame, int left, int top, int right, int bottom, int factor, uint8_t* out, int pitch) {
    const int n = right - left;
    const auto rowBytes = static_cast<size_t>(n * factor) * sizeof(uint32_t);
    const uint16_t* s = frame + static_cast<size_t>(top) * 800 + static_cast<size_t>(left);
    for (int y = top; y < bottom; ++y, s += 800) {
        auto* d = reinterpret_cast<uint32_t*>(out);
        if (factor == 1) {
            WidenSpan(d, s, n);
        } else if (factor == 2) {
            WidenSpanTwice(d, s, n);
        } else {
            for (int x = 0; x < n; ++x)
                for (int k = 0; k < factor; ++k) d[x * factor + k] = Widen(s[x]);
        }
        for (int k = 1; k < factor; ++k) std::memcpy(out + static_cast<size_t>(k) * static_cast<size_t>(pitch), out, rowBytes);
        out += static_cast<size_t>(factor) * static_cast<size_t>(pitch);
    }
}

}  // namespace

bool SdlScreen::Enlarge(const Surface& frame, bool changed) {
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    const int factor = PlanScale(std::max(outW, 1), std::max(outH, 1), 800, 600).wholeFactor;
    if (!changed && factor == frameFactor_) return true;
    if (factor != frameFactor_) {
        if (frame_) SDL_DestroyTexture(frame_);
        frame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, 800 * factor, 600 * factor);
        frameFactor_ = frame_ ? factor : 0;
        if (!frame_) return false;
    }
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(frame_, nullptr, &pixels, &pitch) != 0) return false;
    EnlargeRect(frame.Pixels.data(), 0, 0, 800, 600, factor, static_cast<uint8_t*>(pixels), pitch);
    SDL_UnlockTexture(frame_);
    return true;
}

bool SdlScreen::EnlargeAreas(const Surface& frame, const FrameChange& change) {
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    const int factor = PlanScale(std::max(outW, 1), std::max(outH, 1), 800, 600).wholeFactor;
    if (factor != frameFactor_ || !frame_) return false;
    for (int32_t i = 0; i < change.Count; ++i) {
        const Rect& a = change.Areas[i];
        const SDL_Rect r{a.Left * factor, a.Top * factor, (a.Right - a.Left) * factor, (a.Bottom - a.Top) * factor};
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(frame_, &r, &pixels, &pitch) != 0) return false;
        EnlargeRect(frame.Pixels.data(), a.Left, a.Top, a.Right, a.Bottom, factor, static_cast<uint8_t*>(pixels), pitch);
        SDL_UnlockTexture(frame_);
    }
    return true;
}

bool SdlScreen::ShowAreas(const FrameChange& change) {
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    if (outW != clearedW_ || outH != clearedH_) return false;  // new bars to clear: the whole window goes
    const ScalePlan plan = PlanScale(std::max(outW, 1), std::max(outH, 1), 800, 600);
    SDL_Rect viewport{};
    float scaleX = 1, scaleY = 1;
    SDL_RenderGetViewport(renderer_, &viewport);
    SDL_RenderGetScale(renderer_, &scaleX, &scaleY);
    constexpr int kMost = 64;
    SDL_Rect out[kMost];
    const int n = std::min<int>(change.Count, kMost);
    if (n < change.Count) return false;
    // At a whole factor each area is a plain copy of its enlargement. Between
    // whole factors the frame is scaled linearly, whole as always (a part
    // scaled alone would sample its edges differently), and only the areas
    // are sent, widened by the pixels that sample their neighbours.
    const int margin = plan.exact ? 0 : 2;
    const int f = frameFactor_;
    if (!plan.exact) SDL_RenderCopy(renderer_, frame_, nullptr, nullptr);
    for (int i = 0; i < n; ++i) {
        const Rect& a = change.Areas[i];
        if (plan.exact) {
            const SDL_Rect src{a.Left * f, a.Top * f, (a.Right - a.Left) * f, (a.Bottom - a.Top) * f};
            const SDL_Rect dst{a.Left, a.Top, a.Right - a.Left, a.Bottom - a.Top};
            SDL_RenderCopy(renderer_, frame_, &src, &dst);
        }
        const int left = std::max(0, static_cast<int>(std::floor(float(viewport.x + a.Left) * scaleX)) - margin);
        const int top = std::max(0, static_cast<int>(std::floor(float(viewport.y + a.Top) * scaleY)) - margin);
        const int right = std::min(outW, static_cast<int>(std::ceil(float(viewport.x + a.Right) * scaleX)) + margin);
        const int bottom = std::min(outH, static_cast<int>(std::ceil(float(viewport.y + a.Bottom) * scaleY)) + margin);
        out[i] = {left, top, std::max(0, right - left), std::max(0, bottom - top)};
    }
    SDL_RenderFlush(renderer_);
    return SDL_UpdateWindowSurfaceRects(window_, out, n) == 0;
}

void SdlScreen::Show() {
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    const ScalePlan plan = PlanScale(std::max(outW, 1), std::max(outH, 1), 800, 600);
    if (software_) {
        // The texture already holds the whole-factor enlargement.
        SDL_SetTextureScaleMode(frame_, plan.exact ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        if (outW != clearedW_ || outH != clearedH_) {
            SDL_RenderClear(renderer_);
            clearedW_ = outW;
            clearedH_ = outH;
        }
        SDL_RenderCopy(renderer_, frame_, nullptr, nullptr);
        SDL_RenderPresent(renderer_);
        return;
    }
    SDL_Texture* source = frame_;
    if (!plan.exact && plan.wholeFactor > 1) {
        if (scaledFactor_ != plan.wholeFactor) {
            if (scaled_) SDL_DestroyTexture(scaled_);
            scaled_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET,
                                        800 * plan.wholeFactor, 600 * plan.wholeFactor);
            scaledFactor_ = scaled_ ? plan.wholeFactor : 0;
            if (scaled_) SDL_SetTextureScaleMode(scaled_, SDL_ScaleModeLinear);
        }
        if (scaled_ && SDL_SetRenderTarget(renderer_, scaled_) == 0) {
            SDL_SetTextureScaleMode(frame_, SDL_ScaleModeNearest);
            SDL_RenderCopy(renderer_, frame_, nullptr, nullptr);
            SDL_SetRenderTarget(renderer_, nullptr);
            source = scaled_;
        }
    }
    // Only a fractional scale straight from the frame (less than twice its
    // size) samples linearly; a whole factor never does.
    if (source == frame_) SDL_SetTextureScaleMode(frame_, plan.exact ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, source, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
}

}  // namespace orbitex
