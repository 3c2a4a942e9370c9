// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/Quiescence.h"

#include <array>
#include <cstring>
#include <string>
#include <type_traits>

#include "shell/Game.h"
#include "ui/PanelState.h"

namespace orbitex {

namespace {

// Every part of Game, in its order. A part added to Game without a word here
// fails to build: a tick may change it, and the watch has to say whether it
// compares it.
struct GameParts {
    Machine* machine;
    ShellState shell;
    Settings settings;
    MouseState mouse;
    InputState input;
    ObjectTable objects;
    Images images;
    Catalogue texts;
    GlyphQueue glyphs;
    Fonts fonts;
    SoundCues cues;
    PanelState panel;
    Rules rules;
    BoardState board;
    CoachState coach;
    KeptGame finished;
    ReviewState review;
    StoredLowscoreTable lowscores;
    NameEntryState nameEntry;
    Random random;
    Surface backBuffer;
    FrameMemo frame;
};
static_assert(sizeof(GameParts) == sizeof(Game) && alignof(GameParts) == alignof(Game),
              "Game has a part the quiescence watch does not know: say in Kept whether a tick can change it");

// The bytes of a part as the last quiet tick left them. Comparing bytes is
// exact for parts that hold no pointer to contents of their own (a padding
// byte that differs can only make a tick look busy, never quiet). Parts with
// heap contents (the coach's worker, texts) are kept by value instead.
template <typename T>
class KeptBytes {
public:
    // Whether `now` has the bytes kept; keeps them when not.
    bool Same(const T& now) {
        const auto* p = reinterpret_cast<const unsigned char*>(&now);
        if (std::memcmp(bytes_.data(), p, sizeof(T)) == 0) return true;
        std::memcpy(bytes_.data(), p, sizeof(T));
        return false;
    }

private:
    std::array<unsigned char, sizeof(T)> bytes_{};
};

// A text kept without allocating. A longer one than it holds is never the same.
class KeptText {
public:
    bool Same(const std::string& now) {
        const bool same = now.size() <= chars_.size() && now.size() == size_ &&
                          std::memcmp(chars_.data(), now.data(), now.size()) == 0;
        if (same) return true;
        size_ = now.size();
        if (size_ <= chars_.size()) std::memcpy(chars_.data(), now.data(), size_);
        return false;
    }

private:
    size_t size_ = 0;
    std::array<char, 23> chars_{};
};

// A lowscore table: its names by value, its scores as bytes.
struct KeptTable {
    Grid<KeptText, kLowscoreRows, kLowscorePlaces> Names;
    KeptBytes<decltype(LowscoreTable::LowscoreScores)> Scores;

    bool Same(const LowscoreTable& now) {
        bool same = Scores.Same(now.LowscoreScores);
        for (size_t r = 0; r < now.LowscoreNames.size(); ++r)
            for (size_t p = 0; p < now.LowscoreNames[r].size(); ++p) same &= Names[r][p].Same(now.LowscoreNames[r][p]);
        return same;
    }
};

// The review page waits for rows from the review's thread: it may not sleep
// while some are being worked out or have not been picked up. Elsewhere they
// wait until the page is shown again, which takes an input.
bool ReviewComing(const Game& game) {
    return game.panel.CurrentPage == kReviewPage && game.review.Worker && game.review.Worker->Busy();
}

}  // namespace

// What a tick can change and a later tick reads. Left out, each for its reason:
//   machine, texts       set before the first tick, never by one;
//   images, fonts        loaded once, by the start-up tick;
//   glyphs               emptied and queued anew by every tick; what they show
//                        is compared as the frame drawn;
//   backBuffer, frame    written only when a tick draws, and a quiet tick draws
//                        nothing;
//   shell.TickCount      the one thing every tick changes; read only by the
//                        start-up, which comes before any tick may sleep.
struct QuiescenceWatch::Kept {
    KeptBytes<int32_t> screenWidth, screenHeight;
    KeptBytes<bool> quitRequested, timerEnabled;
    KeptText startUpError;
    KeptBytes<Settings> settings;
    KeptBytes<MouseState> mouse;
    KeptBytes<InputState> input;
    KeptBytes<ObjectTable> objects;
    KeptBytes<SoundCues> cues;
    KeptBytes<PanelState> panel;
    KeptBytes<Rules> rules;
    KeptBytes<BoardState> board;
    KeptBytes<CoachState> coach;  // its worker by address: the thread is asked apart
    KeptBytes<KeptGame> finished;
    KeptBytes<ReviewState> review;  // so is the review's
    KeptTable lowscores, storedLowscores;
    KeptBytes<bool> saveFailed;
    KeptBytes<int32_t> lowscoreRank;
    KeptBytes<bool> lowscoreEntered;
    KeptText nameEntry;
    KeptBytes<int16_t> nameLength;
    KeptBytes<Random> random;

    // Whether `g` is as kept; keeps every part that is not. Every part is
    // looked at, so that what is kept is all of this tick.
    bool Same(const Game& g) {
        bool same = true;
        same &= screenWidth.Same(g.shell.ScreenWidth);
        same &= screenHeight.Same(g.shell.ScreenHeight);
        same &= quitRequested.Same(g.shell.QuitRequested);
        same &= timerEnabled.Same(g.shell.TimerEnabled);
        same &= startUpError.Same(g.shell.StartUpError);
        same &= settings.Same(g.settings);
        same &= mouse.Same(g.mouse);
        same &= input.Same(g.input);
        same &= objects.Same(g.objects);
        same &= cues.Same(g.cues);
        same &= panel.Same(g.panel);
        same &= rules.Same(g.rules);
        same &= board.Same(g.board);
        same &= coach.Same(g.coach);
        same &= finished.Same(g.finished);
        same &= review.Same(g.review);
        same &= lowscores.Same(g.lowscores);
        same &= storedLowscores.Same(g.lowscores.Stored);
        same &= saveFailed.Same(g.lowscores.SaveFailed);
        same &= lowscoreRank.Same(g.nameEntry.LowscoreRank);
        same &= lowscoreEntered.Same(g.nameEntry.LowscoreEntered);
        same &= nameEntry.Same(g.nameEntry.NameEntry);
        same &= nameLength.Same(g.nameEntry.NameLength);
        same &= random.Same(g.random);
        return same;
    }
};

QuiescenceWatch::QuiescenceWatch() : kept_(std::make_unique<Kept>()) {}

QuiescenceWatch::~QuiescenceWatch() = default;

bool QuiescenceWatch::AfterTick(const Game& game, bool hadInput) {
    const Damage& drawn = game.frame.Changed;
    const bool quiet = game.shell.TickCount > ShellState::kStartUpTick && game.shell.TimerEnabled &&
                       !game.shell.QuitRequested && !drawn.Everything && drawn.Count == 0 &&
                       game.cues.StartedCount == 0 && !(game.coach.Worker && game.coach.Worker->Busy()) &&
                       !ReviewComing(game);
    // A tick that showed or played something is followed by one that keeps
    // what it left; only the tick after that can find it unchanged.
    if (!quiet) {
        keptValid_ = false;
        return false;
    }
    const bool same = kept_->Same(game);
    const bool fixed = keptValid_ && same && !hadInput;
    keptValid_ = true;
    return fixed;
}

}  // namespace orbitex
