// SPDX-License-Identifier: GPL-3.0-or-later
// The catalogue machinery: our .mo reader on good and broken files, the
// catalogue's lookup, the conversion to the glyph encoding, and the choice of
// language from --lang and the environment.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "platform/Catalogues.h"
#include "platform/HeadlessMachine.h"
#include "text/Catalogue.h"
#include "text/Language.h"
#include "text/MoFile.h"
#include "text/TextEncoding.h"

namespace orbitex {
namespace {

// A .mo file as msgfmt lays it out: header, the two tables, then the strings,
// each followed by a NUL. `big`: written in big-endian order.
std::vector<uint8_t> MoBytes(const std::vector<MoEntry>& entries, bool big = false) {
    std::vector<uint8_t> b;
    // Appends one 32-bit word byte by byte, so the result does not depend on the byte order of the
    // machine running the test: 0x950412de goes out as de 12 04 95, or as 95 04 12 de when `big`
    // is set.
    auto word = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(uint8_t(big ? v >> (24 - 8 * i) : v >> (8 * i)));
    };
    const auto n = uint32_t(entries.size());
    // The header is seven words, 28 bytes, and each table takes 8 bytes an entry. The six entries
    // of kGood put the originals' table at 28, the translations' at 76 and the first string at
    // 124.
    const uint32_t originals = 28, translations = 28 + 8 * n;
    uint32_t at = 28 + 16 * n;
    // The file has no hash table: its size is 0 and its offset is merely where the strings begin.
    word(0x950412de), word(0), word(n), word(originals), word(translations), word(0), word(at);
    std::string strings;
    // The tables are written while the strings are gathered, so strings.size() is each string's
    // distance from `at`. The originals must come first, as the header places their table first.
    // Lengths leave out the NUL: in kGood the empty original sits at 124 with length 0 and HILFE
    // at 125 with length 5.
    for (const bool second : {false, true}) {
        for (const MoEntry& e : entries) {
            const std::string& s = second ? e.Translation : e.Original;
            word(uint32_t(s.size())), word(at + uint32_t(strings.size()));
            strings += s;
            strings += '\0';
        }
    }
    b.insert(b.end(), strings.begin(), strings.end());
    return b;
}

// The tests rest on this order: the string patches aim at the second entry, HILFE, and parsed
// entries are checked by index. The plural strings need their explicit length of 16 (7 + 1 + 8),
// since a string built from the bare literal would end at the inner NUL.
const std::vector<MoEntry> kGood = {
    {"", "Content-Type: text/plain; charset=UTF-8\n"},
    {"HILFE", "HELP"},
    {"F\xC3\x9CR %d X %d", "FOR %d X %d"},
    {std::string("VERSUCH\0VERSUCHE", 16), std::string("ATTEMPT\0ATTEMPTS", 16)},
    {"menu\x04" "NEU", "NEW IN A CONTEXT"},
    {"NEIN", ""},
};

// Writes in little-endian order, so it suits only what MoBytes made without `big`. The range is
// not checked: at + 3 must lie inside `b`.
void SetWord(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
}

TEST(MoFile, ReadsBothByteOrdersAlike) {
    for (const bool big : {false, true}) {
        SCOPED_TRACE(big ? "big-endian" : "little-endian");
        std::vector<MoEntry> entries;
        std::string error;
        ASSERT_TRUE(ParseMo(MoBytes(kGood, big), entries, error)) << error;
        // The header, the context entry and the untranslated one are left out;
        // the plural keeps its singular.
        ASSERT_EQ(entries.size(), 3u);
        EXPECT_EQ(entries[0].Original, "HILFE");
        EXPECT_EQ(entries[0].Translation, "HELP");
        EXPECT_EQ(entries[1].Original, "F\xC3\x9CR %d X %d");
        EXPECT_EQ(entries[2].Original, "VERSUCH");
        EXPECT_EQ(entries[2].Translation, "ATTEMPT");
    }
}

TEST(MoFile, ABrokenFileGivesOneLineAndNoEntries) {
    const std::vector<uint8_t> good = MoBytes(kGood);
    // `says` is a piece of the expected message, so a file refused for some other reason fails the
    // test too.
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* says;
    };
    // The cuts fall at chosen places: 4 bytes hold only the magic, 27 are one short of the header,
    // and 60 end inside the originals' table, which runs from 28 to 76.
    std::vector<Case> cases = {
        {"empty", {}, "no .mo magic"},
        {"three bytes", {0xde, 0x12, 0x04}, "no .mo magic"},
        {"another file", {'P', 'K', 3, 4, 0, 0, 0, 0}, "no .mo magic"},
        {"the magic alone", {good.begin(), good.begin() + 4}, "cut short"},
        {"the header cut", {good.begin(), good.begin() + 27}, "cut short"},
        {"the tables cut", {good.begin(), good.begin() + 60}, "runs past the end"},
    };
    // Each patch starts from a fresh copy of `good`, so the changes do not add up.
    auto patched = [&](const char* name, size_t at, uint32_t v, const char* says) {
        std::vector<uint8_t> b = good;
        SetWord(b, at, v);
        cases.push_back({name, b, says});
    };
    patched("a later format revision", 4, 0x00020000, "revision 2");
    // At 8 bytes an entry each table would take 0x80000000 bytes, and the two together exactly
    // 2^32, which is 0 in 32-bit arithmetic.
    patched("a huge count", 8, 0x10000000, "runs past the end");
    // This offset plus the table's 48 bytes wraps to 0x20 in 32 bits, which would pass for a place
    // inside the file.
    patched("the originals' table beyond the file", 12, 0xFFFFFFF0, "runs past the end");
    patched("the translations' table beyond the file", 16, 0x7FFFFFFF, "runs past the end");
    // Byte 40 holds the offset of HILFE. Adding its length of 5 wraps to 4 in 32 bits, so a check
    // of the sum alone would let it through.
    patched("a string beyond the file", 28 + 8 + 4, 0xFFFFFFFF, "outside the file");
    // Byte 36 holds the length of HILFE: 125 + 0xFFFFFFFF wraps to 124, again a sum that looks
    // small.
    patched("a string longer than the file", 28 + 8, 0xFFFFFFFF, "outside the file");
    // With length 4 the string stops at HILF, and the byte after it is E instead of the closing
    // NUL.
    patched("a string without its end", 28 + 8, 4, "outside the file or has no end");
    {
        std::vector<uint8_t> b = MoBytes({{"", "Content-Type: text/plain; charset=ISO-8859-1\n"}, {"A", "B"}});
        cases.push_back({"not UTF-8", b, "iso-8859-1, not UTF-8"});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<MoEntry> entries{{"left", "over"}};
        std::string error;
        EXPECT_FALSE(ParseMo(c.bytes, entries, error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        // The same bytes through the catalogue: FromMo has to pass the refusal on and leave a
        // fresh catalogue unloaded.
        Catalogue texts;
        EXPECT_FALSE(Catalogue::FromMo(c.bytes, texts, error));
        EXPECT_FALSE(texts.Loaded());
    }
}

// Found by fuzzing: a plural entry whose singular is empty would have given
// the empty text a translation; it is left out, as an untranslated one is. A
// string that fails after good ones leaves no entries behind.
TEST(MoFile, AnEntryWithoutItsSingularIsLeftOut) {
    std::vector<MoEntry> entries;
    std::string error;
    ASSERT_TRUE(ParseMo(MoBytes({{"", "Content-Type: text/plain; charset=UTF-8\n"},
                                 {std::string("\0NEUE", 5), std::string("NEW\0NEWS", 8)},
                                 {"HILFE", "HELP"}}),
                        entries, error))
        << error;
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].Original, "HILFE");

