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

    Rendered Render(char32_t ch, int pixels) {
        FT_Set_Pixel_Sizes(face_, 0, FT_UInt(pixels));
        if (FT_Load_Char(face_, FT_ULong(ch), FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL))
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

bool IsCapitalOrDigit(char32_t ch) {
    return (ch >= U'A' && ch <= U'Z') || (ch >= U'0' && ch <= U'9') || ch == U'Ä' || ch == U'Ö' || ch == U'Ü';
}

} // namespace

Canvas LargeFont(LargeLook lookName, int cell, const std::string& fontFile) {
    Face face(fontFile);
    const Look look = LookOf(lookName);
    const int outline = cell >= 30 ? 2 : 1;
    // Room kept under the baseline for descenders; capitals and umlauts share
    // one baseline and the largest size at which all of them fit the cell.
    const int below = cell >= 30 ? 5 : 2;
    const int baseline = cell - 1 - outline - below;
    auto fits = [&](const Rendered& r, int shift) {
        const int top = baseline - r.top + shift, bottom = top + r.height;
        return top - outline >= 0 && bottom + outline <= cell && r.width + 2 * outline <= cell;
    };
    int size = cell;
    for (; size > 4; --size) {
        bool all = true;
        for (char32_t ch : sheets::kLargeCells)
            if (ch && IsCapitalOrDigit(ch) && !fits(face.Render(ch, size), 0)) all = false;
        if (all) break;
    }
    const int capTop = baseline - face.Render(U'H', size).top;

    constexpr int columns = sheets::kGlyphColumns;
    Canvas c(cell * columns, cell * sheets::kLargeRows);
    for (int g = 0; g < sheets::kLargeGlyphs; ++g) {
        const char32_t ch = sheets::kLargeCells[std::size_t(g)];
        if (!ch) continue;
        // Anything else that does not fit is moved up (descenders) or, failing
        // that, drawn a size smaller.
        Rendered r;
        int shift = 0;
        for (int s = size; s > 4; --s) {
            r = face.Render(ch, s);
            bool ok = false;
            for (shift = 0; shift >= -3; --shift)
                if (fits(r, shift)) {
                    ok = true;
                    break;
                }
            if (ok) break;
        }
        const int ox = (g % columns) * cell, oy = (g / columns) * cell;
        const int gx = (cell - r.width) / 2, gy = baseline - r.top + shift;
        std::vector<float> cov(std::size_t(cell) * cell, 0.0f);
        for (int y = 0; y < r.height; ++y)
            for (int x = 0; x < r.width; ++x) {
                const int cx = gx + x, cy = gy + y;
                if (cx >= 0 && cy >= 0 && cx < cell && cy < cell)
                    cov[std::size_t(cy) * cell + cx] = r.coverage[std::size_t(y) * r.width + x];
            }
        const float capHeight = float(baseline - capTop);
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
