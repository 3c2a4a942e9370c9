// SPDX-License-Identifier: GPL-3.0-or-later
// The 15- and 30-pixel fonts, rendered from DejaVu Sans Bold with FreeType.
// Every glyph gets a dark outline of its own and its anti-aliased edge is
// blended into that outline, so nothing fringes against the magenta key.
#include "Assets.h"
#include "sheets/GlyphCells.h"
#include "sheets/PictureSheets.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace assets {

namespace sheets = orbitex::sheets;

namespace {

struct Rendered {
    int width = 0, height = 0, left = 0, top = 0; // top: rows above the baseline
    std::vector<float> coverage;
    float At(int x, int y) const {
        return x >= 0 && y >= 0 && x < width && y < height ? coverage[std::size_t(y) * width + x] : 0.0f;
    }
};

class Face {
public:
    explicit Face(const std::string& file) {
        if (FT_Init_FreeType(&lib_)) throw std::runtime_error("FreeType cannot start");
        if (FT_New_Face(lib_, file.c_str(), 0, &face_)) {
            FT_Done_FreeType(lib_);
            throw std::runtime_error("cannot open font " + file);
        }
    }
    ~Face() {
        FT_Done_Face(face_);
        FT_Done_FreeType(lib_);
    }
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;

    // At `across` × `high` pixels to the em: wider than high draws the face
    // extended. Light hinting snaps only the vertical edges, so the stretch
    // does not fight the hints.
    Rendered Render(char32_t ch, float across, float high) {
        FT_Set_Char_Size(face_, FT_F26Dot6(across * 64), FT_F26Dot6(high * 64), 72, 72);
        if (FT_Load_Char(face_, FT_ULong(ch), FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT))
            throw std::runtime_error("font has no glyph for a character we need");
        const FT_Bitmap& bm = face_->glyph->bitmap;
        Rendered r{int(bm.width), int(bm.rows), face_->glyph->bitmap_left, face_->glyph->bitmap_top, {}};
        r.coverage.resize(std::size_t(r.width) * r.height);
        for (int y = 0; y < r.height; ++y)
            for (int x = 0; x < r.width; ++x)
                r.coverage[std::size_t(y) * r.width + x] = float(bm.buffer[y * bm.pitch + x]) / 255.0f;
        return r;
    }

private:
    FT_Library lib_{};
    FT_Face face_{};
};

// Sizes go in half pixels, a grid the font tests search too.
constexpr float kStep = 0.5f;

struct Look {
    Colour top, middle, bottom, outline;
};

Look LookOf(LargeLook look) {
    switch (look) {
    case LargeLook::Green: return {Rgb(0xC8FFC0), Rgb(0x4CE464), Rgb(0x1C9834), Rgb(0x04240A)};
    case LargeLook::Ice: return {Rgb(0xFFFFFF), Rgb(0x9CDCFF), Rgb(0x3A86D6), Rgb(0x061634)};
    case LargeLook::Gold: return {Rgb(0xFFF8C8), Rgb(0xFFCC3C), Rgb(0xB8700E), Rgb(0x281202)};
    }
    return {};
}

// The letter an umlaut is built on, or 0.
char32_t UmlautBase(char32_t ch) { return ch == U'Ä' ? U'A' : ch == U'Ö' ? U'O' : ch == U'Ü' ? U'U' : 0; }

// Where glyphs stand in a cell: the outline's width, the highest row ink may
// take, and the baseline (the first row under the capitals). The rows between
// the baseline and the outline take the tail of a Q or a comma.
struct CellLayout {
    int outline, top, baseline;
};
CellLayout LayoutOf(int cell) {
    const int outline = cell >= 30 ? 2 : 1;
    const int tail = cell >= 30 ? 2 : 1;
    return {outline, outline, cell - outline - tail};
}

// The size that makes the capitals and digits as tall as the cell allows and
// the ordinary capitals as wide: with a fixed advance, letters that fill their
// cells read as words, where the face's own proportions would leave a gap as
// wide as a letter between them.
struct FaceSize {
    float across, high;
};
FaceSize FillingSize(Face& face, int cell, const CellLayout& at) {
    constexpr char32_t kTallest[] = U"ABCDEFGHIKLMNOPRSTUVWXYZ0123456789";
    float high = float(cell) * 2;
    for (; high > 4; high -= kStep) {
        bool all = true;
        for (const char32_t* c = kTallest; *c && all; ++c) {
            const Rendered r = face.Render(*c, high, high);
            all = at.baseline - r.top >= at.top && at.baseline - r.top + r.height <= cell - at.outline;
        }
        if (all) break;
    }
    // H, N and U set the width: they fill the cell but for the outline and a
    // pixel or two of air, so neighbouring outlines do not run together.
    // Wider letters (M, W) are narrowed on their own below.
    const int room = cell - 2 * at.outline - (cell >= 30 ? 2 : 1);
    float across = high;
    for (float a = high; a < high * 2; a += kStep) {
        bool fits = true;
        for (char32_t c : {U'H', U'N', U'U'}) fits = fits && face.Render(c, a, high).width <= room;
        if (!fits) break;
        across = a;
    }
    return {across, high};
}

bool IsLowercase(char32_t ch) { return ch >= U'a' && ch <= U'z'; }

// The lowercase letters (the game writes capitals in the large fonts, but
// their cells are filled all the same): ascenders to the top row and
// descenders inside the cell, so they stand on a baseline of their own and
// come out smaller than the capitals, extended alike. An l stays shorter than
// an I.
struct LowercaseSize {
    FaceSize size;
    int baseline;
};
LowercaseSize LowercaseFit(Face& face, int cell, const CellLayout& at, const FaceSize& capitals) {
    const float stretch = capitals.across / capitals.high;
    for (float high = capitals.high; high > 4; high -= kStep) {
        int above = 0, below = 0;
        for (char32_t ch : sheets::kLargeCells) {
            if (!IsLowercase(ch)) continue;
            const Rendered r = face.Render(ch, high * stretch, high);
            above = std::max(above, r.top);
            below = std::max(below, r.height - r.top);
        }
        if (above + below <= cell - at.outline - at.top) return {{high * stretch, high}, at.top + above};
    }
    throw std::runtime_error("no size fits the lowercase letters in the cell");
}

// A capital umlaut in a cell no taller than a capital: the letter is drawn a
// little shorter, and the face's own dots sit above it from the cell's top row
// down, one outline's width clear of it. The face's own gap between letter and
// dots is wider and would cost the letter more height.
Rendered Umlaut(Face& face, char32_t ch, float across, float high, const CellLayout& at) {
    const char32_t base = UmlautBase(ch);
    for (; high > 4; high -= kStep) {
        const Rendered letter = face.Render(base, across, high);
        const Rendered whole = face.Render(ch, across, high);
        // The dots: the whole glyph's rows above the letter, less blank rows.
        const int above = whole.top - letter.top;
        int first = -1, last = -1;
        for (int y = 0; y < above; ++y)
            for (int x = 0; x < whole.width; ++x)
                if (whole.At(x, y) > 0.04f) {
                    if (first < 0) first = y;
                    last = y;
                }
        if (first < 0) throw std::runtime_error("an umlaut without dots");
        const int dots = last - first + 1;
        const int letterTop = at.baseline - letter.top; // row of the letter's top in the cell
        if (letterTop - at.outline - dots < 0) continue;
        // One bitmap from the letter's left edge and the dots' top row.
        const int left = std::min(letter.left, whole.left);
        const int right = std::max(letter.left + letter.width, whole.left + whole.width);
        Rendered r{right - left, dots + at.outline + letter.height, left, letter.top + at.outline + dots, {}};
        r.coverage.assign(std::size_t(r.width) * r.height, 0.0f);
        for (int y = 0; y < dots; ++y)
            for (int x = 0; x < whole.width; ++x)
                r.coverage[std::size_t(y) * r.width + (whole.left - left + x)] = whole.At(x, first + y);
        for (int y = 0; y < letter.height; ++y)
            for (int x = 0; x < letter.width; ++x)
                r.coverage[std::size_t(dots + at.outline + y) * r.width + (letter.left - left + x)] = letter.At(x, y);
        return r;
    }
    throw std::runtime_error("no room for an umlaut in the cell");
}

} // namespace

