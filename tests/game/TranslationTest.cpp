// SPDX-License-Identifier: GPL-3.0-or-later
// The game in English against the game in German: the same screens, played
// with the same input, must queue the same lines in the same places and
// fonts, and every English line must fit where its German line fits: within
// the screen, with a glyph for every character, as far inside or outside
// every button, strip, frame and swatch as the German is, and overlapping no
// line the German does not overlap. Nothing German may be left on an English
// screen.

#include <algorithm>
#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "GameScenario.h"
#include "sheets/GlyphCells.h"
#include "ui/PanelState.h"

namespace orbitex::test {
namespace {

struct Box {
    int left, top, right, bottom;  // right and bottom exclusive
};

struct Line {
    int16_t X, Y, Font, Alpha;
    std::string Text;

    Box Area() const {
        const sheets::FontInfo f = sheets::FontOf(Font);
        const int len = static_cast<int>(Text.size());
        return {X + f.Advance, Y, X + (len + 1) * f.Advance, Y + std::max<int>(f.Cell, 7)};
    }
};

// A box on the screen that text either stays inside of, stays out of, or
// crosses the edge of: the panel's strips and buttons, the dialog's frame,
// the palette.
struct Frame {
    int16_t Slot;
    Box Area;
};

enum class Relation { Outside, Inside, Crossing };

Relation RelationOf(const Box& text, const Box& frame) {
    if (text.right <= frame.left || frame.right <= text.left || text.bottom <= frame.top || frame.bottom <= text.top)
        return Relation::Outside;
    if (text.left >= frame.left && text.right <= frame.right && text.top >= frame.top && text.bottom <= frame.bottom)
        return Relation::Inside;
    return Relation::Crossing;
}

bool Overlap(const Box& a, const Box& b) {
    return !(a.right <= b.left || b.right <= a.left || a.bottom <= b.top || b.bottom <= a.top);
}

struct Screen {
    std::vector<Line> Lines;
    std::vector<Frame> Frames;
};

Screen ScreenOf(const Game& g) {
    Screen s;
    const TextLog& log = g.glyphs.Log;
    for (int32_t i = 0; i < log.CallCount; ++i) {
        const TextCall& c = log.Calls[static_cast<size_t>(i)];
        s.Lines.push_back({c.X, c.Y, c.Font, c.AddAlpha, std::string(log.TextOf(c))});
    }
    const ObjectTable& t = g.objects;
    std::vector<int16_t> slots;
    for (int16_t slot = 1; slot < kFirstBoardSlot; ++slot)
        if (t.ObjUsed[slot] > 0 && (t.ObjKind[slot] == kLayoutKind || t.ObjKind[slot] == kButtonKind)) slots.push_back(slot);
    // The palette, where it is seen: a page of text covers it with its ground.
    if (t.ObjUsed[kPageGroundSlot] <= 0)
        for (const int16_t slot : g.board.SwatchSlot)
            if (slot > 0 && t.ObjUsed[slot] > 0) slots.push_back(slot);
    for (const int16_t slot : slots) {
        const int left = t.ObjX[slot] - t.ObjWidth[slot] / 2, top = t.ObjY[slot] - t.ObjHeight[slot] / 2;
        s.Frames.push_back({slot, {left, top, left + t.ObjWidth[slot], top + t.ObjHeight[slot]}});
    }
    return s;
}

// Texts that are the same in every language: numbers, sizes ("-4 X  8"),
// names from the lowscore table, the letters to click, the game's name.
bool LanguageNeutral(const std::string& text, const Game& g) {
    if (text == "ORBITEX") return true;
    // The marks font's strings are small balls and signs.
    if (std::all_of(text.begin(), text.end(), [](char c) { return c > '@' && c <= '@' + sheets::kMarkGlyphs; }) &&
        !text.empty())
        return true;
    if (std::none_of(text.begin(), text.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)) && c != 'X'; }))
        return true;
    if (text.size() == 1) return true;  // a letter of the lowscore page's alphabet
    for (const auto& row : g.lowscores.LowscoreNames)
        for (const auto& name : row)
            if (!name.empty() && name == text) return true;
    return false;
}

// What is on the screen after the player did `steps` to a fresh game.
struct Case {
    const char* name;
    std::function<void(GameDriver&)> steps;
};

