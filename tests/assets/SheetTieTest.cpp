// SPDX-License-Identifier: GPL-3.0-or-later
// The generated pictures against the rectangles the game cuts from them: every
// box the game can ask SourceBox for shows something, and every glyph cell a
// font's map uses shows its own character.
#include "AssetPictures.h"
#include "SmallGlyphs.h"
#include "scene/ObjectUpdate.h"
#include "sheets/GlyphCells.h"
#include "sheets/PictureSheets.h"

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sheets = orbitex::sheets;
using namespace asset_tests;

namespace {

struct BoxQuery {
    int16_t kind, image, state, piece, slice;
};

std::string Describe(const BoxQuery& q) {
    return "kind " + std::to_string(q.kind) + " image " + std::to_string(q.image) + " state " +
           std::to_string(q.state) + " piece " + std::to_string(q.piece) + " slice " + std::to_string(q.slice);
}

// Everything the game builds objects from, by what the pages and the board ask
// for, not by the sheet sizes.
std::vector<BoxQuery> EveryBoxTheGameAsksFor() {
    std::vector<BoxQuery> q;
    auto add = [&](int kind, int image, int state, int piece, int slice) {
        q.push_back({int16_t(kind), int16_t(image), int16_t(state), int16_t(piece), int16_t(slice)});
    };
    // Piece 6: the plain ground of the pages of text; 7 and 8 the strips over it.
    for (int piece = 1; piece <= sheets::kLayoutPieceCount; ++piece) add(sheets::kLayoutKind, 1, 1, piece, 0);
    // State 4: the inactive face.
    for (int look = 1; look <= 6; ++look)
        for (int state = 1; state <= 4; ++state) add(sheets::kButtonKind, 1, state, look, 0);
    // The highest colour of the modes drawn from each 2D sheet; the 3D modes'
    // palette comes from sheet 3.
    const int highestColour[5] = {0, 8, 10, 11, 12};
    for (int image = 1; image <= 4; ++image)
        for (int state = 1; state <= highestColour[image]; ++state)
            for (int mark = 1; mark <= 3; ++mark) add(sheets::kCellKind, image, state, mark, 0);
    // Slices 1..4 only: the deepest 3D mode is four cells deep, so no object
    // is ever built with slice 5.
    for (int state = 1; state <= 11; ++state)
        for (int block = 1; block <= 3; ++block)
            for (int slice = 1; slice <= 4; ++slice) add(sheets::kCellKind, 5, state, block, slice);
    for (int metal = 1; metal <= 3; ++metal)
        for (int piece = 1; piece <= 2; ++piece) add(sheets::kRatingBallKind, 1, metal, piece, 0);
    add(sheets::kBackgroundKind, 1, 1, 1, 0);
    return q;
}

const sheets::PictureSheet* SceneSheet(int kind, int image) {
    for (const sheets::PictureSheet& s : sheets::kPictures)
        if (s.Font == 0 && s.Kind == kind && s.Number == image) return &s;
    return nullptr;
}

bool Inside(const orbitex::Rect& r, const Picture& p) {
    return 0 <= r.Left && r.Left < r.Right && r.Right <= p.width && 0 <= r.Top && r.Top < r.Bottom && r.Bottom <= p.height;
}

// Loads each picture once.
const Picture& Cached(const char* path) {
    static std::map<std::string, std::unique_ptr<Picture>> cache;
    auto& slot = cache[path];
    if (!slot) slot = std::make_unique<Picture>(Load(path));
    return *slot;
}

TEST(SheetTie, EveryBoxTheGameCutsLiesInsideItsPictureAndShowsSomething) {
    for (const BoxQuery& q : EveryBoxTheGameAsksFor()) {
        SCOPED_TRACE(Describe(q));
        const sheets::PictureSheet* sheet = SceneSheet(q.kind, q.image);
        ASSERT_NE(sheet, nullptr) << "no picture for this kind and image";
        const Picture& p = Cached(sheet->Path);
        ASSERT_EQ(p.width, sheet->Width);
        ASSERT_EQ(p.height, sheet->Height);
        const orbitex::Rect r = orbitex::SourceBox(q.kind, q.image, q.state, q.piece, q.slice);
        ASSERT_TRUE(Inside(r, p)) << "box " << r.Left << "," << r.Top << " to " << r.Right << "," << r.Bottom;
        // Transparent is the key after the game's 16-bit rounding.
        const std::uint16_t key = sheets::KeyOf(*sheet);
        int drawn = 0;
        for (int y = r.Top; y < r.Bottom; ++y)
            for (int x = r.Left; x < r.Right; ++x) drawn += p.At(x, y) != key;
        EXPECT_GT(drawn, 0) << "wholly transparent";
    }
}

TEST(SheetTie, BallsSitInTheMiddleOfTheirBoxes) {
    // A ball drawn off its box loses an edge to the cut and shows a sliver of
    // its neighbour; its ink is centred only where box and drawing agree.
    for (const BoxQuery& q : EveryBoxTheGameAsksFor()) {
        if (q.kind != sheets::kCellKind && q.kind != sheets::kRatingBallKind) continue;
        SCOPED_TRACE(Describe(q));
        const sheets::PictureSheet* sheet = SceneSheet(q.kind, q.image);
        ASSERT_NE(sheet, nullptr);
        const Picture& p = Cached(sheet->Path);
        const std::uint16_t key = sheets::KeyOf(*sheet);
        const orbitex::Rect r = orbitex::SourceBox(q.kind, q.image, q.state, q.piece, q.slice);
        ASSERT_TRUE(Inside(r, p));
        int left = r.Right, right = r.Left, top = r.Bottom, bottom = r.Top;
        for (int y = r.Top; y < r.Bottom; ++y)
            for (int x = r.Left; x < r.Right; ++x)
                if (p.At(x, y) != key) {
                    left = std::min(left, x);
                    right = std::max(right, x + 1);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y + 1);
                }
        ASSERT_LT(left, right) << "nothing drawn";
        EXPECT_LE(std::abs((left - r.Left) - (r.Right - right)), 1)
            << "ink from x " << left << " to " << right << " in a box from " << r.Left << " to " << r.Right;
        EXPECT_LE(std::abs((top - r.Top) - (r.Bottom - bottom)), 1)
            << "ink from y " << top << " to " << bottom << " in a box from " << r.Top << " to " << r.Bottom;
    }
}

