// SPDX-License-Identifier: GPL-3.0-or-later
// Presentation: the core finishes each frame in its own 800 x 600 RGB565 back
// buffer and presents it only when it changed (uploading and presenting cost
// far more than a tick, and an idle board does not change), with the
// rectangles where it changed; an expose or a resize shows it again, whole.
// The picture is letterboxed into the window. For sharp pixels the frame is
// first enlarged by the largest whole factor that fits with nearest sampling,
// then the remaining fraction is scaled linearly; at a whole factor (1:1 in an
// 800 x 600 window) the nearest copy alone is drawn, pixel for pixel.
// With OpenGL only the changed rectangles are uploaded into one streaming
// RGB565 texture, and the GPU does both steps (the renderer's logical size
// letterboxes and maps the pointer).
// Without a GPU there is no renderer: our own loops (FrameScale) widen the
// frame to the 32-bit pixels of the window's framebuffer in the X server's
// shared memory, enlarge and scale it there, and only the window pixels that
// read a changed rectangle are made again and sent. Each of them depends on
// its place and on the frame pixels near it alone, so they come out as in a
// whole picture, also between whole factors (a desktop of 1920 x 1080 shows
// the game at 1.8 times): a hover changes a few hundred pixels, and making and
// sending the whole window would cost the game and the server a millisecond
// or more each. The bars are cleared when the window's size changes and stay
// black between frames. The pointer is mapped from the window onto the frame
// here, as no renderer does it.
// The choice: OpenGL where a GPU does its work; where OpenGL would only be a
// software rasteriser (llvmpipe: ten times the CPU of our own loops per frame,
// 55 MB more memory and a slower start), the framebuffer, kept off OpenGL too.
// Without a DRI render node no GPU can serve us, so OpenGL is not even loaded;
// with one, the renderer OpenGL reports is checked.
// Where a window has no framebuffer of its own (native Wayland: SDL 2 draws
// every window there through OpenGL, Mesa's software rasteriser without a
// GPU), the renderer path is taken whatever the choice, with its partial
// uploads; only when neither works does the window fail to open, with SDL's
// reason and what to try.

#include "platform/SdlScreen.h"

#include <SDL.h>

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace orbitex {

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

// SDL's reason for the last failure, or that it gave none (it gives none when
// a video driver simply has no framebuffer for a window).
std::string Reason() {
    const char* why = SDL_GetError();
    return why != nullptr && *why != '\0' ? why : "SDL gave no reason";
}

// What a player can try: the other renderer, or the other video driver.
std::string Suggestion(bool otherRenderer) {
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* other = driver != nullptr && std::strcmp(driver, "x11") == 0 ? "wayland" : "x11";
    return std::string("; try ") + (otherRenderer ? "--renderer gpu, or " : "") + "SDL_VIDEODRIVER=" + other;
}

}  // namespace

bool SdlScreen::Open(bool windowed, RendererChoice choice, std::string& error) {
    SDL_Rect display{0, 0, 800, 600};
    if (SDL_GetDisplayBounds(0, &display) != 0) display = {0, 0, 800, 600};
    // Full screen opens as a window that already covers the display: without a
    // window manager nobody would enlarge an 800 x 600 one, and SDL would draw
    // the whole display's picture into it, its top left corner only.
    SDL_ClearError();
    window_ = windowed ? SDL_CreateWindow("Orbitex", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 800, 600,
                                          SDL_WINDOW_RESIZABLE)
                       : SDL_CreateWindow("Orbitex", display.x, display.y, display.w, display.h,
                                          SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_RESIZABLE);
    if (!window_) {
        const char* driver = SDL_GetCurrentVideoDriver();
        error = std::string("SDL's ") + (driver != nullptr ? driver : "video") + " driver made no window (" +
                Reason() + ")" + Suggestion(false);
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
    if (!renderer_) {
        SDL_ClearError();
        if (OpenSoftware()) return true;
        // The window has no framebuffer of its own: SDL 2 gives none on
        // native Wayland, where every window is drawn through OpenGL (without
        // a GPU, Mesa's software rasteriser). Then SDL's renderer, whichever
        // it has there, with the streaming texture: it measured as cheap as
        // SDL's framebuffer emulated on that renderer, and cheaper at full
        // screen sizes (bench/present_wayland.sh).
        const std::string noFramebuffer = Reason();
        SDL_ClearError();
        renderer_ = SDL_CreateRenderer(window_, -1, 0);
        if (!renderer_) {
            error = "the window has no framebuffer to draw into (" + noFramebuffer +
                    ") and SDL has no renderer for it (" + Reason() + ")" + Suggestion(true);
            return false;
        }
    }
    SDL_RenderSetLogicalSize(renderer_, 800, 600);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    // A black window at once: the first present makes the window's buffers,
    // which is better done before the first tick than inside it.
    SDL_RenderClear(renderer_);
    SDL_RenderPresent(renderer_);
    SDL_ClearError();
    frame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING, 800, 600);
    if (!frame_) {
        error = std::string("the ") + RendererName() + " renderer has no 800 x 600 RGB565 texture (" + Reason() + ")" +
                Suggestion(choice != RendererChoice::Gpu);
        return false;
    }
    SDL_SetTextureScaleMode(frame_, SDL_ScaleModeNearest);
    return true;
}