void Nothing(GameDriver&) {}
void Press(GameDriver& d, ScreenPoint p) { d.HoldButton(p); }
void Start(GameDriver& d) { d.HoldButton(kStartButton); }
std::vector<int16_t> Wrong(const GameDriver& d) {
    std::vector<int16_t> wrong;
    for (const int16_t c : d.SecretCode()) wrong.push_back(c == 2 ? 3 : 2);
    return wrong;
}
void Win(GameDriver& d, int misses) {
    Start(d);
    for (int i = 0; i < misses; ++i) d.PlayAttempt(Wrong(d));
    d.PlayAttempt(d.SecretCode());
    d.Tick();
}
void Lose(GameDriver& d) {
    Start(d);
    while (!d.R().GameOver) d.PlayAttempt(Wrong(d));
    d.Tick();
}
void ThreeD(GameDriver& d) {
    d.ClickAt(ModeEntry(6));
    d.Tick();
    Start(d);
    d.MoveTo(400, 300);
    d.Tick();
}

// The coach answers in the tick it is asked, so both games show the same.
void Coached(GameDriver& d, int mode) {
    d.game->coach.Lockstep = true;
    if (mode != 1) {
        d.ClickAt(ModeEntry(mode));
        d.Tick();
    }
    d.HoldButton({197, 570});  // TRAINER
    Start(d);
    d.MoveTo(400, 590);
    d.Tick(2);
}
void CoachedAttempt(GameDriver& d, int mode) {
    Coached(d, mode);
    d.PlayAttempt(Wrong(d));
    d.MoveTo(400, 590);
    d.Tick(2);
}

// The review of the game just played, worked out in the tick it is asked for.
void Reviewed(GameDriver& d) {
    d.game->coach.Lockstep = true;
    if (d.G().panel.CurrentPage == kLowscorePage) d.HoldButton({400, 43});  // ENTER
    d.HoldButton({603, 570});  // ANALYSE
    d.MoveTo(400, 590);
    d.Tick(2);
}
void Key(GameDriver& d, orbitex::Key k) {
    d.Press(k);
    d.Tick();
}
void GivenUp3D(GameDriver& d, int mode, int attempts) {
    d.ClickAt(ModeEntry(mode));
    d.Tick();
    Start(d);
    for (int a = 0; a < attempts; ++a) d.PlayAttempt(Wrong(d));
    Press(d, kEndeButton);
}

const Case kCases[] = {
    {"the idle board", Nothing},
    {"a mode hovered", [](GameDriver& d) { d.MoveTo(ModeEntry(3)); d.Tick(); }},
    {"a limit hovered", [](GameDriver& d) { d.MoveTo(LimitEntry(4)); d.Tick(); }},
    {"a game running", Start},
    {"the sound off", [](GameDriver& d) { d.MoveTo(kSoundButton); d.Down(MouseButton::Left, true); d.Tick(); d.Up(); d.Tick(); }},
    {"the help page", [](GameDriver& d) { Press(d, kHelpButton); }},
    {"the tips page", [](GameDriver& d) { Press(d, {753, 520}); }},
    {"the tricks page", [](GameDriver& d) { Press(d, {703, 570}); }},
    {"the info page", [](GameDriver& d) { Press(d, {97, 570}); }},
    {"the exit dialog", [](GameDriver& d) { Press(d, kExitButton); }},
    {"a win in one attempt", [](GameDriver& d) { Win(d, 0); }},
    {"a win in three attempts", [](GameDriver& d) { Win(d, 2); }},
    {"a lost game", Lose},
    {"a 3D game and its navigator", ThreeD},
    {"a 3D game given up", [](GameDriver& d) { ThreeD(d); Press(d, kEndeButton); d.Tick(); }},
    {"the coach on a new 2D game", [](GameDriver& d) { Coached(d, 1); }},
    {"the coach's count in 2D", [](GameDriver& d) { CoachedAttempt(d, 1); }},
    {"the coach's lower bound in 2D", [](GameDriver& d) { Coached(d, 5); }},
    {"the coach's count in 3D", [](GameDriver& d) { CoachedAttempt(d, 6); }},
    {"the coach's lower bound in 3D", [](GameDriver& d) { Coached(d, 8); }},
    {"a coached win", [](GameDriver& d) { Coached(d, 1); d.PlayAttempt(d.SecretCode()); d.Tick(); }},
    {"a table that could not be saved", [](GameDriver& d) { d.game->lowscores.SaveFailed = true; d.Tick(); }},
    {"a hint placed", [](GameDriver& d) { CoachedAttempt(d, 2); d.HoldButton({603, 570}); d.Tick(); }},
    {"the coach's question before a hint", [](GameDriver& d) { Start(d); Key(d, orbitex::Key::H); }},
    {"the coach's question before it comes on", [](GameDriver& d) { Start(d); d.HoldButton({197, 570}); }},
    {"the coach's question in 3D", [](GameDriver& d) { ThreeD(d); Key(d, orbitex::Key::H); }},
    {"a won game reviewed", [](GameDriver& d) { Win(d, 2); Reviewed(d); }},
    {"a lost game reviewed", [](GameDriver& d) { Lose(d); Reviewed(d); }},
    {"a 3D game given up and reviewed", [](GameDriver& d) { GivenUp3D(d, 7, 3); Reviewed(d); }},
    {"the largest board reviewed", [](GameDriver& d) { GivenUp3D(d, 8, 2); Reviewed(d); }},
    {"a game given up at once, reviewed", [](GameDriver& d) { Start(d); Press(d, kEndeButton); Reviewed(d); }},
};

