// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/StateDump.h"

#include <cstdint>

#include "shell/Game.h"
#include "text/TextEncoding.h"

namespace orbitex {

namespace {

// Turns the game's state into text in a fixed order: shell and settings, the kept game, the rules
// with board, names and low scores, then objects, texts and waves. It only reads the state, writes
// straight to the caller's stream and keeps nothing between calls. Sections without content are
// left out, so a reader has to go by the key that opens a line, not by its position.
int Flag(bool b) { return b ? 1 : 0; }

// A name as one line of the dump: a control byte from a foreign file would
// break the line, so it shows as '?'.
std::string NameText(std::string_view name) {
    std::string s(name);
    // Works on the code page 1252 bytes, before the conversion. Without the unsigned cast, a
    // signed char of 0x80 or more would be negative and a letter such as 0xFC would turn into '?'.
    for (char& c : s)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    return Cp1252ToUtf8(s);
}

}  // namespace

void WriteDump(const Game& game, std::ostream& out) {
    const ShellState& shell = game.shell;
    const PanelState& panel = game.panel;
    const Settings& settings = game.settings;
    out << "tick " << shell.TickCount << '\n'
        << "page " << panel.CurrentPage << '\n'
        << "mode " << settings.GameMode << '\n'
        << "repeat_limit " << settings.RepeatLimit << '\n'
        << "sound_on " << Flag(settings.SoundOn) << '\n'
        << "sound_volume " << settings.SoundVolume << '\n'
        << "quit_requested " << Flag(shell.QuitRequested) << '\n'
        << "dialog_open " << Flag(panel.DialogOpen) << '\n'
        << "coach_on " << Flag(settings.CoachOn) << '\n'
        << "coached " << Flag(game.coach.Coached) << '\n'
        << "coach_question " << static_cast<int>(game.coach.Question) << '\n'
        << "mouse " << game.mouse.MouseX << ' ' << game.mouse.MouseY << '\n';

    // The game kept for its review: how it ended (won, lost, given up) and
    // the rows of the review worked out so far.
    const KeptGame& f = game.finished;
    // Without a kept game both lines are missing, and RatedAttempts and EndOf are not asked.
    if (f.Kept) {
        // Indexed by the value of EndOf, so the words must stay in the order of its results: 0
        // prints "won", 2 "given_up".
        static constexpr const char* kEnds[] = {"won", "lost", "given_up"};
        out << "finished_game mode " << f.Game.Mode << " limit " << f.Game.BoardRepeatLimit << " attempts "
            << RatedAttempts(f.Game) << ' ' << kEnds[static_cast<int>(EndOf(f.Game))] << '\n'
            << "review_rows " << game.review.Rows.Done << ' ' << game.review.Rows.Size << '\n';
    }

    const Rules& b = game.rules;
    // A code size of 0 skips the whole block, the name entry and the low scores included.
    if (b.CodeSize > 0) {
        const int cells = CellsOf(b);
        out << "code_size " << b.CodeSize << '\n'
            << "attempt_count " << b.AttemptCount << '\n'
            << "board_repeat_limit " << b.BoardRepeatLimit << '\n'
            << "current_attempt " << b.CurrentAttempt << '\n'
            << "game_running " << Flag(b.GameRunning) << '\n'
            << "game_over " << Flag(b.GameOver) << '\n'
            << "game_won " << Flag(b.GameWon) << '\n'
            << "selected_colour " << game.board.SelectedColour << '\n'
            << "focus " << game.board.FocusHole << ' ' << Flag(game.board.FocusShown) << '\n'
            << "scroll_speed " << game.board.ScrollSpeed << '\n'
            << "secret_code";
        // Index 0 is not a cell. The vector's size bounds the loop too: with 5 elements at most 4
        // values are written, whatever the cell count says.
        for (int c = 1; c <= cells && c < static_cast<int>(b.SecretCode.size()); ++c) out << ' ' << b.SecretCode[c];
        out << '\n';
        for (int j = 1; j <= b.AttemptCount && j < static_cast<int>(b.CellColour.size()); ++j) {
            out << "attempt " << j << " colours";
            // Each row is bounded by its own size, so a short row gives a shorter list before
            // "gold".
            for (int c = 1; c <= cells && c < static_cast<int>(b.CellColour[j].size()); ++c) out << ' ' << b.CellColour[j][c];
            out << " gold " << b.GoldCount[j] << " silver " << b.SilverCount[j] << " bronze " << b.BronzeCount[j] << '\n';
        }
        // Names stand between bars, like texts: one may be empty or, read from
        // a file, hold blanks.
        const LowscoreTable& ls = game.lowscores;
        out << "name_entry |" << NameText(game.nameEntry.NameEntry) << "|\n"
            << "lowscore_rank " << game.nameEntry.LowscoreRank << '\n';
        // Every place gets its line, filled or not, so the number of low score lines is constant.
        for (int row = 1; row <= kLowscoreRows; ++row) {
            for (int place = 1; place <= kLowscorePlaces; ++place) {
                out << "lowscore " << row << ' ' << place << " |" << NameText(ls.LowscoreNames[row][place]) << "| "
                    << ls.LowscoreScores[row][place] << '\n';
            }
        }
    }

    const ObjectTable& t = game.objects;
    for (int slot = 1; slot <= kSlotCount; ++slot) {
        // The slot number is part of the line, so skipped slots leave a visible gap and the others
        // keep their numbers.
        if (t.ObjUsed[slot] <= 0) continue;
        out << "object " << slot << " kind " << t.ObjKind[slot] << " image " << t.ObjImage[slot] << " piece "
            << t.ObjPiece[slot] << " state " << t.ObjState[slot] << " slice " << t.ObjSlice[slot] << " x "
            << t.ObjX[slot] << " y " << t.ObjY[slot] << " depth " << t.ObjDepth[slot] << '\n';
    }

    const TextLog& log = game.glyphs.Log;
    // Goes by the logged calls, not the glyphs: a text the log had no room for is missing here
    // even though its glyphs were queued.
    for (int32_t i = 0; i < log.CallCount; ++i) {
        const TextCall& c = log.Calls[static_cast<size_t>(i)];
        out << "text " << c.X << ' ' << c.Y << ' ' << c.Font << ' ' << c.AddAlpha << " |"
            << Cp1252ToUtf8(log.TextOf(c)) << "|\n";
    }

    const SoundCues& cues = game.cues;
    // Entries from StartedCount on may be left from earlier ticks, because PlaySoundCues resets
    // only the count.
    for (int32_t i = 0; i < cues.StartedCount; ++i) {
        const StartedWave& w = cues.Started[static_cast<size_t>(i)];
        out << "wave " << w.Name << " volume " << w.Volume << " pan " << w.Pan << '\n';
    }
}

}  // namespace orbitex