bool SdlScreen::OpenSoftware() {
    // The window's own framebuffer, in the X server's shared memory, without
    // a renderer: our loops scale the frame into it, only where it changed.
    // Left to itself, SDL would show that framebuffer through an OpenGL
    // texture, and on X11 it even opens an OpenGL window to decide: both
    // would load the software rasteriser we avoid. SDL decides that once, at
    // the first framebuffer of a run, so a driver without framebuffers
    // (Wayland) cannot have one emulated later; it gets the renderer instead.
    // The hint that says so is given before SDL starts (the front end's
    // SetHints), as every hint is: SDL does not lock its hints against the
    // sound device's thread, which reads them.
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface == nullptr) return false;
    software_ = true;
    // A black window at once, as with a renderer; the pointer maps onto where
    // the picture will be from now on.
    SDL_FillRect(surface, nullptr, 0);
    SDL_UpdateWindowSurface(window_);
    scaler_.Prepare(LayoutFor(surface->w, surface->h));
    drawnSurface_ = surface;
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
    if (software_) return "software";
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
        haveShown_ = DrawIntoWindow(frame, whole ? nullptr : &change);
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
    if (software_) {
        // The window's pixels are still there unless its size changed.
        SDL_Surface* surface = SDL_GetWindowSurface(window_);
        if (surface == nullptr) return;
        if (surface == drawnSurface_ && LayoutFor(surface->w, surface->h) == scaler_.Layout()) {
            SDL_UpdateWindowSurface(window_);
        } else {
            haveShown_ = DrawIntoWindow(*shown_, nullptr);
        }
        return;
    }
    Show();
}

FramePoint SdlScreen::ToFrame(int x, int y) const {
    // SDL maps the pointer onto the renderer's logical size itself; the
    // window's own framebuffer has no renderer to do so.
    if (!software_ || drawnSurface_ == nullptr) return {x, y};
    FramePoint p;
    OutputToFrame(scaler_.Layout(), x, y, p.X, p.Y);
    return p;
}

bool SdlScreen::DrawIntoWindow(const Surface& frame, const FrameChange* change) {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface == nullptr) return false;
    const FrameLayout layout = LayoutFor(surface->w, surface->h);
    // A new surface (the window was resized) or picture place: bars and all.
    if (surface != drawnSurface_ || !(layout == scaler_.Layout())) change = nullptr;
    scaler_.Prepare(layout);
    const bool direct = surface->format->format == SDL_PIXELFORMAT_RGB888 || surface->format->format == SDL_PIXELFORMAT_ARGB8888;
    if (!direct && staging_.size() != static_cast<size_t>(surface->w) * static_cast<size_t>(surface->h))
        staging_.assign(static_cast<size_t>(surface->w) * static_cast<size_t>(surface->h), 0);
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
    uint8_t* pixels = direct ? static_cast<uint8_t*>(surface->pixels) : reinterpret_cast<uint8_t*>(staging_.data());
    const int pitch = direct ? surface->pitch : surface->w * 4;
    constexpr int kMost = 64;
    SDL_Rect sent[kMost];
    int n = 0;
    if (change != nullptr && change->Count <= kMost) {
        for (int32_t i = 0; i < change->Count; ++i) {
            const Rect out = scaler_.OutputOf(change->Areas[i]);
            if (out.Right <= out.Left) continue;
            scaler_.Scale(frame.Pixels.data(), out, pixels, pitch);
            sent[n++] = {out.Left, out.Top, out.Right - out.Left, out.Bottom - out.Top};
        }
    } else {
        change = nullptr;
        // The bars: the rows above and below the picture, and beside it.
        const Rect& p = layout.Picture;
        const auto rows = [&](int from, int to, int left, int right) {
            for (int y = from; y < to; ++y)
                std::memset(pixels + static_cast<size_t>(y) * static_cast<size_t>(pitch) + static_cast<size_t>(left) * 4, 0,
                            static_cast<size_t>(right - left) * 4);
        };
        rows(0, p.Top, 0, surface->w);
        rows(p.Bottom, surface->h, 0, surface->w);
        rows(p.Top, p.Bottom, 0, p.Left);
        rows(p.Top, p.Bottom, p.Right, surface->w);
        scaler_.Scale(frame.Pixels.data(), p, pixels, pitch);
        sent[n++] = {0, 0, surface->w, surface->h};
    }
    if (!direct) {
        // Some other pixel format: converted from ours, rectangle by rectangle.
        for (int i = 0; i < n; ++i) {
            const SDL_Rect& r = sent[i];
            const auto* from = pixels + static_cast<size_t>(r.y) * static_cast<size_t>(pitch) + static_cast<size_t>(r.x) * 4;
            auto* to = static_cast<uint8_t*>(surface->pixels) + static_cast<size_t>(r.y) * static_cast<size_t>(surface->pitch) +
                       static_cast<size_t>(r.x) * surface->format->BytesPerPixel;
            SDL_ConvertPixels(r.w, r.h, SDL_PIXELFORMAT_RGB888, from, pitch, surface->format->format, to, surface->pitch);
        }
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    drawnSurface_ = surface;
    return (change == nullptr ? SDL_UpdateWindowSurface(window_) : SDL_UpdateWindowSurfaceRects(window_, sent, n)) == 0;
}

void SdlScreen::Show() {
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    const FrameLayout plan = LayoutFor(outW, outH);
    SDL_Texture* source = frame_;
    if (!plan.Exact && plan.Factor > 1) {
        if (scaledFactor_ != plan.Factor) {
            if (scaled_) SDL_DestroyTexture(scaled_);
            scaled_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET,
                                        800 * plan.Factor, 600 * plan.Factor);
            scaledFactor_ = scaled_ ? plan.Factor : 0;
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
    if (source == frame_) SDL_SetTextureScaleMode(frame_, plan.Exact ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, source, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
}

}  // namespace orbitex