// Where a glyph has ink.
struct Mask {
    int width = 0, height = 0;
    std::vector<char> ink;
    bool At(int x, int y) const {
        return x >= 0 && y >= 0 && x < width && y < height && ink[std::size_t(y * width + x)];
    }
    int Count() const { return int(std::count(ink.begin(), ink.end(), 1)); }
};

// Glyph g's cell of a font picture, as its pixels or as a mask of those not
// equal to `other` (besides the magenta key).
struct CellAt {
    int x0, y0;
    CellAt(int glyph, int cell)
        : x0((glyph - 1) % sheets::kGlyphColumns * cell), y0((glyph - 1) / sheets::kGlyphColumns * cell) {}
};

std::vector<std::uint16_t> CellPixels(const Picture& p, int glyph, int cell) {
    const CellAt at(glyph, cell);
    std::vector<std::uint16_t> px;
    for (int y = 0; y < cell; ++y)
        for (int x = 0; x < cell; ++x) px.push_back(p.At(at.x0 + x, at.y0 + y));
    return px;
}

Mask CellInk(const Picture& p, int glyph, int cell, std::uint32_t other = 0xFF00FF) {
    const CellAt at(glyph, cell);
    Mask m{cell, cell, std::vector<char>(std::size_t(cell * cell), 0)};
    for (int y = 0; y < cell; ++y)
        for (int x = 0; x < cell; ++x) {
            const std::uint32_t raw = p.RawAt(at.x0 + x, at.y0 + y);
            m.ink[std::size_t(y * cell + x)] = p.At(at.x0 + x, at.y0 + y) != kMagenta && raw != other;
        }
    return m;
}

struct FontPicture {
    const sheets::PictureSheet* sheet;
    sheets::FontInfo info;
    std::vector<char32_t> cells; // glyph g shows cells[g - 1]
};

