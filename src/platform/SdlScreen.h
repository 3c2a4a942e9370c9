// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game's window and how a finished 800 x 600 RGB565 frame reaches it.

#include <cstdint>
#include <string>
#include <vector>

#include "machine/Machine.h"
#include "platform/FrameScale.h"
#include "scene/Surface.h"
#include "shell/CommandLine.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace orbitex {

// A place on the 800 x 600 frame; off it on the letterbox bars.
struct FramePoint {
    int X = 0;
    int Y = 0;
};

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
    // The frame pixel under a place of the window a mouse event gives: with a
    // renderer SDL has mapped it already; the framebuffer is mapped here.
    FramePoint ToFrame(int x, int y) const;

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
    // The window's own framebuffer, drawn by our loops; false where it has none.
    bool OpenSoftware();
    void Show();
    // Software: scales the frame into the window's framebuffer and sends it,
    // only `change`'s areas when given, else the whole window with its bars.
    bool DrawIntoWindow(const Surface& frame, const FrameChange* change);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* frame_ = nullptr;    // OpenGL: streaming RGB565 800 x 600
    SDL_Texture* scaled_ = nullptr;   // OpenGL: render target, whole-factor multiple
    int scaledFactor_ = 0;
    bool software_ = false;           // no renderer: the window's own framebuffer
    FrameScaler scaler_;              // software: the frame to the window's pixels
    const SDL_Surface* drawnSurface_ = nullptr;  // software: the framebuffer drawn last
    std::vector<uint32_t> staging_;   // software: our pixels, for a framebuffer of another format
    const Surface* shown_ = nullptr;  // the frame presented last
    uint32_t windowId_ = 0;
    bool haveShown_ = false;
    WindowSize minimum_{800, 600};
    WindowSize windowed_{800, 600};  // the window's size before it went full screen
    bool grewBack_ = false;          // the last resize below the minimum was undone
};

}  // namespace orbitex
