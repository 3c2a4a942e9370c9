// SPDX-License-Identifier: GPL-3.0-or-later
// The floor of an idle SDL program: a window like the game's (800 x 600,
// video and events only, the same software path to the screen), drawn once
// and again on every expose, and otherwise nothing but SDL_WaitEvent. Whatever
// it costs idle, hovering or unfocused is what SDL and the X server cost any
// program that only waits; bench/idle_wakeups.sh measures the game beside it.
// Usage: orbitex_idle_floor   (closes with the window)

#include <SDL.h>

#include <cstdio>

int main() {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "orbitex_idle_floor: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("Orbitex floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 800, 600, 0);
    if (!window) {
        std::fprintf(stderr, "orbitex_idle_floor: %s\n", SDL_GetError());
        return 1;
    }
    // Drawn into the window's own surface, as the game draws without a GPU.
    const auto draw = [&] {
        SDL_Surface* surface = SDL_GetWindowSurface(window);
        if (!surface) return;
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 16, 28, 49));
        SDL_UpdateWindowSurface(window);
    };
    draw();
    for (SDL_Event e; SDL_WaitEvent(&e) != 0;) {
        if (e.type == SDL_QUIT) break;
        if (e.type == SDL_WINDOWEVENT &&
            (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED))
            draw();
    }
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