std::vector<FontPicture> FontPictures() {
    std::vector<FontPicture> fonts;
    for (const sheets::PictureSheet& s : sheets::kPictures) {
        if (s.Font == 0) continue;
        const sheets::FontInfo info = sheets::FontOf(s.Font);
        fonts.push_back({&s, info,
                         info.Marks   ? std::vector<char32_t>(sheets::kMarkCells.begin(), sheets::kMarkCells.end())
                         : info.Large ? std::vector<char32_t>(sheets::kLargeCells.begin(), sheets::kLargeCells.end())
                                      : std::vector<char32_t>(sheets::kSmallCells.begin(), sheets::kSmallCells.end())});
    }
    return fonts;
}

std::string Name(char32_t c) {
    if (c < 0x80) return "'" + std::string(1, char(c)) + "'";
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", unsigned(c));
    return code;
}

TEST(SheetTie, EveryUsedGlyphCellHoldsInkOfItsOwn) {
    const std::vector<FontPicture> fonts = FontPictures();
    ASSERT_EQ(fonts.size(), 9u);
    for (const FontPicture& f : fonts) {
        SCOPED_TRACE(f.sheet->Path);
        const Picture& p = Cached(f.sheet->Path);
        ASSERT_EQ(p.width, sheets::kGlyphColumns * f.info.Cell);
        // Whole pixels, not just where ink is: at 15 pixels the outlines of H
        // and N cover the same pixels.
        std::map<std::vector<std::uint16_t>, char32_t> seen;
        for (int g = 1; g <= int(f.cells.size()); ++g) {
            const char32_t c = f.cells[std::size_t(g - 1)];
            if (c == 0) continue;
            const Mask m = CellInk(p, g, f.info.Cell);
            // The small map's space is a cell of its own, drawn empty; a font
            // of digits only leaves every other cell empty too.
            if (c == U' ' || (f.info.DigitsOnly && (c < U'0' || c > U'9'))) {
                EXPECT_EQ(m.Count(), 0) << "the blank cell, glyph " << g;
                continue;
            }
            EXPECT_GT(m.Count(), 0) << "glyph " << g << " " << Name(c);
            const auto [at, fresh] = seen.emplace(CellPixels(p, g, f.info.Cell), c);
            EXPECT_TRUE(fresh) << "glyph " << g << " " << Name(c) << " looks just like " << Name(at->second);
        }
    }
}

TEST(SheetTie, SmallGlyphCellsShowTheirOwnPattern) {
    for (const FontPicture& f : FontPictures()) {
        if (f.info.Large || f.info.Marks) continue;  // the marks are pictures, not letters
        SCOPED_TRACE(f.sheet->Path);
        const Picture& p = Cached(f.sheet->Path);
        for (int g = 1; g <= int(f.cells.size()); ++g) {
            const char32_t c = f.cells[std::size_t(g - 1)];
            // The alphabet's glyphs stand in columns 1..5; the narrow digits in 0..2.
            std::array<std::string_view, assets::kPixelGlyphHeight> rows{};
            int left = assets::kPixelGlyphLeft, width = assets::kPixelGlyphWidth;
            if (f.info.DigitsOnly) {
                const assets::NarrowGlyph* narrow = assets::FindNarrowDigit(c);
                if (narrow == nullptr) continue;  // left empty, checked above
                rows = narrow->rows;
                left = 0;
                width = assets::kNarrowDigitWidth;
            } else {
                const assets::PixelGlyph* pattern = assets::FindPixelGlyph(c);
                ASSERT_NE(pattern, nullptr) << Name(c);
                rows = pattern->rows;
            }
            const Mask m = CellInk(p, g, f.info.Cell);
            int wrong = 0;
            for (int y = 0; y < f.info.Cell; ++y)
                for (int x = 0; x < f.info.Cell; ++x) {
                    const int px = x - left;
                    const bool expected = px >= 0 && px < width && y < assets::kPixelGlyphHeight &&
                                          rows[std::size_t(y)][std::size_t(px)] == '#';
                    wrong += m.At(x, y) != expected;
                }
            EXPECT_EQ(wrong, 0) << "glyph " << g << " should be " << Name(c);
        }
    }
}

// DejaVu as FreeType draws it: where a glyph covers a pixel, at `across` ×
// `high` pixels to the em (the large fonts draw the face extended).
struct Scale {
    double across = 0, high = 0;
    bool operator<(const Scale& o) const { return high != o.high ? high < o.high : across < o.across; }
};

