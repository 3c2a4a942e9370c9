// SPDX-License-Identifier: GPL-3.0-or-later
// The text shape of the kept files and the settings file: what a file
// written by the game reads back as, what it looks like, and every kind of
// broken or foreign file refused whole with one reason, the defaults taking
// its place.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KeptFixtures.h"
#include "MemoryMachine.h"
#include "keep/KeptText.h"
#include "keep/SettingsFile.h"

namespace orbitex {
namespace {

using test::Bytes;
using test::BytesOf;
using test::Edited;
using test::TextOf;

// A number has one spelling only, so "07", "-0" and "+3" are refused although their values would
// lie in or near the range.
TEST(KeptText, NumbersAreDecimalWithoutLeadingZerosWithinTheirRange) {
    struct Case {
        const char* word;
        int64_t lo, hi;
        bool ok;
        // Compared only where ok is true; the refused rows leave it at 0.
        int64_t value;
    };
    // The last three rows test the size of the type: eighteen nines fit, nineteen are already
    // above the largest int64_t, 9223372036854775807, and a still longer word must not wrap round
    // into the range.
    const Case cases[] = {
        {"0", 0, 9, true, 0},
        {"7", 0, 9, true, 7},
        {"-5", -9, 9, true, -5},
        {"10", 0, 9, false, 0},
        {"-1", 0, 9, false, 0},
        {"07", 0, 99, false, 0},
        {"-0", -9, 9, false, 0},
        {"+3", 0, 9, false, 0},
        {"", 0, 9, false, 0},
        {"-", -9, 9, false, 0},
        {"3x", 0, 99, false, 0},
        {"1e3", 0, 9999, false, 0},
        {"999999999999999999", 0, 999999999999999999, true, 999999999999999999},
        {"9999999999999999999", 0, 999999999999999999, false, 0},
        {"99999999999999999999999", 0, 999999999999999999, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        // A marker outside the range of each case, so a refused word that still wrote its output
        // would show.
        int64_t v = -12345;
        EXPECT_EQ(ParseKeptNumber(c.word, c.lo, c.hi, v), c.ok);
        EXPECT_EQ(v, c.ok ? c.value : -12345);
    }
}

TEST(KeptText, AFileIsItsHeaderItsLinesAndEndWithCommentsAndBlanksLeftOut) {
    const Bytes file = BytesOf("orbitex thing 1\n# a comment\n\nalpha 1  2\n   beta\nend\n");
    std::vector<KeptLine> lines;
    std::string reason;
    ASSERT_TRUE(SplitKeptFile(file, "thing", 100, lines, reason)) << reason;
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].Number, 4);
    // The words are string views, which own no text, so the bytes stay in the named variable
    // `file` for as long as the views are used.
    EXPECT_EQ(lines[0].Words, (std::vector<std::string_view>{"alpha", "1", "2"}));
    EXPECT_EQ(lines[1].Number, 5);
    EXPECT_EQ(lines[1].Words, (std::vector<std::string_view>{"beta"}));
}

TEST(KeptText, EachFaultOfTheShapeHasItsOwnReason) {
    struct Case {
        const char* what;
        std::string text;
        const char* reason;
    };
    // The NUL case gives its length, 27, because a string built from the bare literal would stop
    // at the zero byte. The too large case is well formed but has 16 + 100 + 5 = 121 bytes against
    // a limit of 100, so only its size can refuse it. A carriage return or a byte order mark
    // spoils the header itself, so those files count as foreign and no line is named.
    const Case cases[] = {
        {"empty", "", "empty"},
        {"another kind", "orbitex other 1\nend\n", "not a thing file of this game"},
        {"no header", "alpha 1\nend\n", "not a thing file of this game"},
        {"a newer version", "orbitex thing 2\nend\n", "format version 2, this game reads version 1"},
        {"a version that is no number", "orbitex thing one\nend\n", "not a thing file of this game"},
        {"cut in the header", "orbitex thi", "cut short in its first line"},
        {"only the header", "orbitex thing 1", "cut short in its first line"},
        {"no end", "orbitex thing 1\nalpha 1\n", "cut short: no line \"end\""},
        {"end without a line end", "orbitex thing 1\nend", "cut short: the line \"end\" has no line end"},
        {"text after end", "orbitex thing 1\nend\nalpha\n", "line 3: text after the line \"end\""},
        {"a blank after end", "orbitex thing 1\nend\n\n", "line 3: text after the line \"end\""},
        {"a carriage return", "orbitex thing 1\r\nend\r\n", "not a thing file of this game"},
        {"a tab", "orbitex thing 1\nalpha\t1\nend\n", "line 2: a byte that is not printable ASCII"},
        {"a NUL", std::string("orbitex thing 1\nal\0pha\nend\n", 27), "line 2: a byte that is not printable ASCII"},
        {"a byte above ASCII", "orbitex thing 1\n# gr\xc3\xbc\xc3\x9f\nend\n",
         "line 2: a byte that is not printable ASCII"},
        {"a byte order mark", "\xef\xbb\xbforbitex thing 1\nend\n", "not a thing file of this game"},
        {"too large", "orbitex thing 1\n" + std::string(100, '#') + "\nend\n", "too large: more than 100 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<KeptLine> lines;
        std::string reason;
        EXPECT_FALSE(SplitKeptFile(BytesOf(c.text), "thing", 100, lines, reason));
        EXPECT_EQ(reason, c.reason);
    }
}

// The three switches are the opposite of the defaults, so one that is lost on the way shows. Width
// and height differ and would both be valid the other way round, so only the comparison can catch
// a swap.
KeptSettings Changed() {
    KeptSettings s;
    s.Mode = 7;
    s.Limit = 3;
    s.SoundOn = false;
    s.Volume = 12300;
    s.CoachOn = true;
    s.FullScreen = false;
    s.WindowWidth = 1234;
    s.WindowHeight = 987;
    return s;
}

TEST(KeptSettings, TheFileIsAFewPlainLinesAndEverySettingReadsBack) {
    EXPECT_EQ(TextOf(EncodeSettings(Changed())),
              "orbitex settings 1\n"
              "# Orbitex writes this file whenever a setting changes; its lines are told in kept-files.md.\n"
              "mode 7\nlimit 3\nsound off\nvolume 12300\ncoach on\nscreen window\nwindow 1234 987\nend\n");
    // Sets 2 and 3 sit on the ends of the ranges, mode 8 and limit 4 in one, mode 1 and limit 1 in
    // the other, with volume and window at opposite ends. All must read back, so the bounds belong
    // to the ranges.
    KeptSettings edges[4] = {KeptSettings{}, Changed(), Changed(), Changed()};
    edges[2].Mode = 8;
    edges[2].Limit = 4;
    edges[2].Volume = kKeptVolumeMin;
    edges[2].WindowWidth = kKeptWindowMaxSide;
    edges[2].WindowHeight = kKeptWindowMaxSide;
    edges[3].Mode = 1;
    edges[3].Limit = 1;
    edges[3].Volume = kKeptVolumeMax;
    edges[3].WindowWidth = kKeptWindowMinWidth;
    edges[3].WindowHeight = kKeptWindowMinHeight;
    for (const KeptSettings& s : edges) {
        KeptSettings back;
        // Unlike the modes 7, 8 and 1 of the later sets, so the decoder has to write the field for
        // the comparison to hold.
        back.Mode = 5;
        std::string reason;
        ASSERT_TRUE(DecodeSettings(EncodeSettings(s), back, reason)) << reason;
        EXPECT_EQ(back, s);
    }
}

TEST(KeptSettings, AHandEditedFileMayOrderItsLinesAndSpaceItsWordsFreely) {
    // The lines come in another order than the game writes them, with a comment, a blank line,
    // leading spaces and runs of spaces between words.
    const std::string text =
        "orbitex settings 1\n# mine\nwindow   900 700\nscreen full\ncoach off\n\n  volume 40000\nsound on\n"
        "limit 2\nmode 3\nend\n";
    KeptSettings s;
    std::string reason;
    ASSERT_TRUE(DecodeSettings(BytesOf(text), s, reason)) << reason;
    // The switches are not set here, because sound on, coach off and screen full in the text are
    // the defaults.
    KeptSettings expected;
    expected.Mode = 3;
    expected.Limit = 2;
    expected.Volume = 40000;
    expected.WindowWidth = 900;
    expected.WindowHeight = 700;
    EXPECT_EQ(s, expected);
}

TEST(KeptSettings, EveryCutOfTheFileIsRefused) {
    const Bytes whole = EncodeSettings(Changed());
    // The longest cut lacks only the line end after "end" and is refused too, so a file that was
    // not written to its last byte cannot pass for a whole one.
    for (size_t n = 0; n < whole.size(); ++n) {
        KeptSettings s = Changed();
        // The file says mode 7. Starting from 2 shows up a decoder that stores the mode as soon as
        // it is read and meets the cut only later.
        s.Mode = 2;
        const KeptSettings before = s;
        std::string reason;
        EXPECT_FALSE(DecodeSettings(std::span(whole).first(n), s, reason)) << "cut to " << n << " bytes";
        EXPECT_FALSE(reason.empty());
        EXPECT_EQ(s, before) << "a refused file changes nothing";
    }
}

TEST(KeptSettings, RandomBytesAndForeignFilesAreRefused) {
    // The inputs switch between raw bytes and printable lines, and the fixed seed 29 makes a
    // failure repeatable.
    for (const Bytes& input : test::RandomInputs(400, 300, 29)) {
        KeptSettings s;
        std::string reason;
        EXPECT_FALSE(DecodeSettings(input, s, reason));
        EXPECT_EQ(s, KeptSettings{});
    }
    // The saved game and the statistics share the first word, the version and the "end" line with
    // a settings file, so only the kind in the header tells them apart. The reason is the same for
    // each entry because the header is judged before any setting.
    const std::string foreign[] = {
        "[General]\nmode=1\nlimit=1\n", "{\"mode\": 1, \"limit\": 1}\n", "orbitex saved-game 1\nend\n",
        "orbitex statistics 1\nend\n",  std::string(400, '\0') + "\n",
    };
    for (const std::string& f : foreign) {
        KeptSettings s;
        std::string reason;
        EXPECT_FALSE(DecodeSettings(BytesOf(f), s, reason));
        EXPECT_EQ(reason, "not a settings file of this game");
    }
}

TEST(KeptSettings, AValueOutOfRangeAKeyTwiceMissingOrUnknownRefusesTheFile) {
    // Each case makes one edit to this valid text, so the reason can come only from that edit.
    const std::string good = TextOf(EncodeSettings(Changed()));
    struct Case {
        const char* from;
        const char* to;
        const char* reason;
    };
    // Numbers are tried one step outside their range, such as volume 9900 and 50100 or width 799
    // and 16385, while 12345 lies inside but is no multiple of 100. A second limit is reported on
    // its own line, 5, and a missing key without a line, as no line is at fault. The window
    // patterns include the size because "screen window" holds the word too.
    const Case cases[] = {
        {"mode 7", "mode 0", "line 3: \"mode\" takes a mode 1..8"},
        {"mode 7", "mode 9", "line 3: \"mode\" takes a mode 1..8"},
        {"mode 7", "mode -1", "line 3: \"mode\" takes a mode 1..8"},
        {"mode 7", "mode 07", "line 3: \"mode\" takes a mode 1..8"},
        {"mode 7", "mode seven", "line 3: \"mode\" takes a mode 1..8"},
        {"limit 3", "limit 5", "line 4: \"limit\" takes a limit 1..4"},
        {"sound off", "sound maybe", "line 5: \"sound\" takes on or off"},
        {"sound off", "sound OFF", "line 5: \"sound\" takes on or off"},
        {"volume 12300", "volume 9900", "line 6: \"volume\" takes a volume 10000..50000 in steps of 100"},
        {"volume 12300", "volume 50100", "line 6: \"volume\" takes a volume 10000..50000 in steps of 100"},
        {"volume 12300", "volume 12345", "line 6: \"volume\" takes a volume 10000..50000 in steps of 100"},
        {"coach on", "coach 1", "line 7: \"coach\" takes on or off"},
        {"screen window", "screen kiosk", "line 8: \"screen\" takes full or window"},
        {"window 1234 987", "window 799 600", "line 9: \"window\" takes a size from 800 600 to 16384 16384"},
        {"window 1234 987", "window 800 599", "line 9: \"window\" takes a size from 800 600 to 16384 16384"},
        {"window 1234 987", "window 16385 600", "line 9: \"window\" takes a size from 800 600 to 16384 16384"},
        {"window 1234 987", "window 1234", "line 9: \"window\" takes a width and a height"},
        {"mode 7", "mode 7 8", "line 3: \"mode\" takes one value"},
        {"mode 7", "mode", "line 3: \"mode\" takes one value"},
        {"limit 3\n", "limit 3\nlimit 2\n", "line 5: the setting \"limit\" comes twice"},
        {"coach on\n", "", "the setting \"coach\" is missing"},
        {"coach on\n", "coach on\nlanguage de\n", "line 8: no setting is called \"language\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        KeptSettings s;
        std::string reason;
        EXPECT_FALSE(DecodeSettings(BytesOf(Edited(good, c.from, c.to)), s, reason));
        EXPECT_EQ(reason, c.reason);
        EXPECT_EQ(s, KeptSettings{});
    }
}

TEST(KeptSettings, AMissingFileIsTheDefaultsSilentlyABrokenOneTheDefaultsWithOneLine) {
    test::MemoryDisk disk;
    test::MemoryMachine machine(disk);
    // Starts away from the defaults, so a missing file must reset the settings and not just leave
    // them alone.
    KeptSettings s = Changed();
    std::string error;
    EXPECT_EQ(ReadSettings(s, machine, error), SettingsFound::Missing);
    EXPECT_EQ(s, KeptSettings{});
    EXPECT_EQ(error, "");
    EXPECT_FALSE(disk.Has(kSettingsFile)) << "reading makes no file";

    ASSERT_TRUE(WriteSettings(Changed(), machine, error)) << error;
    EXPECT_EQ(ReadSettings(s, machine, error), SettingsFound::Read);
    EXPECT_EQ(s, Changed());

    disk.Put(kSettingsFile, Edited(disk.Text(kSettingsFile), "volume 12300", "volume 99999"));
    const std::string broken = disk.Text(kSettingsFile);
    EXPECT_EQ(ReadSettings(s, machine, error), SettingsFound::Refused);
    EXPECT_EQ(s, KeptSettings{}) << "never half-read: not even the mode before the bad line";
    EXPECT_EQ(error,
              "settings: line 6: \"volume\" takes a volume 10000..50000 in steps of 100; the game starts with the "
              "default settings");
    EXPECT_EQ(error.find('\n'), std::string::npos);
    EXPECT_EQ(disk.Text(kSettingsFile), broken) << "the broken file stays until a setting changes";

    // 4096 + 1000 = 5096 bytes of '#', which have no header either; the size is the reason given,
    // so it is judged first.
    disk.Put(kSettingsFile, std::string(kSettingsMaxBytes + 1000, '#'));
    error.clear();
    EXPECT_EQ(ReadSettings(s, machine, error), SettingsFound::Refused);
    EXPECT_EQ(error, "settings: too large: more than 4096 bytes; the game starts with the default settings");

    // The file is taken out, yet the entry in `unreadable` makes the read fail and not come back
    // as missing. Its text is passed on inside the one line of the reason.
    disk.files.erase(kSettingsFile);
    disk.unreadable[kSettingsFile] = "not a regular file";
    EXPECT_EQ(ReadSettings(s, machine, error), SettingsFound::Refused);
    EXPECT_EQ(error, "settings: cannot read it: not a regular file; the game starts with the default settings");
}

TEST(KeptSettings, AFailedWriteSaysWhichFileAndWhy) {
    test::MemoryDisk disk;
    test::MemoryMachine machine(disk);
    // Only the replace fails, so the message must join the file's name with the machine's own
    // reason, and the disk must stay without a settings file.
    machine.fail = [](const std::string& call, const std::string&) { return call == "replace"; };
    std::string error;
    EXPECT_FALSE(WriteSettings(Changed(), machine, error));
    EXPECT_EQ(error, "settings: cannot write it: Input/output error");
    EXPECT_FALSE(disk.Has(kSettingsFile));
}

}  // namespace
}  // namespace orbitex
