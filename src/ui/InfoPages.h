#pragma once
// The pages of fixed text: help (2), maker (5), tips (7), tricks (8). Each only
// queues its lines, every tick, in order; it reads no input and changes no
// state, so a game in progress waits until the board is shown again.

#include <cstdint>
#include <span>

namespace orbitex {

struct Game;

// One line of a page: where QueueText puts it, its font and its text (code
// page 1252, blanks included).
struct PageLine {
    int16_t X;
    int16_t Y;
    int16_t Font;
    const char* Text;
};

// The lines of page `page` in the order they are queued; empty for a page
// that is not one of these four.
std::span<const PageLine> PageLinesOf(int32_t page);

void HelpPage(Game& game);
void MakerPage(Game& game);
void TipsPage(Game& game);
void TricksPage(Game& game);

}  // namespace orbitex