class Reference {
public:
    Reference() {
        ok_ = FT_Init_FreeType(&lib_) == 0 && FT_New_Face(lib_, ORBITEX_DEJAVU_BOLD, 0, &face_) == 0;
    }
    ~Reference() {
        if (face_) FT_Done_Face(face_);
        if (lib_) FT_Done_FreeType(lib_);
    }
    Reference(const Reference&) = delete;
    Reference& operator=(const Reference&) = delete;
    bool Ok() const { return ok_; }

    const Mask& Covered(char32_t c, Scale at) {
        auto [slot, fresh] = cache_.try_emplace({c, at});
        if (!fresh) return slot->second;
        FT_Set_Char_Size(face_, FT_F26Dot6(at.across * 64), FT_F26Dot6(at.high * 64), 72, 72);
        if (FT_Load_Char(face_, FT_ULong(c), FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT)) return slot->second;
        const FT_Bitmap& bm = face_->glyph->bitmap;
        const int w = int(bm.width), h = int(bm.rows);
        Mask& m = slot->second;
        m = Mask{w, h, std::vector<char>(std::size_t(w * h), 0)};
        // The faintest edge pixels round to the outline colour in the picture.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) m.ink[std::size_t(y * w + x)] = bm.buffer[y * bm.pitch + x] > 2;
        return m;
    }

private:
    FT_Library lib_{};
    FT_Face face_{};
    bool ok_ = false;
    std::map<std::pair<char32_t, Scale>, Mask> cache_;
};

struct Box {
    int left, top, right, bottom;
};

Box InkBox(const Mask& m) {
    Box b{m.width, m.height, 0, 0};
    for (int y = 0; y < m.height; ++y)
        for (int x = 0; x < m.width; ++x)
            if (m.At(x, y)) b = {std::min(b.left, x), std::min(b.top, y), std::max(b.right, x + 1), std::max(b.bottom, y + 1)};
    return b;
}

// How well `ref` covers `cell` (shared ink over all ink), at the best of a few
// placements near the ones that line up their corners or their middles.
double Overlap(const Mask& cell, const Mask& ref) {
    const Box a = InkBox(cell), b = InkBox(ref);
    if (a.right <= a.left || b.right <= b.left) return 0;
    const int cellInk = cell.Count(), refInk = ref.Count();
    const int anchorsX[3] = {a.left - b.left, a.right - b.right, ((a.left + a.right) - (b.left + b.right)) / 2};
    const int anchorsY[3] = {a.top - b.top, a.bottom - b.bottom, ((a.top + a.bottom) - (b.top + b.bottom)) / 2};
    double best = 0;
    for (int ax : anchorsX)
        for (int ay : anchorsY)
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    int shared = 0;
                    for (int y = 0; y < ref.height; ++y)
                        for (int x = 0; x < ref.width; ++x)
                            shared += ref.At(x, y) && cell.At(x + ax + dx, y + ay + dy);
                    best = std::max(best, double(shared) / double(cellInk + refInk - shared));
                }
    return best;
}

// The scales at which c's ink is as tall and as wide as `box`, give or take a
// pixel, on the generator's grid of half pixels: up to two and a half cells to
// the em, and up to two and a half times as wide as high.
std::vector<Scale> ScalesMatching(Reference& ref, char32_t c, const Box& box, int cell) {
    const int height = box.bottom - box.top, width = box.right - box.left;
    std::vector<Scale> scales;
    for (double high = 4; high <= 2.5 * cell; high += 0.5) {
        const Box plain = InkBox(ref.Covered(c, {high, high}));
        if (std::abs((plain.bottom - plain.top) - height) > 1) continue;
        for (double across = high * 0.5; across <= high * 2.5; across += 0.5) {
            const Mask& m = ref.Covered(c, {across, high});
            const Box b = InkBox(m);
            if (b.right - b.left > width + 1) break;
            if (b.right - b.left >= width - 1 && std::abs((b.bottom - b.top) - height) <= 1) scales.push_back({across, high});
        }
    }
    return scales;
}

