// Presentation: the core finishes each frame in its own 800 x 600 RGB565 back
// buffer. Here it is compared with the frame shown last; only a changed frame is
// uploaded into the one streaming texture (uploading and presenting cost far
// more than a tick, and an idle board does not change). The renderer's logical
// size letterboxes 800 x 600 into the window. For sharp pixels the frame is
// first enlarged by the largest whole factor that fits with nearest sampling,
// then the remaining fraction is scaled linearly; at a whole factor (1:1 in an
// 800 x 600 window) the nearest copy alone is drawn, pixel for pixel.

#include "platform/SdlScreen.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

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

SdlScreen::~SdlScreen() {
    if (scaled_) SDL_DestroyTexture(scaled_);
    if (frame_) SDL_DestroyTexture(frame_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
}

bool SdlScreen::Open(bool windowed, std::string& error) {
    const Uint32 flags = windowed ? SDL_WINDOW_RESIZABLE : SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow("Orbitex", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 800, 600, flags);
    if (!window_) {
        error = SDL_GetError();
        return false;
    }
    windowId_ = SDL_GetWindowID(window_);
    // No vsync: the tick paces itself, and presenting waits on nothing else.
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_TARGETTEXTURE);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer_) {
        error = SDL_GetError();
        return false;
    }
    SDL_RenderSetLogicalSize(renderer_, 800, 600);
    frame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING, 800, 600);
    if (!frame_) {
        error = SDL_GetError();
        return false;
    }
    SDL_SetTextureScaleMode(frame_, SDL_ScaleModeNearest);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    return true;
}

void SdlScreen::Present(const Surface& frame) {
    if (frame.Width != 800 || frame.Height != 600) return;
    if (haveShown_ && std::memcmp(shown_.data(), frame.Pixels.data(), shown_.size() * sizeof(uint16_t)) == 0) return;
    shown_ = frame.Pixels;  // same size every time: no allocation after the first
    haveShown_ = true;
    SDL_UpdateTexture(frame_, nullptr, shown_.data(), 800 * sizeof(uint16_t));
    Show();
}

void SdlScreen::Redraw() {
    if (haveShown_) Show();
}

void SdlScreen::Show() {
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    const ScalePlan plan = PlanScale(std::max(outW, 1), std::max(outH, 1), 800, 600);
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
