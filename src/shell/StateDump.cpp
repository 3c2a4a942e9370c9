// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/StateDump.h"

#include <cstdint>

#include "shell/Game.h"

namespace orbitex {

namespace {

// Code page 1252's characters 0x80..0x9F; the five it leaves undefined keep
// their C1 code points, as Windows maps them.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

int Flag(bool b) { return b ? 1 : 0; }

// A name as one line of the dump: a control byte from a foreign file would
// break the line, so it shows as '?'.
std::string NameText(std::string_view name) {
    std::string s(name);
    for (char& c : s)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    return Cp1252ToUtf8(s);
}

}  // namespace

std::string Cp1252ToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        const auto b = static_cast<unsigned char>(ch);
        AppendUtf8(out, b >= 0x80 && b < 0xA0 ? kHigh[b - 0x80] : char32_t(b));
    }
    return out;
}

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
        << "mouse " << game.mouse.MouseX << ' ' << game.mouse.MouseY << '\n';

    const Rules& b = game.rules;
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
            << "scroll_speed " << game.board.ScrollSpeed << '\n'
            << "secret_code";
        for (int c = 1; c <= cells && c < static_cast<int>(b.SecretCode.size()); ++c) out << ' ' << b.SecretCode[c];
        out << '\n';
        for (int j = 1; j <= b.AttemptCount && j < static_cast<int>(b.CellColour.size()); ++j) {
            out << "attempt " << j << " colours";
            for (int c = 1; c <= cells && c < static_cast<int>(b.CellColour[j].size()); ++c) out << ' ' << b.CellColour[j][c];
            out << " gold " << b.GoldCount[j] << " silver " << b.SilverCount[j] << " bronze " << b.BronzeCount[j] << '\n';
        }
        // Names stand between bars, like texts: one may be empty or, read from
        // a file, hold blanks.
        const LowscoreTable& ls = game.lowscores;
        out << "name_entry |" << NameText(game.nameEntry.NameEntry) << "|\n"
            << "lowscore_rank " << game.nameEntry.LowscoreRank << '\n';
        for (int row = 1; row <= kLowscoreRows; ++row) {
            for (int place = 1; place <= kLowscorePlaces; ++place) {
                out << "lowscore " << row << ' ' << place << " |" << NameText(ls.LowscoreNames[row][place]) << "| "
                    << ls.LowscoreScores[row][place] << '\n';
            }
        }
    }

    const ObjectTable& t = game.objects;
    for (int slot = 1; slot <= kSlotCount; ++slot) {
        if (t.ObjUsed[slot] <= 0) continue;
        out << "object " << slot << " kind " << t.ObjKind[slot] << " image " << t.ObjImage[slot] << " piece "
            << t.ObjPiece[slot] << " state " << t.ObjState[slot] << " slice " << t.ObjSlice[slot] << " x "
            << t.ObjX[slot] << " y " << t.ObjY[slot] << " depth " << t.ObjDepth[slot] << '\n';
    }

    const TextLog& log = game.glyphs.Log;
    for (int32_t i = 0; i < log.CallCount; ++i) {
        const TextCall& c = log.Calls[static_cast<size_t>(i)];
        out << "text " << c.X << ' ' << c.Y << ' ' << c.Font << ' ' << c.AddAlpha << " |"
            << Cp1252ToUtf8(log.TextOf(c)) << "|\n";
    }

    const SoundCues& cues = game.cues;
    for (int32_t i = 0; i < cues.StartedCount; ++i) {
        const StartedWave& w = cues.Started[static_cast<size_t>(i)];
        out << "wave " << w.Name << " volume " << w.Volume << " pan " << w.Pan << '\n';
    }
}

}  // namespace orbitex
