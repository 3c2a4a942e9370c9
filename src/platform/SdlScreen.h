#pragma once
// The game's window and how a finished 800 x 600 RGB565 frame reaches it.

#include <cstdint>
#include <string>
#include <vector>

#include "scene/Surface.h"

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

class SdlScreen {
public:
    SdlScreen() = default;
    ~SdlScreen();
    SdlScreen(const SdlScreen&) = delete;
    SdlScreen& operator=(const SdlScreen&) = delete;

    // Opens the window (desktop full screen, or a resizable 800 x 600 window).
    bool Open(bool windowed, std::string& error);

    // Shows the frame unless it equals the one shown last.
    void Present(const Surface& frame);
    // Shows the last frame again (after an expose or a resize).
    void Redraw();

    uint32_t WindowId() const { return windowId_; }

private:
    void Show();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* frame_ = nullptr;    // streaming, 800 x 600
    SDL_Texture* scaled_ = nullptr;   // render target, whole-factor multiple
    int scaledFactor_ = 0;
    uint32_t windowId_ = 0;
    std::vector<uint16_t> shown_;     // the pixels last uploaded
    bool haveShown_ = false;
};

}  // namespace orbitex