    std::vector<uint8_t> broken = MoBytes(kGood);
    SetWord(broken, 28 + 8 * 4 + 4, 0xFFFFFF00);  // the fifth original's offset
    EXPECT_FALSE(ParseMo(broken, entries, error));
    EXPECT_TRUE(entries.empty());
}

TEST(MoFile, EveryCutOfAGoodFileIsRefusedCleanly) {
    const std::vector<uint8_t> good = MoBytes(kGood, true);
    // The full size is left out because it parses. The last cut, 267 of 268 bytes, loses only the
    // NUL after NEIN's empty translation, and is refused although that entry would be dropped
    // anyway.
    for (size_t n = 0; n < good.size(); ++n) {
        std::vector<MoEntry> entries;
        std::string error;
        const std::vector<uint8_t> cut(good.begin(), good.begin() + long(n));
        EXPECT_FALSE(ParseMo(cut, entries, error)) << n << " bytes";
    }
}

TEST(CatalogueLookup, TranslatesKnownTextsAndCountsTheRest) {
    Catalogue texts;
    std::string error;
    ASSERT_TRUE(Catalogue::FromMo(MoBytes(kGood), texts, error)) << error;
    EXPECT_EQ(texts.Text("HILFE"), "HELP");
    // Keys are matched in the glyph encoding: the German source spells Ü as 0xDC.
    EXPECT_EQ(texts.Text("F\xDCR %d X %d"), "FOR %d X %d");
    EXPECT_TRUE(texts.Has("HILFE"));
    // Neither the two hits nor the call of Has may count as a miss.
    EXPECT_EQ(texts.Misses(), 0);
    EXPECT_EQ(texts.Text("NEIN"), "NEIN");  // untranslated: German
    EXPECT_EQ(texts.Text("UNBEKANNT"), "UNBEKANNT");
    EXPECT_EQ(texts.Misses(), 2);
    // FirstMiss stays at the first of the two misses and does not move on to the latest.
    EXPECT_EQ(texts.FirstMiss(), "NEIN");

    const Catalogue german;
    EXPECT_EQ(german.Text("HILFE"), "HILFE");
    EXPECT_EQ(german.Misses(), 0);  // German asks no catalogue
}

