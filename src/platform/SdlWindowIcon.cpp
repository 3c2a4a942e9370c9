// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SdlWindowIcon.h"

#include <SDL.h>

#include <vector>

#include "platform/Files.h"

namespace orbitex {

bool SetWindowIcon(uint32_t windowId, const std::string& path, std::string& error) {
    SDL_Window* window = SDL_GetWindowFromID(windowId);
    if (window == nullptr) {
        error = "no window " + std::to_string(windowId);
        return false;
    }
    // Read like every other file of the game (a regular file, never a pipe
    // that could hang the start), then decoded by SDL.
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, bytes, error)) return false;
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* icon = source != nullptr ? SDL_LoadBMP_RW(source, 1) : nullptr;
    if (icon == nullptr) {
        error = SDL_GetError();
        return false;
    }
    // Window managers take icons of a few dozen pixels; anything far larger is not ours.
    const bool fits = icon->w > 0 && icon->h > 0 && icon->w <= 256 && icon->h <= 256;
    if (fits) SDL_SetWindowIcon(window, icon);
    else error = "an icon of " + std::to_string(icon->w) + " x " + std::to_string(icon->h) + " pixels";
    SDL_FreeSurface(icon);
    return fits;
}

}  // namespace orbitex
