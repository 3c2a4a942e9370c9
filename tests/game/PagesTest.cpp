// SPDX-License-Identifier: GPL-3.0-or-later
// The pages of fixed text: their lines, their glyphs, their fit on the
// screen, and a game that waits while one of them is shown.

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "GameScenario.h"
#include "game/BoardLayout.h"
#include "sheets/GlyphCells.h"
#include "sheets/PictureSheets.h"
#include "ui/InfoPages.h"
#include "ui/PanelState.h"

namespace orbitex::test {
namespace {

// One expected line: X, Y, font and text; a null text is one of our own,
// whose wording is checked by the glyph and fit tests below.
struct Row {
    int x, y, font;
    const char* text;
};

const Row kHelp[] = {
    {270, 110, 3, "HILFE"},
    {200, 150, 1, "LINKS OBEN IST DAS SPIELARTENMEN\xDC. KLICKEN SIE"},
    {200, 160, 1, "AUF EINE SPIELART, UM SIE AUSZUW\xC4HLEN."},
    {200, 170, 1, "W\xC4HLEN SIE DORT AUCH, WIE OFT DER COMPUTER EINE"},
    {200, 180, 1, "FARBE IN SEINEM CODE VERWENDEN DARF. BEI 3D BE-"},
    {200, 190, 1, "DEUTET DIES - FARBWIEDERHOLUNGEN PRO SPALTE."},
    {10, 200, 7, "ORBITEX 2D SPIELEN - KLASSISCHES MASTERMIND-PRINZIP:"},
    {10, 210, 1, "WENN SIE AUF <START> KLICKEN, DENKT SICH DER COMPUTER EINEN FARBCODE, DEN SIE NUN ERRATEN SOLLEN."},
    {10, 220, 1, "W\xC4HLEN SIE MIT DER MAUS FARBEN AUS DER FARBAUSWAHL AUS. PLATZIEREN SIE DIESE FARBEN IN DER ROT"},
    {10, 230, 1, "MARKIERTEN ERSTEN VERSUCHSZEILE INDEM SIE AUCH DORT AUF DIE GEW\xDCNSCHTE STELLE [DARGESTELLT DURCH "},
    {10, 240, 1, "RINGE] KLICKEN. F\xDCLLEN SIE SO EINE VERSUCHSZEILE NACH DER ANDEREN MIT FARBEN."},
    {10, 250, 1, "IMMER, WENN EINE ZEILE VOLL IST, WIRD DIESE BEWERTET."},
    {10, 260, 1, "DAS ERGEBNIS DER BEWERTUNG BESTEHT AUS DEN ZAHLEN, WELCHE IN DEN SILBERNEN UND GOLDENEN KUGELN"},
    {10, 270, 1, "\xDC" "BER DEN VERSUCHEN STEHEN."},
    {10, 280, 7, "SILBERN BEDEUTET, DAS EINE IHRER FARBEN AUCH VOM COMPUTER VERWENDET WURDE, IHRE FARBE STEHT ABER"},
    {10, 290, 7, "AN DER FALSCHEN STELLE. GOLD BEDEUTET RICHTIGE FARBE UND RICHTIGE POSITION."},
    {10, 300, 7, "DAS ZIEL IST ALSO SOVIEL GOLD WIE FELDER ZU BEKOMMEN. WENN DAS ZIEL ERREICHT IST --> GEWONNEN !"},
    {10, 310, 1, "WENN SIE DIESES ZIEL NICHT ERREICHEN UND IHRE VERSUCHE ALLE SIND, DANN HABEN SIE VERLOREN."},
    {10, 330, 1, "ORBITEX 3D SPIELEN: ...GEHT \xC4HNLICH WIE ORBITEX 2D."},
    {10, 340, 1, "HIER RATEN SIE ABER NICHT NUR FARBE UND POSITION. HIER M\xDCSSEN SIE FARBE UND POSITION IN DER H\xD6HE"},
    {10, 350, 1, "UND POSITION IN DER TIEFE ERRATEN. EINE SPALTE SIND DABEI \xDC" "BEREINANDERSTEHENDE KUGELN."},
    {10, 360, 7, "HIER BEDEUTET GOLD: RICHTIGE FARBE, RICHTIGE POSITION IN DER H\xD6HE UND RICHTIGE POSITION IN DER"},
    // Silver and bronze as the rating gives them: silver the right column
    // (the position in depth) at another height, bronze another column. The
    // old lines said the height; "DASS" and the space after "SPALTE." mended.
    {10, 370, 7, "TIEFE. SILBERN HEISST: RICHTIGE FARBE UND RICHTIGE POSITION IN DER TIEFE, ABER FALSCHE POSITION"},
    {10, 380, 7, "INNERHALB EINER SPALTE. DARAUS K\xD6NNEN SIE ABLESEN, DASS EINE FARBE IN DER RICHTIGEN SPALTE STEHT."},
    {10, 390, 7, "BRONZE BEDEUTET: RICHTIGE FARBE, ABER FALSCHE SPALTE [ALSO FALSCHE POSITION IN DER TIEFE]."},
    {10, 410, 1, "AUCH HIER IST ES DAS ZIEL SOVIEL GOLD WIE FELDER ZU BEKOMMEN."},
    {10, 420, 1, "<RATEN> HEISST ABER BEI ORBITEX NICHT DAS, WAS MAN NORMALERWEISE DARUNTER VERSTEHT. <ERMITTELN>"},
    {10, 430, 1, "W\xC4RE DAS BESSERE WORT. SIE M\xDCSSEN IHR HIRN SCHON GANZ SCH\xD6N ANSTRENGEN, UM DEN CODE ZU KNACKEN !"},
    {10, 440, 1, "GEHEN SIE ALSO MIT KOMBINATION UND LOGIK AN DIE SACHE RAN !"},
    {10, 460, 7, "VIEL SPASS !"},
    {565, 460, 1, nullptr},
};

// The texts are compared whole, so their punctuation and spacing count as they stand, such as the
// comma without a blank in the line on the disadvantage of the first method.
const Row kTips[] = {
    {280, 110, 3, "TIPS"},
    {10, 190, 2, "UM DIE POSITIONEN DER FARBEN ZU BESTIMMEN, PRO"},
    {10, 210, 2, "VERSUCH NUR DIE POSITION EINER KUGEL VER\xC4NDERN."},
    {10, 250, 4, "DIE SICHER-METHODE:"},
    {10, 270, 2, "VERSUCHEN SIE ZUERST, ALLE FARBEN HERAUSZUFINDEN."},
    {10, 290, 2, "ERST, WENN SIE ALLE FARBEN WISSEN, \xC4NDERN SIE DIE"},
    {10, 310, 2, "POSITIONEN."},
    {10, 330, 2, "DIE SICHER-METHODE HAT ABER DEN NACHTEIL,DAS MAN"},
    {10, 350, 2, "OFT MEHR VERSUCHE BRAUCHT, ALS VORHANDEN SIND."},
    {10, 370, 4, "DIE CLEVERE METHODE:"},
    {10, 390, 2, "F\xDCLLEN SIE EINEN VERSUCH KOMPLETT MIT EINER FARBE."},
    {10, 410, 2, "DANN WISSEN SIE SCHON MAL, WIE OFT DIESE VERWENDET"},
    {10, 430, 2, "WURDE. IM N\xC4" "CHSTEN VERSUCH NEHMEN SIE GENAU SOVIEL"},
    {10, 450, 2, "MAL DIESE FARBE UND DEN REST DER FELDER F\xDCLLEN SIE"},
    {10, 470, 2, "MIT DER N\xC4" "CHSTEN FARBE. USW..."},
};

const Row kTricks[] = {
    {245, 110, 3, "TRICKS"},
    {10, 230, 2, "WENN SIE EINE FARBE HERAUSGEFUNDEN HABEN, DIE"},
    {10, 250, 2, "NICHT VORKOMMT, DANN VERWENDEN SIE DIESE ALS"},
    {10, 270, 2, "DUMMYFARBE, UM F\xDCR BEKANNTE FARBEN DIE POSITIONEN."},
    {10, 290, 2, "ZU ERMITTELN."},
    {10, 310, 2, "DIE BEWERTUNG BEZIEHT SICH DABEI JA NUR AUF DIE"},
    {10, 330, 2, "BEKANNTEN FARBEN."},
    {10, 410, 4, nullptr},
};

// All twelve lines are our own, so this table settles only their number, order, places and fonts.
const Row kMaker[] = {
    {170, 110, 3, nullptr}, {30, 200, 2, nullptr}, {30, 220, 4, nullptr}, {30, 240, 2, nullptr},
    {30, 260, 2, nullptr},  {30, 280, 2, nullptr}, {30, 300, 2, nullptr}, {30, 320, 2, nullptr},
    {30, 340, 2, nullptr},  {30, 360, 2, nullptr}, {30, 380, 2, nullptr}, {30, 460, 4, nullptr},
};

// Ties a page to the button that opens it and the lines it must show. The rows are a view of the
// tables above and own nothing, so those tables have to live as long as the cases do.
struct PageCase {
    const char* name;
    ScreenPoint button;
    int page;
    std::span<const Row> rows;
};

// The tests below loop over this list. A new page needs an entry here and a case in LinesOf, which
// otherwise reports a failure and returns no lines.
const PageCase kPages[] = {
    {"help", kHelpButton, kHelpPage, kHelp},
    {"tips", {753, 520}, kTipsPage, kTips},
    {"tricks", {703, 570}, kTricksPage, kTricks},
    {"maker", {97, 570}, kMakerPage, kMaker},
};

// A line as a page queued it.
struct PageLine {
    int16_t X, Y, Font;
    std::string Text;
};

// The lines page `page` queues, in order, read back from a queue of their own.
std::vector<PageLine> LinesOf(int page) {
    // Calling the page function on a private queue leaves out the panel's labels, so the log holds
    // this page's lines and nothing else.
    const auto q = std::make_unique<GlyphQueue>();
    switch (page) {
        case kHelpPage: HelpPage(Catalogue(), *q); break;
        case kTipsPage: TipsPage(Catalogue(), *q); break;
        case kTricksPage: TricksPage(Catalogue(), *q); break;
        case kMakerPage: MakerPage(Catalogue(), *q); break;
        // ADD_FAILURE marks the test as failed but does not leave the function; the caller then
        // gets an empty list.
        default: ADD_FAILURE() << "not a page of fixed text: " << page;
    }
    std::vector<PageLine> lines;
    for (int32_t i = 0; i < q->Log.CallCount; ++i) {
        const TextCall& c = q->Log.Calls[static_cast<size_t>(i)];
        // The text is copied into a string because the queue it is read from is destroyed when
        // this function returns.
        lines.push_back({c.X, c.Y, c.Font, std::string(q->Log.TextOf(c))});
    }
    return lines;
}

// The lines we wrote ourselves.
std::vector<PageLine> OwnLines() {
    std::vector<PageLine> own;
    for (const PageCase& p : kPages) {
        const std::vector<PageLine> lines = LinesOf(p.page);
        // Rows and queued lines are matched by index. The second bound keeps a page that queues
        // too few lines from being read past its end; the count of 14 checked below then reveals
        // the gap.
        for (size_t i = 0; i < p.rows.size() && i < lines.size(); ++i)
            if (p.rows[i].text == nullptr) own.push_back(lines[i]);
    }
    return own;
}

class Pages : public GameScenario {
protected:
    // Every board object's place and look, and the rules' moves so far.
    struct Board {
        std::vector<int16_t> x, state, piece;
        std::vector<int16_t> colours;
        int32_t current, selected, speed;
        // Being defaulted, the comparison takes in all members, so a field added to Board is
        // compared as soon as BoardNow fills it.
        bool operator==(const Board&) const = default;
    };
    Board BoardNow() const {
        Board b;
        const ObjectTable& t = game->objects;
        // LastSlot is itself in use, hence the inclusive bound.
        for (int slot = kFirstBoardSlot; slot <= t.LastSlot; ++slot) {
            b.x.push_back(t.ObjX[slot]);
            b.state.push_back(t.ObjState[slot]);
            b.piece.push_back(t.ObjPiece[slot]);
        }
        // The colours of all attempts are strung together in one vector, which is enough to tell
        // whether any cell has changed.
        for (const auto& attempt : game->rules.CellColour) b.colours.insert(b.colours.end(), attempt.begin(), attempt.end());
        b.current = game->rules.CurrentAttempt;
        b.selected = game->board.SelectedColour;
        b.speed = game->board.ScrollSpeed;
        return b;
    }
};

TEST_F(Pages, EachPageQueuesItsLinesInOrderEveryTickBeforeThePanel) {
    for (const PageCase& p : kPages) {
        SCOPED_TRACE(p.name);
        // The pages are opened one from another without a return to the board, so this also
        // exercises the page buttons on pages of text.
        HoldButton(p.button);
        ASSERT_EQ(G().panel.CurrentPage, p.page);
        // Two ticks show that the lines are queued anew each time and that the log starts over: on
        // the second tick the page's first line must again be call 0.
        for (int tick = 0; tick < 2; ++tick) {
            Tick();
            const TextLog& log = G().glyphs.Log;
            // Strictly more calls than rows, because the call just after the last row is read
            // below. ASSERT ends the test before the log could be read too far.
            ASSERT_GT(log.CallCount, static_cast<int32_t>(p.rows.size()));
            for (size_t i = 0; i < p.rows.size(); ++i) {
                SCOPED_TRACE(testing::Message() << "line " << i + 1);
                const Row& row = p.rows[i];
                const TextCall& call = log.Calls[i];
                EXPECT_EQ(call.X, row.x);
                EXPECT_EQ(call.Y, row.y);
                EXPECT_EQ(call.Font, row.font);
                EXPECT_EQ(call.AddAlpha, 0);
                if (row.text != nullptr) {
                    EXPECT_EQ(log.TextOf(call), row.text);
                } else {
                    // The wording of our own lines is left open here, but an empty line would
                    // still be a mistake.
                    EXPECT_FALSE(log.TextOf(call).empty());
                }
            }
            // Nothing else from the page: the panel's labels follow at once.
            EXPECT_EQ(log.TextOf(log.Calls[p.rows.size()]), "EXIT");
            EXPECT_FALSE(Queued("SPIEL FERTIG"));
        }
        // The direct call must yield as many lines as the page does in the running game. The text
        // tests below depend on this, since they look only at LinesOf.
        EXPECT_EQ(LinesOf(p.page).size(), p.rows.size());
    }
}

TEST(PageTexts, OurOwnTextsHaveAGlyphForEveryCharacter) {
    const std::vector<PageLine> own = OwnLines();
    ASSERT_EQ(own.size(), 1u + 1u + 12u);
    for (const PageLine& line : own) {
        SCOPED_TRACE(line.Text);
        const auto& map = sheets::MapOf(sheets::FontOf(line.Font));
        for (const char ch : line.Text) {
            if (ch == ' ') continue;
            EXPECT_NE(map[static_cast<unsigned char>(ch)], 0) << "no glyph for '" << ch << "' in font " << line.Font;
        }
    }
}

TEST(PageTexts, TheGivenTextsLoseNoCharacterEither) {
    // Not ours to change, but a blank cell in them would be worth knowing.
    for (const PageCase& p : kPages) {
        for (const Row& row : p.rows) {
            if (row.text == nullptr) continue;
            const auto& map = sheets::MapOf(sheets::FontOf(row.font));
            for (const char ch : std::string_view(row.text))
                if (ch != ' ') {
                    EXPECT_NE(map[static_cast<unsigned char>(ch)], 0) << row.text << ": '" << ch << "'";
                }
        }
    }
}

TEST(PageTexts, EveryLineFitsTheScreen) {
    for (const PageCase& p : kPages) {
        for (const PageLine& line : LinesOf(p.page)) {
            const int advance = sheets::FontOf(line.Font).Advance;
            // An advance of zero would make a line of any length seem to fit.
            ASSERT_GT(advance, 0) << line.Text;
            // The first glyph stands one advance to the right of X, hence the extra one. With an
            // advance of 20, HILFE at X 270 would end at 270 + 6 * 20 = 390.
            const int right = line.X + (static_cast<int>(line.Text.size()) + 1) * advance;
            EXPECT_LE(right, 800) << p.name << ": " << line.Text;
        }
    }
}

// --clock freezes the time the secret code is drawn from: a page telling it
// would tell every player how to know the code before the first attempt.
TEST(PageTexts, NoPageTellsHowToFixTheSecretCode) {
    // Goes through the queued lines, not the tables, because the wording of our own lines is null
    // there and would escape the search.
    for (const PageCase& p : kPages)
        for (const PageLine& line : LinesOf(p.page))
            EXPECT_EQ(line.Text.find("CLOCK"), std::string::npos) << p.name << ": " << line.Text;
}

TEST(PageTexts, NoTwoLinesOfAPageOverlap) {
    // Lines of one page either stand on different rows of pixels or side by side.
    for (const PageCase& p : kPages) {
        const std::vector<PageLine> lines = LinesOf(p.page);
        for (size_t i = 0; i < lines.size(); ++i) {
            // Starting at i + 1 compares each pair once and no line with itself.
            for (size_t j = i + 1; j < lines.size(); ++j) {
                // The box of a line's glyphs, starting one advance after X as in the test of the
                // screen's width. Right and bottom are the first pixels outside it.
                const auto box = [](const PageLine& l) {
                    const sheets::FontInfo f = sheets::FontOf(l.Font);
                    const int len = static_cast<int>(l.Text.size());
                    struct {
                        int left, right, top, bottom;
                    } b{l.X + f.Advance, l.X + (len + 1) * f.Advance, l.Y, l.Y + f.Cell};
                    return b;
                };
                const auto a = box(lines[i]), b = box(lines[j]);
                // Touching edges count as apart. The help lines at Y 210 and 220 share their
                // columns, so they pass only if font 1 is at most 10 pixels high; VIEL SPASS and
                // our own line at X 565 share a Y and must be apart sideways.
                const bool apart = a.right <= b.left || b.right <= a.left || a.bottom <= b.top || b.bottom <= a.top;
                EXPECT_TRUE(apart) << p.name << ": \"" << lines[i].Text << "\" and \"" << lines[j].Text << "\"";
            }
        }
    }
}

TEST(PageTexts, OurOwnLinesKeepClearOfThePaletteOfEveryMode) {
    // The board's objects stay drawn under a page; its palette is the one
    // part that stands in the same place on every board.
    for (const PageLine& line : OwnLines()) {
        const sheets::FontInfo f = sheets::FontOf(line.Font);
        const int len = static_cast<int>(line.Text.size());
        const int left = line.X + f.Advance, right = line.X + (len + 1) * f.Advance;
        const int top = line.Y, bottom = line.Y + f.Cell;
        for (int mode = 1; mode <= kModeCount; ++mode) {
            const ModeInfo& m = ModeOf(mode);
            // A swatch is taken as a square around its position, so half a cell is needed on
            // either side. Modes in 3D take their size from sheet 3, the others from the sheet
            // they name.
            const int half = sheets::kCellSheets[m.Is3D ? 3 : m.CellSheet].Cell / 2;
            // Swatches, like modes, are numbered from 1, so the count itself is the last valid
            // number.
            for (int i = 1; i <= SwatchCount(m); ++i) {
                const BoardPoint s = SwatchPosition(mode, i);
                // One clear side is enough. With a cell of 40, a swatch at X 100 covers 80 to 120,
                // and a line ending at 80 or starting at 120 keeps clear.
                const bool apart = right <= s.X - half || s.X + half <= left || bottom <= s.Y - half || s.Y + half <= top;
                EXPECT_TRUE(apart) << line.Text << " and swatch " << i << " of mode " << mode;
            }
        }
    }
}

TEST_F(Pages, AGameInProgressWaitsOnEveryPage) {
    for (const PageCase& p : kPages) {
        SCOPED_TRACE(p.name);
        // Starts afresh for each page, replacing the game the round before left in progress, so
        // the checks can always count from attempt 1.
        HoldButton(kStartButton);
        // Three colours for four cells: the attempt stays one short of being rated, and 4 remains
        // the selected colour.
        PlayAttempt({2, 3, 4});
        ASSERT_EQ(R().CurrentAttempt, 1);
        const ScreenPoint lastCell = CellOf(1, 4);
        HoldButton(p.button);
        ASSERT_EQ(G().panel.CurrentPage, p.page);
        // Taken once the page is open, so that only changes made while it is shown can count.
        const Board before = BoardNow();
        // Pick another colour and sweep over the last empty cell, as on the board.
        MoveTo(SwatchOf(6));
        // The button is held from the swatch to the cell, and a tick runs at each stop. On the
        // board page this would pick colour 6 and fill the last cell.
        Down();
        Tick();
        MoveTo(lastCell);
        Tick();
        Up();
        Tick();
        EXPECT_EQ(B().SelectedColour, 4);  // still the colour picked before
        // 1 is the value of a cell still empty; the attempt above filled only the first three,
        // with 2, 3 and 4.
        EXPECT_EQ(R().CellColour[1][4], 1);
        EXPECT_EQ(R().CurrentAttempt, 1);
        // A sum of zero means that neither count was written, so the attempt has not been rated.
        EXPECT_EQ(R().GoldCount[1] + R().SilverCount[1], 0);
        EXPECT_FALSE(WaveStarted("maser3.wav"));
        EXPECT_TRUE(BoardNow() == before);

        // SPIEL: the game goes on where it stood; the last cell rates the attempt.
        HoldButton(kGameButton);
        ASSERT_EQ(G().panel.CurrentPage, kBoardPage);
        EXPECT_TRUE(Queued("SPIEL L\xC4UFT"));
        // Colour 5 in cell 4 completes the attempt with the three colours placed before the page
        // was opened. That the count moves on to 2 shows they were kept.
        PlaceColour(4, 5);
        EXPECT_EQ(R().CurrentAttempt, 2);
        EXPECT_EQ(R().CellColour[1][4], 5);
    }
}

TEST_F(Pages, AGlidingThreeDimensionalBoardStopsWhileAPageIsShown) {
    // The mode is chosen before START, as the menu answers only between games.
    ClickAt(ModeEntry(7));
    HoldButton(kStartButton);
    MoveTo(400, 300);
    Tick(3);  // the new board glides in
    // The slot of one cell's object serves as a marker for the whole board; its X shows whether
    // the board moves.
    const int16_t first = B().CellSlot[1][1];
    for (const PageCase& p : kPages) {
        SCOPED_TRACE(p.name);
        HoldButton(p.button);  // its first tick still shows the board, gliding
        const int16_t x = G().objects.ObjX[first];
        const int32_t speed = B().ScrollSpeed;
        // The board must still have speed when the page opens, or its standing still afterwards
        // would prove nothing.
        ASSERT_NE(speed, 0);
        MoveTo(5, 300);  // the left edge would push the board on the board page
        Tick(4);
        EXPECT_EQ(G().objects.ObjX[first], x);
        // The speed is kept and not cleared, so the board can glide on when it is shown again.
        EXPECT_EQ(B().ScrollSpeed, speed);
        EXPECT_FALSE(Queued("             VERSUCH-O-MAT"));
        MoveTo(400, 300);
        // Setting the page directly leaves the speed as it is. The next round's HoldButton thus
        // finds the board page with the board still gliding, as its ASSERT on the speed requires.
        G().panel.CurrentPage = kBoardPage;  // back without a tick of its own
    }
}

}  // namespace
}  // namespace orbitex::test
