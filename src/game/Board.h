#pragma once
// The board of one game: its size, progress and the tables of cells, swatches,
// code and ratings. Valid from one NewGame to the next.

#include <array>
#include <cstdint>

namespace orbitex {

struct BoardState {
    template <typename T, int N>
    using Row = std::array<T, N + 1>;  // 1-based
    template <typename T, int N, int M>
    using Grid = std::array<std::array<T, M + 1>, N + 1>;

    int16_t AttemptCount = 0;
    int16_t CodeSize = 0;
    int16_t BoardRepeatLimit = 0;
    int16_t CurrentAttempt = 0;
    int32_t SelectedColour = 0;
    int32_t SelectedSwatch = 0;
    int32_t HoveredSwatch = 0;
    int32_t ScrollSpeed = 0;
    bool GameRunning = false;
    bool GameOver = false;
    bool GameWon = false;

    Grid<int16_t, 50, 50> CellColour{};
    Grid<int16_t, 50, 50> CellMark{};
    Grid<int16_t, 50, 50> CellSlot{};
    Row<int16_t, 250> SwatchColour{};
    Row<int16_t, 250> SwatchSlot{};
    Row<int16_t, 250> SwatchMark{};
    Grid<int16_t, 250, 10> RatingBallSlot{};
    Row<int16_t, 50> SecretCode{};
    Row<int16_t, 50> CodeSlot{};
    Row<int16_t, 50> CodeRevealMark{};
    Row<int16_t, 50> GoldCount{};
    Row<int16_t, 50> SilverCount{};
    Row<int16_t, 50> BronzeCount{};
};

struct Game;

// Throws away board and game and builds a fresh idle board for the chosen mode.
void NewGame(Game& game);

// Creates the board objects from slot LastSlot + 1 on (cells, swatches, code
// balls, rating balls) and thinks up the secret code under `repeatLimit`.
// n and r must be a row of the mode table of the current GameMode.
void BuildBoard(Game& game, int16_t n, int16_t r, int16_t repeatLimit);

}  // namespace orbitex
