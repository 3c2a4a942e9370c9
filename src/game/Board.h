#pragma once
// How the board of one game is shown: which slot holds each cell, swatch, code
// ball and rating ball, and their markings. The rules state lives in Rules.h.

#include <array>
#include <cstdint>

namespace orbitex {

struct BoardState {
    template <typename T, int N>
    using Row = std::array<T, N + 1>;  // 1-based
    template <typename T, int N, int M>
    using Grid = std::array<std::array<T, M + 1>, N + 1>;

    int32_t SelectedColour = 0;  // the colour picked from the palette, 0 = none yet
    int32_t SelectedSwatch = 0;
    int32_t HoveredSwatch = 0;
    int32_t ScrollSpeed = 0;     // sideways speed of a 3D board, pixels per tick

    Grid<int16_t, 50, 50> CellMark{};  // 1 plain, 2 framed (current attempt), 3 lit (under the pointer)
    Grid<int16_t, 50, 50> CellSlot{};
    Row<int16_t, 250> SwatchColour{};
    Row<int16_t, 250> SwatchSlot{};
    Row<int16_t, 250> SwatchMark{};
    Grid<int16_t, 250, 10> RatingBallSlot{};
    Row<int16_t, 50> CodeSlot{};
    Row<int16_t, 50> CodeRevealMark{};
};

}  // namespace orbitex
