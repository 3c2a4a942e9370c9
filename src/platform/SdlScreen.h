// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game's window and how a finished 800 x 600 RGB565 frame reaches it.

#include <cstdint>
#include <string>

#include "machine/Machine.h"
#include "scene/Surface.h"
#include "shell/CommandLine.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace orbitex {

// How a frame is scaled onto an output of the given size (letterboxed, the
// aspect kept): first by `wholeFactor` with nearest sampling, then the rest
// linearly unless the whole factor already fills the output (`exact`).
struct ScalePlan {
    int wholeFactor;
    bool exact;
};
ScalePlan PlanScale(int outputWidth, int outputHeight, int frameWidth, int frameHeight);

// The smallest drawing area a window may have on a display of the given size:
// 800 x 600, or the display where that is smaller.
struct WindowSize {
    int Width;
    int Height;
};
WindowSize MinimumWindowSize(int displayWidth, int displayHeight);

class SdlScreen {
public:
    SdlScreen() = default;
    ~SdlScreen();
    SdlScreen(const SdlScreen&) = delete;
    SdlScreen& operator=(const SdlScreen&) = delete;

    // Opens the window (desktop full screen, or a resizable 800 x 600 window)
    // and the renderer `choice` asks for.
    bool Open(bool windowed, RendererChoice choice, std::string& error);

    // Shows a new frame. The tick presents only frames that changed, and says
    // where; only those areas are uploaded (OpenGL) or enlarged and sent to the
    // window (software). The frame must stay as it is until the next one: a
    // resize may show it again.
    void Present(const Surface& frame, const FrameChange& change);
    // Shows the last frame again (after an expose or a resize).
    void Redraw();

    uint32_t WindowId() const { return windowId_; }
    // "opengl", "software", ...: the SDL renderer in use.
    const char* RendererName() const;

    // Switches between desktop full screen and a window of the size it had
    // (800 x 600 at first), centred on its display; also on an X server
    // without a window manager, where nobody else would size the window.
    void SetFullScreen(bool full);
    bool FullScreen() const;
    // After a resize: a window that something other than a window manager made
    // smaller than the minimum grows back, once; a window manager that keeps
    // it smaller has the last word.
    void KeepMinimumSize();

private:
    bool OpenSoftware(std::string& error);
    // Software renderer: widens `frame` into the texture, enlarged by the whole
    // factor of the present window size; unless `changed`, only when that
    // factor is new.
    bool Enlarge(const Surface& frame, bool changed);
    // Software renderer: widens and enlarges only `change`'s areas into the
    // texture; false when the texture must first be made anew (a new factor).
    bool EnlargeAreas(const Surface& frame, const FrameChange& change);
    void Show();
    // Software renderer: shows the texture's `change` areas and sends only
    // them to the window; false when the whole window must be shown instead.
    bool ShowAreas(const FrameChange& change);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* frame_ = nullptr;    // streaming: OpenGL RGB565 800 x 600; software 32-bit, whole-factor multiple
    SDL_Texture* scaled_ = nullptr;   // OpenGL: render target, whole-factor multiple
    int scaledFactor_ = 0;
    int frameFactor_ = 0;             // software: the factor frame_ is made for
    bool software_ = false;
    int clearedW_ = 0;                // software: the output size whose bars were cleared
    int clearedH_ = 0;
    const Surface* shown_ = nullptr;  // the frame presented last
    uint32_t windowId_ = 0;
    bool haveShown_ = false;
    WindowSize minimum_{800, 600};
    WindowSize windowed_{800, 600};  // the window's size before it went full screen
    bool grewBack_ = false;          // the last resize below the minimum was undone
};

}  // namespace orbitex