class Translation : public ::testing::Test {
protected:
    void SetUp() override {
        english = BuiltTexts("en");
        ASSERT_TRUE(english.Loaded());
    }
    Catalogue english;
};

TEST_F(Translation, EveryEnglishScreenHasTheGermanOnesLinesAndFitsWhereTheyFit) {
    int checkedLines = 0;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        GameDriver de, en;
        // Each in a folder of its own: a win stored with ENTER writes its table.
        de.Start({}, true);
        en.Start(english, true);
        c.steps(de);
        c.steps(en);
        const Screen german = ScreenOf(*de.game), shown = ScreenOf(*en.game);
        ASSERT_EQ(shown.Lines.size(), german.Lines.size());
        ASSERT_EQ(shown.Frames.size(), german.Frames.size());
        for (size_t i = 0; i < shown.Lines.size(); ++i) {
            const Line& g = german.Lines[i];
            const Line& e = shown.Lines[i];
            SCOPED_TRACE("\"" + e.Text + "\" for \"" + g.Text + "\"");
            EXPECT_EQ(e.Y, g.Y);
            EXPECT_EQ(e.Font, g.Font);
            EXPECT_EQ(e.Alpha, g.Alpha);
            const Box a = e.Area();
            // The labels of buttons not placed stand off the screen in German too.
            if (g.Area().left >= 0 && g.Area().right <= 800) {
                EXPECT_GE(a.left, 0);
                EXPECT_LE(a.right, 800);
            }
            const auto& map = sheets::MapOf(sheets::FontOf(e.Font));
            for (const char ch : e.Text) {
                if (ch == ' ') continue;
                EXPECT_NE(map[static_cast<unsigned char>(ch)], 0) << "no glyph for '" << ch << "'";
            }
            for (size_t f = 0; f < shown.Frames.size(); ++f) {
                const Relation was = RelationOf(g.Area(), german.Frames[f].Area);
                const Relation is = RelationOf(a, shown.Frames[f].Area);
                if (is != was && is == Relation::Crossing)
                    ADD_FAILURE() << "crosses the edge of the object in slot " << shown.Frames[f].Slot
                                  << ", which the German line does not";
                if (is != was && was == Relation::Inside)
                    ADD_FAILURE() << "leaves the object in slot " << shown.Frames[f].Slot << ", which holds the German line";
            }
            for (size_t j = i + 1; j < shown.Lines.size(); ++j)
                if (Overlap(a, shown.Lines[j].Area()) && !Overlap(g.Area(), german.Lines[j].Area()))
                    ADD_FAILURE() << "overlaps \"" << shown.Lines[j].Text << "\"";
            if (e.Text == g.Text && !LanguageNeutral(g.Text, *de.game)) {
                EXPECT_TRUE(english.Has(g.Text)) << "German on the English screen: a text outside the catalogue";
            }
            ++checkedLines;
        }
        EXPECT_EQ(en.game->texts.Misses(), 0) << "first missing: " << en.game->texts.FirstMiss();
    }
    EXPECT_GT(checkedLines, 300);
}

TEST_F(Translation, EveryGermanTextReachesTheScreenUnchangedWithoutACatalogue) {
    // The built-in German and the German catalogue show the same.
    const Catalogue german = BuiltTexts("de");
    ASSERT_TRUE(german.Loaded());
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        GameDriver plain, loaded;
        plain.Start({}, true);
        loaded.Start(german, true);
        c.steps(plain);
        c.steps(loaded);
        const Screen a = ScreenOf(*plain.game), b = ScreenOf(*loaded.game);
        ASSERT_EQ(a.Lines.size(), b.Lines.size());
        for (size_t i = 0; i < a.Lines.size(); ++i) EXPECT_EQ(a.Lines[i].Text, b.Lines[i].Text);
        EXPECT_EQ(loaded.game->texts.Misses(), 0) << "first missing: " << loaded.game->texts.FirstMiss();
    }
}

}  // namespace
}  // namespace orbitex::test
