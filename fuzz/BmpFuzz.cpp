// SPDX-License-Identifier: GPL-3.0-or-later
// The picture loader on any bytes: DecodeBmp, then the check against every
// sheet, then, for a picture a sheet takes, the game's own preparation and
// its cuts, the run copy against the copy pixel by pixel.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/Bmp.h"
#include "sheets/GlyphCells.h"
#include "sheets/PictureCheck.h"
#include "sheets/PictureSheets.h"

namespace {

using orbitex::Rect;
using orbitex::Surface;
namespace sheets = orbitex::sheets;

void Require(bool ok) {
    if (!ok) std::abort();
}

// Every rectangle the picture is cut into: a font's glyph cells, or the
// picture whole for a scene picture (every SourceBox lies inside it when the
// size is right).
std::vector<Rect> Cuts(const sheets::PictureSheet& p) {
    std::vector<Rect> cuts;
    const sheets::FontInfo info = sheets::FontOf(p.Font);
    if (p.Font == 0 || info.Cell == 0) {
        cuts.push_back({0, 0, p.Width, p.Height});
        return cuts;
    }
    const std::array<int16_t, 256>& map = sheets::MapOf(info);
    for (const int16_t glyph : map) {
        if (glyph <= 0) continue;
        const int32_t left = (glyph - 1) % sheets::kGlyphColumns * info.Cell;
        const int32_t top = (glyph - 1) / sheets::kGlyphColumns * info.Cell;
        cuts.push_back({left, top, left + info.Cell, top + info.Cell});
    }
    return cuts;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    Surface decoded;
    std::string error;
    if (!orbitex::DecodeBmp(bytes, decoded, error)) {
        Require(!error.empty());
        return 0;
    }
    Require(decoded.Width > 0 && decoded.Height > 0);
    Require(decoded.Pixels.size() == size_t(decoded.Width) * size_t(decoded.Height));
    for (const sheets::PictureSheet& p : sheets::kPictures) {
        const std::string fault = sheets::PictureFault(p, decoded.Width, decoded.Height);
        Require(fault.empty() == (decoded.Width == p.Width && decoded.Height == p.Height));
        if (!fault.empty()) continue;
        Surface picture = decoded;
        picture.ColourKey = sheets::KeyOf(p);
        picture.Prepare();
        Require(picture.Prepared());
        for (const Rect& r : Cuts(p)) {
            Surface byRuns, byPixels;
            byRuns.Resize(r.Right - r.Left, r.Bottom - r.Top);
            byPixels.Resize(r.Right - r.Left, r.Bottom - r.Top);
            // A picture the check took holds every cut whole.
            Require(orbitex::CopyFits(byRuns, 0, 0, picture, r));
            byRuns.Fill(0x1234);
            byPixels.Fill(0x1234);
            orbitex::CopyKeyed(byRuns, 0, 0, picture, r);
            orbitex::CopyKeyedEachPixel(byPixels, 0, 0, picture, r);
            Require(byRuns.Pixels == byPixels.Pixels);
        }
    }
    return 0;
}