TEST(CatalogueLookup, ATranslationTheGlyphsCannotHoldIsRefused) {
    Catalogue texts;
    std::string error;
    // The arrow is well-formed UTF-8 but has no glyph byte, and the message must name the original
    // it belongs to. These files carry no header entry; the PREIS case shows that this alone is no
    // ground for refusal.
    EXPECT_FALSE(Catalogue::FromMo(MoBytes({{"WEITER", "NEXT \xE2\x86\x92"}}), texts, error));
    EXPECT_NE(error.find("WEITER"), std::string::npos) << error;
    EXPECT_FALSE(Catalogue::FromMo(MoBytes({{"WEITER", "\xC3"}}), texts, error));
    // The euro sign is code page 1252's 0x80.
    ASSERT_TRUE(Catalogue::FromMo(MoBytes({{"PREIS", "PRICE \xE2\x82\xAC"}}), texts, error)) << error;
    EXPECT_EQ(texts.Text("PREIS"), "PRICE \x80");
}

TEST(TextEncoding, EveryCodePage1252ByteGoesToUtf8AndBack) {
    std::string all;
    // Starts at 1, so NUL is not covered. The range includes 0x81, 0x8D, 0x8F, 0x90 and 0x9D,
    // which code page 1252 leaves undefined; they must survive the round trip too.
    for (int b = 1; b < 256; ++b) all += char(b);
    std::string back;
    ASSERT_TRUE(Utf8ToCp1252(Cp1252ToUtf8(all), back));
    EXPECT_EQ(back, all);
}

TEST(TextEncoding, MalformedOrForeignUtf8IsRefused) {
    // Decoded without checks, the overlong pair would give U+002F, a plain slash that does have a
    // byte, so only the check on length can refuse it. The surrogate would give U+D800 and the one
    // beyond Unicode U+110000.
    const char* bad[] = {
        "\xC3",              // cut short
        "\xC0\xAF",          // overlong
        "\xED\xA0\x80",      // a surrogate
        "\xF4\x90\x80\x80",  // beyond Unicode
        "\xE2\x86\x92",      // an arrow: no byte of code page 1252
        "\x80",              // a continuation byte alone
    };
    for (const char* s : bad) {
        std::string out;
        EXPECT_FALSE(Utf8ToCp1252(s, out)) << s;
    }
}

TEST(LanguageChoice, FollowsTheFlagThenTheEnvironmentAsGettextDoes) {
    struct Case {
        const char* flag;
        // Filled in the order LANGUAGE, LC_ALL, LC_MESSAGES, LANG; nullptr is a variable that is
        // not set.
        LocaleEnvironment env;
        bool haveFrench;
        const char* expected;
    };
    const Case cases[] = {
        {"", {}, false, "en"},
        {"", {nullptr, nullptr, nullptr, "de_DE.UTF-8"}, false, "de"},
        {"", {nullptr, nullptr, nullptr, "de_AT"}, false, "de"},
        {"", {nullptr, nullptr, nullptr, "de_CH.UTF-8@euro"}, false, "de"},
        {"", {nullptr, nullptr, nullptr, "de"}, false, "de"},
        {"", {nullptr, nullptr, nullptr, "en_US.UTF-8"}, false, "en"},
        {"", {nullptr, nullptr, nullptr, "fr_FR.UTF-8"}, false, "en"},
        {"", {nullptr, nullptr, nullptr, "fr_FR.UTF-8"}, true, "fr"},
        {"", {nullptr, nullptr, nullptr, "C"}, false, "en"},
        {"", {nullptr, nullptr, nullptr, "C.UTF-8"}, false, "en"},
        {"", {nullptr, nullptr, nullptr, "POSIX"}, false, "en"},
        // LANGUAGE counts only under a locale that is not C, as in gettext.
        {"", {"de", nullptr, nullptr, "C"}, false, "en"},
        {"", {"de", nullptr, nullptr, nullptr}, false, "en"},
        {"", {"de:en", nullptr, nullptr, "en_US.UTF-8"}, false, "de"},
        {"", {"fr:de", nullptr, nullptr, "en_US.UTF-8"}, false, "de"},
        {"", {"fr:de", nullptr, nullptr, "en_US.UTF-8"}, true, "fr"},
        {"", {"xx::en_GB", nullptr, nullptr, "de_DE.UTF-8"}, false, "en"},
        {"", {"", nullptr, nullptr, "de_DE"}, false, "de"},
        // LC_ALL over LC_MESSAGES over LANG; an empty one counts as unset.
        {"", {nullptr, "en_GB.UTF-8", "de_DE", "de_DE"}, false, "en"},
        {"", {nullptr, "", "de_DE.UTF-8", "en_US"}, false, "de"},
        {"", {nullptr, "C", "de_DE.UTF-8", "de_DE"}, false, "en"},
        // The flag over everything.
        {"de", {nullptr, nullptr, nullptr, "en_US.UTF-8"}, false, "de"},
        {"de", {"en", "en_US.UTF-8", nullptr, nullptr}, false, "de"},
        {"en", {nullptr, nullptr, nullptr, "de_DE.UTF-8"}, false, "en"},
    };
    for (const Case& c : cases) {
        // A dash marks an unset variable, while an empty one prints as nothing, so the two can be
        // told apart in a failure.
        SCOPED_TRACE(testing::Message() << "--lang '" << c.flag << "' LANGUAGE " << (c.env.Language ? c.env.Language : "-")
                                        << " LC_ALL " << (c.env.LcAll ? c.env.LcAll : "-") << " LC_MESSAGES "
                                        << (c.env.LcMessages ? c.env.LcMessages : "-") << " LANG "
                                        << (c.env.Lang ? c.env.Lang : "-"));
        // German and English are there in every case. The predicate knows only bare codes, so
        // fr_FR.UTF-8 has to be reduced to fr before it is asked.
        const auto have = [&](const std::string& l) { return l == "de" || l == "en" || (c.haveFrench && l == "fr"); };
        EXPECT_EQ(ChooseLanguage(c.flag, c.env, have), c.expected);
    }
}

