#include <array>

#include "game/Board.h"
#include "game/Modes.h"
#include "shell/Game.h"
#include "ui/ControlPanel.h"

namespace orbitex {

namespace {

struct BoardObject {
    int16_t kind, image, depth, piece, state, slice;
};

int16_t TakeSlot(Game& game, const BoardObject& v, BoardPoint at) {
    ObjectTable& t = game.objects;
    const auto slot = static_cast<int16_t>(++t.LastSlot);
    PlaceObject(game, slot, {v.kind, v.image, v.piece, v.state, at.X, at.Y, v.depth});
    t.ObjSlice[slot] = v.slice;
    return slot;
}

// The cell index c of height h and depth d in a 3D square of side n.
constexpr int32_t Cell3D(int32_t n, int32_t h, int32_t d) { return n * (h - 1) + d; }

// True when no colour of `code` occurs more than `limit` times.
template <size_t N>
bool WithinLimit(const std::array<int16_t, N>& code, int32_t count, int32_t limit) {
    std::array<int16_t, 64> seen{};
    for (int32_t i = 0; i < count; ++i) {
        if (++seen[static_cast<size_t>(code[static_cast<size_t>(i)])] > limit) return false;
    }
    return true;
}

// The code is thought up under the repetition limit: in 2D the whole row is
// drawn again until it passes, in 3D each column on its own, so a colour may
// stand in every column.
void MakeSecretCode(Game& game, const ModeInfo& m) {
    BoardState& b = game.board;
    const int32_t n = m.CodeSize;
    const int32_t limit = b.BoardRepeatLimit;
    std::array<int16_t, 8> drawn{};
    if (!m.Is3D) {
        do {
            for (int32_t k = 0; k < n; ++k) drawn[static_cast<size_t>(k)] = static_cast<int16_t>(2 + game.random.Next(n + 3));
        } while (!WithinLimit(drawn, n, limit));
        for (int32_t k = 1; k <= n; ++k) b.SecretCode[static_cast<size_t>(k)] = drawn[static_cast<size_t>(k - 1)];
        return;
    }
    for (int32_t d = 1; d <= n; ++d) {
        do {
            for (int32_t h = 1; h <= n; ++h) drawn[static_cast<size_t>(h - 1)] = static_cast<int16_t>(2 + game.random.Next(n + 6));
        } while (!WithinLimit(drawn, n, limit));
        for (int32_t h = 1; h <= n; ++h) b.SecretCode[static_cast<size_t>(Cell3D(n, h, d))] = drawn[static_cast<size_t>(h - 1)];
    }
}

}  // namespace

void BuildBoard(Game& game, int16_t n, int16_t r, int16_t repeatLimit) {
    BoardState& b = game.board;
    const int32_t mode = game.panel.GameMode;
    const ModeInfo& m = ModeOf(mode);
    b.AttemptCount = r;
    b.CodeSize = n;
    b.BoardRepeatLimit = repeatLimit;

    // Attempt cells, attempt by attempt; in 3D height by height, front to back.
    for (int32_t j = 1; j <= r; ++j) {
        for (int32_t c = 1; c <= CellsPerAttempt(m); ++c) {
            int16_t slot;
            if (m.Is3D) {
                const int32_t h = (c - 1) / n + 1;
                const int32_t d = (c - 1) % n + 1;
                slot = TakeSlot(game, {4, 5, 90, 1, 1, static_cast<int16_t>(d)}, CellPosition3D(mode, j, h, d));
            } else {
                slot = TakeSlot(game, {4, m.CellSheet, 90, 1, 1, 0}, CellPosition2D(mode, j, c));
            }
            b.CellColour[j][c] = 1;
            b.CellMark[j][c] = 1;
            b.CellSlot[j][c] = slot;
        }
    }

    for (int32_t i = 1; i <= SwatchCount(m); ++i) {
        const int16_t sheet = m.Is3D ? int16_t{3} : m.CellSheet;
        b.SwatchColour[i] = static_cast<int16_t>(i + 1);
        b.SwatchMark[i] = 2;
        b.SwatchSlot[i] = TakeSlot(game, {4, sheet, 90, 2, static_cast<int16_t>(i + 1), 0}, SwatchPosition(mode, i));
    }

    for (int32_t c = 1; c <= CellsPerAttempt(m); ++c) {
        if (m.Is3D) {
            const int32_t h = (c - 1) / n + 1;
            const int32_t d = (c - 1) % n + 1;
            b.CodeSlot[c] = TakeSlot(game, {4, 5, 90, 1, 1, static_cast<int16_t>(d)}, CodePosition3D(mode, h, d));
            b.CodeRevealMark[c] = 1;
        } else {
            b.CodeSlot[c] = TakeSlot(game, {4, m.CellSheet, 90, 1, 1, 0}, CodePosition2D(mode, c));
            b.CodeRevealMark[c] = 2;
        }
    }

    // A fresh code for every board, reproducible from the clock.
    game.random.Reseed(game.machine->TimeOfDayMs());
    MakeSecretCode(game, m);

    const int32_t balls = m.Is3D ? 3 : 2;
    for (int32_t j = 1; j <= r; ++j) {
        for (int32_t ball = 1; ball <= balls; ++ball) {
            // 2D: silver then gold; 3D: bronze, silver, gold.
            const auto metal = static_cast<int16_t>(m.Is3D ? ball : ball + 1);
            b.RatingBallSlot[j][ball] = TakeSlot(game, {5, 1, 89, 1, metal, 0}, RatingBallPosition(mode, j, ball));
        }
        b.GoldCount[j] = 0;
        b.SilverCount[j] = 0;
        if (m.Is3D) b.BronzeCount[j] = 0;
    }
}

void NewGame(Game& game) {
    BoardState& b = game.board;
    b.ScrollSpeed = 0;
    b.SelectedSwatch = 0;
    b.HoveredSwatch = 0;

    ResetAllObjects(game);

    // The panel may use fewer slots than it owns; the board always starts at 26.
    game.objects.LastSlot = 0;
    BuildPanel(game);
    game.objects.LastSlot = 25;

    for (int32_t j = 1; j <= 40; ++j) {
        b.GoldCount[j] = 0;
        b.SilverCount[j] = 0;
        b.BronzeCount[j] = 0;
    }

    const ModeInfo& m = ModeOf(game.panel.GameMode);
    BuildBoard(game, m.CodeSize, m.AttemptCount, static_cast<int16_t>(game.panel.RepeatLimit));
    b.CurrentAttempt = 1;

    // A button still held from the press that got us here counts as released.
    game.mouse.ClickPending = false;
    game.mouse.LeftDown = false;

    b.GameRunning = false;
    b.SelectedColour = 0;
    b.GameOver = false;
    b.GameWon = false;
    game.lowscores.LowscoreRank = 0;
    game.lowscores.LowscoreEntered = false;
    game.panel.DialogOpen = false;

    game.panel.CurrentPage = kBoardPage;
}

}  // namespace orbitex
