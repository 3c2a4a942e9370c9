// SPDX-License-Identifier: GPL-3.0-or-later
// The pure pieces of the SDL front end and the screenshot writer.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Bmp.h"
#include "platform/Png.h"
#include "platform/GameArguments.h"
#include "shell/CommandLine.h"
#include "platform/SdlFrontEnd.h"
#include "platform/SdlScreen.h"
#include "platform/SdlSound.h"

namespace orbitex {
namespace {

// Checks the parts of the front end that can be tested by plain calls: sound levels, clamping to
// the screen, command-line options and the PNG writer. Effective turns a channel volume of 0 to
// 128 and a panning byte of 0 to 255 into one gain, which the level tests compare with decibels.
// The PNG tests encode a surface and read the bytes back with ReadStoredPng, which uses Big32 and
// a checksum routine of its own, so that a mistake in the encoder is not repeated in the check.
double Effective(int channel, int byte) { return channel / 128.0 * byte / 255.0; }

TEST(WaveLevels, GainAndPanFollowHundredthsOfADecibel) {
    struct Case {
        int32_t volume, pan;
        double left, right;  // expected gains
    };
    const Case cases[] = {
        {0, 0, 1.0, 1.0},
        {-2000, 0, 0.1, 0.1},
        {-4000, 0, 0.01, 0.01},
        {-6000, 0, 0.001, 0.001},  // the quietest the panel reaches (maser3 at volume 10000)
        {-3500, 0, std::pow(10.0, -1.75), std::pow(10.0, -1.75)},
        {0, -2000, 1.0, 0.1},      // towards the left: only the right side is attenuated
        {0, 2000, 0.1, 1.0},
        {-2000, 1000, 0.1 * std::pow(10.0, -0.5), 0.1},
        {0, -10000, 1.0, 1e-5},
        {500, 0, 1.0, 1.0},        // above 0 dB plays at the loudest
        {-20000, 0, 1e-5, 1e-5},   // below the range counts as silent
    };
    for (const Case& c : cases) {
        const MixLevels m = WaveLevels(c.volume, c.pan);
        SCOPED_TRACE("volume " + std::to_string(c.volume) + " pan " + std::to_string(c.pan));
        // The volume must stay at 1 or more even for the case at -20000; near silence has to come
        // from the panning bytes.
        ASSERT_GE(m.volume, 1);
        ASSERT_LE(m.volume, 128);
        ASSERT_GE(m.left, 0);
        ASSERT_LE(m.left, 255);
        ASSERT_GE(m.right, 0);
        ASSERT_LE(m.right, 255);
        // Within 2 % (0.2 dB), or below what 16-bit samples can carry.
        const double floor = 1.0 / (128.0 * 255.0);
        // The smallest step the two numbers can express is 1 / 32640, about 0.00003. For a gain of
        // 0.1 the 2 % decides, a tolerance of 0.002; for 0.00001 the step is larger and decides,
        // so a result of zero passes too.
        EXPECT_NEAR(Effective(m.volume, m.left), c.left, std::max(c.left * 0.02, floor));
        EXPECT_NEAR(Effective(m.volume, m.right), c.right, std::max(c.right * 0.02, floor));
    }
}

TEST(WaveLevels, QuietVolumesStayAccurateInEveryStep) {
    // Every volume step of the panel (10 hundredths) down to -6000 lands
    // within 0.2 dB: the split keeps the panning bytes near full range.
    for (int32_t v = 0; v >= -6000; v -= 10) {
        const MixLevels m = WaveLevels(v, 0);
        // A gain of zero would give minus infinity here, so neither number may round to zero. At
        // -6000 a channel volume left at 128 would need a panning byte of 0.255, which is why the
        // volume has to come down as well.
        const double db = 20.0 * std::log10(Effective(m.volume, m.left));
        EXPECT_NEAR(db, v / 100.0, 0.2) << "volume " << v;
    }
}

TEST(ClampToScreen, LetterboxBorderCountsAsTheEdge) {
    // Position, size, expected result. The last valid position is the size less one, so 800 on a
    // screen of 800 becomes 799, and anything negative becomes 0.
    const int32_t cases[][3] = {{-40, 800, 0}, {0, 800, 0}, {799, 800, 799}, {800, 800, 799}, {1200, 800, 799}, {300, 600, 300}};
    for (const auto& c : cases) EXPECT_EQ(ClampToScreen(c[0], c[1]), c[2]) << c[0];
}

TEST(GameOptions, KnownFlags) {
    // The same options object goes through all the calls, and each check looks only at what its
    // own call should have set.
    GameOptions o;
    std::string error;
    ASSERT_TRUE(ParseGameOptions({}, o, error));
    EXPECT_FALSE(o.Windowed);
    EXPECT_FALSE(o.ClockFrozen);
    ASSERT_TRUE(ParseGameOptions({"--windowed", "--clock", "86399999"}, o, error));
    EXPECT_TRUE(o.Windowed);
    EXPECT_TRUE(o.ClockFrozen);
    // The last millisecond of the day: 24 * 60 * 60 * 1000 - 1.
    EXPECT_EQ(o.ClockMs, 86399999);
    ASSERT_TRUE(ParseGameOptions({"--clock", "0"}, o, error));
    // Midnight is a valid time, so a frozen clock is told by its own flag and not by a value other
    // than 0.
    EXPECT_TRUE(o.ClockFrozen);
    EXPECT_EQ(o.ClockMs, 0);
    ASSERT_TRUE(ParseGameOptions({"--help"}, o, error));
    EXPECT_TRUE(o.Help);
    ASSERT_TRUE(ParseGameOptions({"-h"}, o, error));
    EXPECT_TRUE(o.Help);
    ASSERT_TRUE(ParseGameOptions({"--version"}, o, error));
    EXPECT_TRUE(o.Version);
}

TEST(GameOptions, AnythingElseIsRefused) {
    // The clock takes plain digits up to 86399999: 86400000 is one too many, and a sign, a
    // trailing letter or an empty value is refused rather than read in part.
    const std::vector<std::vector<std::string_view>> bad = {
        {"--clock"}, {"--clock", "86400000"}, {"--clock", "-1"}, {"--clock", "12a"}, {"--clock", ""},
        {"--clock", "+5"}, {"--clock", "123456789"}, {"--fullscreen"}, {"-w"}, {""}, {"game.dat"},
    };
    for (const auto& args : bad) {
        GameOptions o;
        std::string error;
        EXPECT_FALSE(ParseGameOptions(args, o, error)) << args.size() << " " << (args.size() > 1 ? args[1] : args[0]);
        EXPECT_FALSE(error.empty());
    }
}

TEST(GameOptions, TheUsageNamesEveryFlagTheParserTakes) {
    // tests/window/cli_test.sh checks that this list holds every flag the parser compares against.
    const std::vector<std::vector<std::string_view>> flags = {
        {"--windowed"}, {"--renderer", "software"}, {"--clock", "1000"}, {"--record", "r.txt"},
        {"--lang", "en"}, {"--help"}, {"-h"}, {"--version"},
    };
    const std::string usage = GameUsage();
    for (const auto& args : flags) {
        GameOptions o;
        std::string error;
        EXPECT_TRUE(ParseGameOptions(args, o, error)) << args[0] << ": " << error;
        // As a word of its own: "-h" inside "--help" does not count.
        const std::string flag(args[0]);
        bool named = false;
        // Each occurrence is tried until one stands alone, since the first may lie inside a longer
        // flag. For -h the match inside --help fails, with a dash before it and an e after it. The
        // start and the end of the text count as blanks.
        for (size_t at = usage.find(flag); at != std::string::npos && !named; at = usage.find(flag, at + 1)) {
            const char before = at == 0 ? ' ' : usage[at - 1];
            const char after = at + flag.size() < usage.size() ? usage[at + flag.size()] : ' ';
            named = before != '-' && (after == ' ' || after == ',' || after == ']' || after == '\n');
        }
        EXPECT_TRUE(named) << flag << " is not in the usage:\n" << usage;
    }
}

// --- PNG: checked by reading it back with an independent reader of stored blocks.

uint32_t Big32(const std::vector<uint8_t>& b, size_t at) {
    // Most significant byte first, as PNG stores its numbers: 00 00 01 2C is 300. The casts come
    // before the shifts because a byte of 0x80 or more moved up by 24 would not fit a signed int.
    // Four bytes must be there from at onwards.
    return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
}

// PNG's CRC-32 worked out bit by bit, without a table: it starts with all bits set and is inverted
// at the end.
uint32_t SlowCrc(const uint8_t* p, size_t n) {
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) {
        crc ^= p[i];
        // Subtracting the low bit from zero gives a mask of all ones or all zeros, so the
        // polynomial is applied only when the bit shifted out was 1.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

struct ReadBack {
    uint32_t width = 0, height = 0;
    // Each row is one filter byte followed by three bytes for each pixel.
    std::vector<uint8_t> raw;  // inflated scanlines
};

// Goes through the chunks first, checking each checksum and collecting the image data, then
// unpacks the zlib stream inside. It reads stored blocks only; an encoder that began to compress
// would fail here and need a real inflater.
ReadBack ReadStoredPng(const std::vector<uint8_t>& png) {
    ReadBack r;
    const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    EXPECT_TRUE(std::equal(signature, signature + 8, png.begin()));
    std::vector<uint8_t> z;
    size_t at = 8;
    std::string last;
    // A chunk takes 12 bytes besides its data: length, type and checksum, four each.
    while (at + 12 <= png.size()) {
        const uint32_t length = Big32(png, at);
        const std::string type(png.begin() + std::ptrdiff_t(at + 4), png.begin() + std::ptrdiff_t(at + 8));
        // The checksum covers the type and the data but not the length, so it starts at the type
        // and runs four bytes longer than the data.
        EXPECT_EQ(Big32(png, at + 8 + length), SlowCrc(png.data() + at + 4, length + 4)) << type;
        if (type == "IHDR") {
            r.width = Big32(png, at + 8);
            r.height = Big32(png, at + 12);
            EXPECT_EQ(png[at + 16], 8);  // bit depth
            EXPECT_EQ(png[at + 17], 2);  // RGB
        }
        // The image data may be spread over several IDAT chunks that form one stream, so they are
        // joined before any of it is decoded.
        if (type == "IDAT") z.insert(z.end(), png.begin() + std::ptrdiff_t(at + 8), png.begin() + std::ptrdiff_t(at + 8 + length));
        last = type;
        at += 12 + length;
    }
    EXPECT_EQ(last, "IEND");
    EXPECT_EQ(at, png.size());
    EXPECT_EQ((z[0] * 256 + z[1]) % 31, 0);  // zlib header check bits
    size_t p = 2;
    for (bool final = false; !final;) {
        final = z[p] & 1;
        // Bits 1 and 2 hold the block type, 0 for stored. The padding bits above them have to be
        // zero here as well.
        EXPECT_EQ(z[p] >> 1, 0) << "a stored block";
        // Least significant byte first, unlike the numbers of PNG itself. The inverted copy that
        // follows must agree with it.
        const size_t n = z[p + 1] | z[p + 2] << 8;
        EXPECT_EQ(n ^ 0xFFFF, size_t(z[p + 3] | z[p + 4] << 8));
        r.raw.insert(r.raw.end(), z.begin() + std::ptrdiff_t(p + 5), z.begin() + std::ptrdiff_t(p + 5 + n));
        p += 5 + n;
    }
    uint32_t a = 1, b = 0;
    // The order matters: b adds the value of a that already includes this byte.
    for (uint8_t byte : r.raw) a = (a + byte) % 65521, b = (b + a) % 65521;
    EXPECT_EQ(Big32(z, p), b << 16 | a) << "Adler-32";
    // The four checksum bytes end the stream; nothing may be left after them.
    EXPECT_EQ(p + 4, z.size());
    return r;
}

// A surface without pixels must still encode to a file that ends properly.
TEST(Png, KnownChunkChecksum) {
    const Surface empty{};
    const std::vector<uint8_t> png = EncodePng(empty);
    // Every PNG ends in the same IEND chunk.
    const std::vector<uint8_t> iend{0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};
    // Has to hold before the comparison, which steps back 12 bytes from the end.
    ASSERT_GE(png.size(), iend.size());
    EXPECT_TRUE(std::equal(iend.begin(), iend.end(), png.end() - std::ptrdiff_t(iend.size())));
}

TEST(Png, PixelsRoundTripAcrossSeveralStoredBlocks) {
    Surface s;
    // A row is 300 * 3 + 1 = 901 bytes, and a stored block holds at most 65535, so the data must
    // continue in a second one.
    s.Resize(300, 100);  // 90100 bytes of scanlines: two stored blocks
    for (int32_t y = 0; y < s.Height; ++y)
        for (int32_t x = 0; x < s.Width; ++x) s.Pixels[size_t(y) * 300 + size_t(x)] = uint16_t(x * 211 + y * 7919);
    s.Pixels[0] = 0xFFFF;
    s.Pixels[1] = 0x0000;
    // Five, six and five bits keep 16, 16 and 2. Widened again by repeating their top bits they
    // become 0x84, 0x41 and 0x10, the values expected below.
    s.Pixels[2] = Rgb565(0x80, 0x40, 0x10);
    const ReadBack r = ReadStoredPng(EncodePng(s));
    ASSERT_EQ(r.width, 300u);
    ASSERT_EQ(r.height, 100u);
    ASSERT_EQ(r.raw.size(), size_t(100) * (300 * 3 + 1));
    EXPECT_EQ(std::vector<uint8_t>(r.raw.begin() + 1, r.raw.begin() + 10),
              (std::vector<uint8_t>{255, 255, 255, 0, 0, 0, 0x84, 0x41, 0x10}));
    for (int32_t y = 0; y < s.Height; ++y) {
        // Filter type 0 leaves the bytes of a row as they are, so the pixels can be compared
        // without undoing a filter.
        ASSERT_EQ(r.raw[size_t(y) * 901], 0) << "filter type of row " << y;
        for (int32_t x = 0; x < s.Width; ++x) {
            const uint16_t p = s.At(x, y);
            const uint8_t* q = &r.raw[size_t(y) * 901 + 1 + size_t(x) * 3];
            // The top bits of each channel are the surface's own.
            ASSERT_EQ(q[0] >> 3, p >> 11);
            ASSERT_EQ(q[1] >> 2, (p >> 5) & 63);
            ASSERT_EQ(q[2] >> 3, p & 31);
        }
    }
}

}  // namespace
}  // namespace orbitex