// Whether `line` could upset a terminal: a control byte, DEL, or a C1
// control written as UTF-8.
bool HasControls(const std::string& line) {
    for (size_t i = 0; i < line.size(); ++i) {
        const auto b = static_cast<unsigned char>(line[i]);
        if (b < 0x20 || b == 0x7F) return true;
        if (b == 0xC2 && i + 1 < line.size() && static_cast<unsigned char>(line[i + 1]) < 0xA0) return true;
    }
    return false;
}

// A broken catalogue is told in one line that quotes its bytes escaped, as
// the replay tool's script errors do: no newline, no terminal sequence from
// the file reaches the terminal, whatever the file or its folder is called.
TEST(CatalogueLoading, ABrokenCatalogueIsToldInOneLineWithItsBytesEscaped) {
    test::TempFolder top("orbitex-catalogue");
    const std::string locale = top.path + "/loc\x1B[1mal\ne";
    const struct {
        const char* language;
        std::vector<MoEntry> entries;
        std::string quoted;  // what the line must say of the file's bytes
    } cases[] = {
        {"xa", {{"", "Content-Type: text/plain; charset=\x1B]0;gotcha\x07\n"}}, "written in \\x1B]0, not UTF-8"},
        {"xb", {{"", "Content-Type: text/plain; charset=\x1B[2J\x1B[31mrot\n"}}, "written in \\x1B[2j\\x1B[31mrot"},
        {"xc", {{"", "Content-Type: text/plain; charset=UTF-8\n"}, {"HILFE\x1B[8m\r", "\xFF"}},
         "the text \"HILFE\\x1B[8m\\x0D\" or its translation"},
        {"xd", {{"", "Content-Type: text/plain; charset=\xC2\x9B" "31m\n"}}, "written in \\xC2\\x9B31m"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        const std::string folder = locale + "/" + c.language + "/LC_MESSAGES";
        std::filesystem::create_directories(folder);
        test::WriteBytes(folder + "/orbitex.mo", MoBytes(c.entries));
        std::string warning;
        LoadLanguage({locale}, c.language, warning);
        EXPECT_FALSE(HasControls(warning)) << warning;
        EXPECT_NE(warning.find(c.quoted), std::string::npos) << warning;
        EXPECT_NE(warning.find("/loc\\x1B[1mal\\x0Ae/"), std::string::npos) << warning;
    }
}

// Every line a machine reports goes to stderr with the bytes from outside
// (a file's name, a system's reason) escaped the same way.
TEST(CatalogueLoading, AReportedLineShowsOutsideBytesEscaped) {
    HeadlessMachine machine(".");
    testing::internal::CaptureStderr();
    machine.Report("n\x1B]2;x\x07" "ame.dat: cannot\nwrite \xC3\xA9\\");
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "orbitex: n\\x1B]2;x\\x07ame.dat: cannot\\x0Awrite \xC3\xA9\\\\\n");
}

}  // namespace
}  // namespace orbitex