TEST(SheetTie, LargeGlyphCellsLookMostLikeTheirOwnCharacter) {
    Reference ref;
    ASSERT_TRUE(ref.Ok()) << "cannot open " << ORBITEX_DEJAVU_BOLD;
    for (const FontPicture& f : FontPictures()) {
        if (!f.info.Large) continue;
        SCOPED_TRACE(f.sheet->Path);
        const Picture& p = Cached(f.sheet->Path);
        const int cell = f.info.Cell;
        // Each letter stands in an outline of one colour; inside it is the
        // letter's own shape, graded by coverage. The outline colour is the
        // one most pixels have.
        std::map<std::uint32_t, int> colours;
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x)
                if (p.At(x, y) != kMagenta) ++colours[p.RawAt(x, y)];
        ASSERT_FALSE(colours.empty());
        const std::uint32_t outline = std::max_element(colours.begin(), colours.end(), [](const auto& a, const auto& b) {
                                          return a.second < b.second;
                                      })->first;
        std::vector<char32_t> used;
        for (char32_t c : f.cells)
            if (c) used.push_back(c);
        // A cell's own character may have been drawn narrower or shorter to
        // fit, so it is tried at every scale that gives its ink box; the others
        // at the scale most cells use.
        std::vector<Scale> ownScale(f.cells.size());
        std::vector<double> ownScore(f.cells.size(), 0);
        std::map<Scale, int> scaleVotes;
        for (int g = 1; g <= int(f.cells.size()); ++g) {
            const char32_t c = f.cells[std::size_t(g - 1)];
            if (!c) continue;
            const Mask m = CellInk(p, g, cell, outline);
            for (const Scale& at : ScalesMatching(ref, c, InkBox(m), cell)) {
                const double s = Overlap(m, ref.Covered(c, at));
                if (s > ownScore[std::size_t(g - 1)]) {
                    ownScore[std::size_t(g - 1)] = s;
                    ownScale[std::size_t(g - 1)] = at;
                }
            }
            EXPECT_GT(ownScore[std::size_t(g - 1)], 0) << "glyph " << g << " " << Name(c) << ": no scale of "
                                                       << Name(c) << " has ink of its size";
            ++scaleVotes[ownScale[std::size_t(g - 1)]];
        }
        const Scale common = std::max_element(scaleVotes.begin(), scaleVotes.end(), [](const auto& a, const auto& b) {
                                 return a.second < b.second;
                             })->first;
        for (int g = 1; g <= int(f.cells.size()); ++g) {
            const char32_t c = f.cells[std::size_t(g - 1)];
            if (!c) continue;
            const Mask m = CellInk(p, g, cell, outline);
            const double own = ownScore[std::size_t(g - 1)];
            // Characters the face itself draws alike at that scale (I and i,
            // whose dot runs into the stem at 15 pixels) cannot be told apart.
            const Mask& same = ref.Covered(c, common);
            std::vector<std::pair<double, char32_t>> others;
            for (char32_t other : used) {
                const Mask& looks = ref.Covered(other, common);
                if (other == c || (looks.width == same.width && looks.ink == same.ink)) continue;
                others.push_back({Overlap(m, looks), other});
            }
            // The nearest few also get the freedom the cell's own character
            // had, every scale that gives the cell's ink box: a cell drawn
            // shorter (the umlauts) must still beat its neighbours at its size.
            // A scale at which the other draws just what the own character
            // drew (a bar, a dot) tells nothing.
            const Mask& ownShape = ref.Covered(c, ownScale[std::size_t(g - 1)]);
            std::sort(others.rbegin(), others.rend());
            others.resize(std::min<std::size_t>(others.size(), 3));
            for (auto& [score, other] : others)
                for (const Scale& at : ScalesMatching(ref, other, InkBox(m), cell)) {
                    const Mask& looks = ref.Covered(other, at);
                    if (looks.width == ownShape.width && looks.ink == ownShape.ink) continue;
                    score = std::max(score, Overlap(m, looks));
                }
            const auto [closest, closestChar] = *std::max_element(others.begin(), others.end());
            EXPECT_LT(closest, own) << "glyph " << g << " should be " << Name(c) << " (overlap " << own << " at "
                                    << ownScale[std::size_t(g - 1)].across << " × " << ownScale[std::size_t(g - 1)].high
                                    << " pixels) but looks more like " << Name(closestChar) << " (" << closest << ")";
        }
    }
}

} // namespace