Canvas LargeFont(LargeLook lookName, int cell, const std::string& fontFile) {
    Face face(fontFile);
    const Look look = LookOf(lookName);
    const CellLayout at = LayoutOf(cell);
    const FaceSize capitals = FillingSize(face, cell, at);
    const LowercaseSize lowercase = LowercaseFit(face, cell, at, capitals);
    const int capTop = at.baseline - face.Render(U'H', capitals.across, capitals.high).top;

    constexpr int columns = sheets::kGlyphColumns;
    Canvas c(cell * columns, cell * sheets::kLargeRows);
    for (int g = 0; g < sheets::kLargeGlyphs; ++g) {
        const char32_t ch = sheets::kLargeCells[std::size_t(g)];
        if (!ch) continue;
        // Too wide: narrowed. Too deep (descenders): moved up as far as the
        // top allows. Still too tall (brackets, J, Q): drawn shorter on the
        // same baseline.
        const bool small = IsLowercase(ch);
        const FaceSize size = small ? lowercase.size : capitals;
        const int baseline = small ? lowercase.baseline : at.baseline;
        float across = size.across, high = size.high;
        Rendered r = face.Render(UmlautBase(ch) ? UmlautBase(ch) : ch, across, high);
        while (r.width > cell - 2 * at.outline && across > 4)
            r = face.Render(UmlautBase(ch) ? UmlautBase(ch) : ch, across -= kStep, high);
        int gy = 0;
        if (UmlautBase(ch)) {
            // The dots reach into the outline's rows at the top: an edge of
            // the cell with no outline costs less than a shorter letter.
            r = Umlaut(face, ch, across, high, at);
            gy = at.baseline - r.top;
        } else {
            // A capital's descender (J, Q) may reach into the outline's rows
            // at the bottom, as the umlauts' dots do at the top.
            const int bottom = small ? cell - at.outline : cell;
            for (;;) {
                gy = baseline - r.top;
                const int over = gy + r.height - bottom;
                if (over > 0) gy -= std::min(over, std::max(0, gy - at.top));
                if ((gy >= at.top && gy + r.height <= bottom) || high <= 4) break;
                r = face.Render(ch, across, high -= kStep);
            }
        }
        const int ox = (g % columns) * cell, oy = (g / columns) * cell;
        const int gx = (cell - r.width) / 2;
        std::vector<float> cov(std::size_t(cell) * cell, 0.0f);
        for (int y = 0; y < r.height; ++y)
            for (int x = 0; x < r.width; ++x) {
                const int cx = gx + x, cy = gy + y;
                if (cx >= 0 && cy >= 0 && cx < cell && cy < cell)
                    cov[std::size_t(cy) * cell + cx] = r.coverage[std::size_t(y) * r.width + x];
            }
        const int outline = at.outline;
        const float capHeight = float(at.baseline - capTop);
        for (int y = 0; y < cell; ++y)
            for (int x = 0; x < cell; ++x) {
                const float a = cov[std::size_t(y) * cell + x];
                bool near = false;
                for (int dy = -outline; dy <= outline && !near; ++dy)
                    for (int dx = -outline; dx <= outline && !near; ++dx) {
                        if (dx * dx + dy * dy > outline * outline + 1) continue;
                        const int nx = x + dx, ny = y + dy;
                        if (nx >= 0 && ny >= 0 && nx < cell && ny < cell && cov[std::size_t(ny) * cell + nx] > 0.04f)
                            near = true;
                    }
                if (!near) continue;
                // Fill graded from top to bottom of the capitals.
                const float t = std::clamp((float(y) + 0.5f - float(capTop)) / capHeight, 0.0f, 1.0f);
                const Colour fill = t < 0.5f ? Mix(look.top, look.middle, t * 2) : Mix(look.middle, look.bottom, t * 2 - 1);
                c.Set(ox + x, oy + y, Mix(look.outline, fill, a));
            }
    }
    return c;
}

} // namespace assets
