// Conversion tables: applying a table to text in all its passes, and section 11.
#include "tests/core/SettingsTestSupport.h"

#include "core/text/ConversionTables.h"
#include "core/initfile/InitFile.h"
#include "core/settings/SettingsRecords.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace std::string_literals;

namespace {
using ConversionTablesTest = SettingsTest;

// Starts from a map in which each character stands for itself, so a case names only what it
// changes. Indexing comes last because it has to see the finished maps, strings and pairs.
ConversionTable Table(const std::function<void(ConversionTable&)>& setUp)
{
    ConversionTable table;
    for (int c = 0; c < 256; ++c)
        table.CharMap[static_cast<std::size_t>(c)] = static_cast<BYTE>(c);
    setUp(table);
    IndexConversionTable(table);
    return table;
}

// Runs the table over text in a buffer of maxLength bytes (at least the text's size + 1).
std::string Convert(const ConversionTable& table, const std::string& text, int length, int maxLength,
                    int* newLength = nullptr)
{
    // The # filler makes a read past the terminator visible: one of the cases gives # a
    // replacement string, which must not turn up in the result.
    std::vector<char> buffer(static_cast<std::size_t>(std::max<int>(maxLength, static_cast<int>(text.size()) + 1)), '#');
    // The extra byte copies the terminator.
    std::memcpy(buffer.data(), text.c_str(), text.size() + 1);
    // The result is the new length of the converted part, not of the whole text. "&-tail" with
    // length 1 becomes "and-tail" and returns 3.
    int result = ApplyConversionTable(buffer.data(), length, maxLength, table);
    if (newLength)
        *newLength = result;
    // Whatever the table does, the text and its terminator must fit into maxLength.
    EXPECT_LT(std::strlen(buffer.data()), static_cast<std::size_t>(maxLength));
    return std::string(buffer.data());
}
}

TEST_F(ConversionTablesTest, ApplyingATableToText)
{
    // A case gives both the whole text afterwards and the length of its converted part, which
    // differ when length covers only the beginning.
    struct Case {
        const char* name;
        std::function<void(ConversionTable&)> setUp;
        std::string text;
        int length;  // -1: the whole text
        int maxLength;
        std::string expected;
        int expectedLength;
    };
    auto pairs = [](std::vector<ConversionPair> list) {
        // Captures the list by value, since the function is called long after pairs() has
        // returned.
        return [list](ConversionTable& t) {
            t.StringPairsOn = 1;
            t.Pairs = list;
        };
    };
    // Growth needs room for the terminator. With 5 bytes, "12345" for a would need 7 and is passed
    // over, while "yz" for b makes "ayz" and fits; with 8 bytes, two of three a's grow and give 7
    // characters. A pair's source need only begin inside the part: in "abcdef" with length 2, bcd
    // starts at b and runs past the end, so the part becomes "aXY", length 3. Removing bcdef from
    // "abcdefg" leaves the part "a", length 1.
    const Case cases[] = {
        {"options off, maps full", [](ConversionTable& t) { t.CharMap['a'] = 'z'; t.CharStrings['b'] = "yy";
             // Map, string and pair are all filled in here, but with their switches at 0 none of
             // them may act.
             t.Pairs = {{"c", "x"}}; }, "abc", -1, 100, "abc", 3},
        {"character map", [](ConversionTable& t) { t.CharMapOn = 1; t.CharMap['a'] = 'b'; }, "abca", -1, 100,
         "bbcb", 4},
        {"map covers only the converted part", [](ConversionTable& t) { t.CharMapOn = 1; t.CharMap['a'] = 'x'; },
         "abab", 2, 100, "xbab", 2},
        {"character strings grow the text", [](ConversionTable& t) { t.CharStringOn = 1; t.CharStrings['&'] = "\\&"; },
         "a&b&", -1, 100, "a\\&b\\&", 6},
        {"the rest of the text moves along", [](ConversionTable& t) { t.CharStringOn = 1; t.CharStrings['&'] = "and"; },
         "&-tail", 1, 100, "and-tail", 3},
        {"growth stops at the buffer, later ones still tried",
         [](ConversionTable& t) { t.CharStringOn = 1; t.CharStrings['a'] = "12345"; t.CharStrings['b'] = "yz"; },
         "ab", -1, 5, "ayz", 3},
        {"growth fills the buffer exactly", [](ConversionTable& t) { t.CharStringOn = 1; t.CharStrings['a'] = "xyz"; },
         "aaa", -1, 8, "xyzxyza", 7},
        {"pairs in list order", pairs({{"ab", "x"}, {"abc", "y"}}), "abc", -1, 100, "xc", 2},
        {"a null target deletes", pairs({{"\\relax", ""}}), "a\\relax b", -1, 100, "a b", 3},
        {"replaced text is not scanned again", pairs({{"a", "aa"}}), "aa", -1, 100, "aaaa", 4},
        {"a pair must leave room for the NUL", pairs({{"a", "bb"}}), "a", -1, 2, "a", 1},
        {"a pair that fits with its NUL", pairs({{"a", "bb"}}), "a", -1, 3, "bb", 2},
        {"a source must lie within the text", pairs({{"abc", "x"}}), "ab", -1, 100, "ab", 2},
        {"a source reaching past the part ends the part after its target", pairs({{"bcd", "XY"}}), "abcdef", 2, 100,
         "aXYef", 3},
        {"a shrinking source past the part leaves no negative length", pairs({{"bcdef", ""}}), "abcdefg", 2, 100, "ag",
         1},
        {"ANSI to OEM before", [](ConversionTable& t) { t.AnsiToOemBefore = 1; }, "caf\xE9", -1, 100, "caf\x82", 4},
        {"OEM to ANSI after", [](ConversionTable& t) { t.OemToAnsiAfter = 1; }, "caf\x82", -1, 100, "caf\xE9", 4},
        {"ANSI/OEM only over the converted part", [](ConversionTable& t) { t.AnsiToOemBefore = 1; },
         "\xE9\xE9", 1, 100, "\x82\xE9", 1},
        {"after-step covers the grown part",
         [](ConversionTable& t) { t.CharStringOn = 1; t.CharStrings['e'] = "\xE9\xE9"; t.AnsiToOemAfter = 1; },
         "e\xE9", 1, 100, "\x82\x82\xE9", 2},
        {"a pair far down a long list",
         [](ConversionTable& t) { t.StringPairsOn = 1; t.Pairs.assign(70000, ConversionPair{"zz", "x"});
             // The pair that matches stands behind 70000 others, more than a 16-bit index could
             // count.
             t.Pairs.push_back({"a", "b"}); }, "a", -1, 100, "b", 1},
        {"a length past the text stops at its end",
         [](ConversionTable& t) { t.CharStringOn = 1; t.CharStrings['#'] = "hash"; t.CharMapOn = 1; t.CharMap['a'] = 'b'; },
         "a", 5, 100, "b", 1},
        {"map, then strings, then pairs",
         [](ConversionTable& t) { t.CharMapOn = 1; t.CharMap['x'] = 'y'; t.CharStringOn = 1; t.CharStrings['y'] = "zz";
             // Each pass feeds the next: x is mapped to y, y grows to "zz", and the pair turns
             // that into "done". In another order the result would differ.
             t.StringPairsOn = 1; t.Pairs = {{"zz", "done"}}; }, "x", -1, 100, "done", 4},
    };
    for (const Case& c : cases) {
        ConversionTable table = Table(c.setUp);
        // Lengths below 0 are this table's shorthand and are resolved here, so
        // ApplyConversionTable gets a real length.
        int length = c.length < 0 ? static_cast<int>(c.text.size()) : c.length;
        int newLength = 0;
        EXPECT_EQ(c.expected, Convert(table, c.text, length, c.maxLength, &newLength)) << c.name;
        EXPECT_EQ(c.expectedLength, newLength) << c.name;
    }
}

// Doubling every a would need 22720 characters. The buffer has room for 11366 and a terminator, so
// just 6 of the 11360 grow and the rest stay single.
TEST_F(ConversionTablesTest, GrowthUpToTheLineBufferAndNoFurther)
{
    constexpr int lineBuffer = 11367;
    ConversionTable table = Table([](ConversionTable& t) { t.CharStringOn = 1; t.CharStrings['a'] = "aa"; });
    std::string line(11360, 'a');
    int newLength = 0;
    std::string converted = Convert(table, line, static_cast<int>(line.size()), lineBuffer, &newLength);
    EXPECT_EQ(static_cast<std::size_t>(lineBuffer - 1), converted.size());
    EXPECT_EQ(lineBuffer - 1, newLength);  // past the line limit: the caller breaks the line

    // String pairs grow the text in a pass of their own, which must keep to the same bound.
    ConversionTable pairs = Table([](ConversionTable& t) { t.StringPairsOn = 1; t.Pairs = {{"a", "aa"}}; });
    converted = Convert(pairs, line, static_cast<int>(line.size()), lineBuffer, &newLength);
    EXPECT_EQ(static_cast<std::size_t>(lineBuffer - 1), converted.size());
}

TEST_F(ConversionTablesTest, TheTableInForceIsUsedByNumber)
{
    ConversionTable& keyboard = Settings.ConversionTableSet->Tables[KeyboardTable];
    keyboard.CharMapOn = 1;
    keyboard.CharMap['q'] = 'Q';
    // The table was changed in place, so its index has to be rebuilt before use.
    IndexConversionTable(keyboard);
    char typed[2] = "q";
    ApplyConversionTable(typed, 1, 256, KeyboardTable);
    EXPECT_STREQ("Q", typed);
    ApplyConversionTable(typed, 1, 256, ScreenTable);
    // Neither a table this test leaves alone nor a number that names no table changes the text.
    ApplyConversionTable(typed, 1, 256, 7);
    EXPECT_STREQ("Q", typed);
}

// Fills one table with values that are awkward to write, saves, loads into new records and saves
// again. Comparing the two files byte for byte catches losses that the separate checks do not look
// for.
TEST_F(ConversionTablesTest, SectionElevenReadsBackWhatWasWritten)
{
    ConversionTableSet& set = *Settings.ConversionTableSet;
    set.KeepOriginalEoln = 1;
    set.DefaultLineEnd = LineEndLf;
    set.ChosenTable = ScreenTable;
    ConversionTable& read = set.Tables[ReadTable];
    read.OemToAnsiBefore = 1;
    read.CharMapOn = 1;
    read.CharMap['a'] = 'A';
    read.CharMap[0] = 'N';  // cannot be written: "0 0" ends the map
    read.CharStringOn = 1;
    // The string is a backslash, a quote and a y, and the file must hold it unescaped. Code 255 is
    // the last one in the table.
    read.CharStrings[255] = "\\\"y";
    read.StringPairsOn = 1;
    // The empty target becomes an empty line in the file, which must not be taken for the empty
    // line that ends the list.
    read.Pairs = {{"--", "\x96"}, {"\\relax", ""}, {"*", "star"}};
    IndexConversionTable(read);
    // Reading a font takes in the installed face's name, so the fonts name an installed face.
    for (FontRecord* font : {Settings.EditorFont.get(), &Settings.StatusBarFont->Font,
                             &Settings.LayoutSettings->PrintFont, &Settings.PageHeaderSettings->HeaderFont})
        std::strcpy(font->LogFont.lfFaceName, "DejaVu Sans Mono");

    std::string path = PathOf("c.ini");
    ASSERT_TRUE(SaveInitFile(path, false));
    std::string bytes = ScratchFolder::Read(path);
    // Seven switches come first, then the one changed map entry as "97 65" and its end mark "0 0".
    // The string for 255 follows, ended by "0", and then the pairs as source and target lines,
    // ended by an empty source.
    EXPECT_NE(std::string::npos, bytes.find(Lines({"0", "1", "0", "0", "1", "1", "1", "97 65", "0 0", "255", "\\\"y",
                                                   "0", "--", "\x96", "\\relax", "", "*", "star", ""})));

    // Loading into new records keeps values still in memory from passing for values read.
    AllocateRemainingSettingsRecords();
    ASSERT_TRUE(CheckInitFileHeader(path, {}));
    ASSERT_TRUE(LoadInitFile(path));
    const ConversionTableSet& back = *Settings.ConversionTableSet;
    EXPECT_EQ(1, back.KeepOriginalEoln);
    EXPECT_EQ(LineEndLf, back.DefaultLineEnd);
    EXPECT_EQ(ScreenTable, back.ChosenTable);
    const ConversionTable& table = back.Tables[ReadTable];
    // The test never sets Active itself: it comes out as 1 for the table with switches on and 0
    // for the untouched one.
    EXPECT_EQ(1, table.Active);
    EXPECT_EQ('A', table.CharMap['a']);
    // The N put there before saving is gone, and the entry is back to standing for itself.
    EXPECT_EQ(0, table.CharMap[0]);
    EXPECT_EQ("\\\"y", table.CharStrings[255]);
    ASSERT_EQ(3u, table.Pairs.size());
    EXPECT_EQ("", table.Pairs[1].Target);
    // Pairs are indexed by the first character of their source, and only "--" starts with a
    // hyphen.
    EXPECT_EQ(1u, table.PairIndex['-'].size());
    EXPECT_EQ(0, back.Tables[CustomTable].Active);

    // Writing what was read gives the same file.
    ASSERT_TRUE(SaveInitFile(PathOf("again.ini"), false));
    EXPECT_EQ(bytes, ScratchFolder::Read(PathOf("again.ini")));
}

TEST_F(ConversionTablesTest, NumbersOutOfRangeAreClampedOrSkipped)
{
    std::string section = SectionHead(11) + Lines({"1", "0", "0", "7", "-2"});
    // The entries "-5 66" and "67 999" are dropped, while "68 69" maps D to E. A string with a bad
    // code is dropped together with its text line; otherwise "skipped" would be read as the next
    // code and "70" would not reach F.
    section += Lines({"0", "0", "0", "0", "1", "1", "0", "-5 66", "67 999", "68 69", "0 0", "-1", "skipped", "256",
                      "skipped too", "70", "kept", "0", ""});
    // The other four tables follow with nothing switched on and empty lists.
    for (int t = 1; t < 5; ++t)
        section += Lines({"0", "0", "0", "0", "0", "0", "0", "0 0", "0", ""});
    ASSERT_TRUE(LoadInitFile(WriteFile("r.ini", Header() + section + EndSection())));
    const ConversionTableSet& set = *Settings.ConversionTableSet;
    EXPECT_EQ(LineEndLf, set.DefaultLineEnd);   // 7 clamped to 3
    EXPECT_EQ(CustomTable, set.ChosenTable);     // -2 clamped to 0
    const ConversionTable& table = set.Tables[0];
    EXPECT_EQ('C', table.CharMap['C']);
    EXPECT_EQ('E', table.CharMap['D']);
    EXPECT_EQ("kept", table.CharStrings['F']);
    // Four entries are out of range, but the warning appears once.
    EXPECT_EQ(std::vector<std::string>{"Conversion Table Index is out of Bounds"}, BoxTexts());
}

// A target of 0 would end the text at the mapped character, and a string for it would be
// read past the end: the targets are 1..255, and 0 is refused like any value outside them.
TEST_F(ConversionTablesTest, AMapToCharacterZeroIsRefusedWithTheWarning)
{
    std::string section = SectionHead(11) + Lines({"0", "0", "0", "0", "0"});
    // Character 65 gets both a refused map to 0 and a valid string, so the string can work only if
    // A still stands for itself after the map.
    section += Lines({"0", "0", "0", "0", "1", "1", "0", "65 0", "66 98", "0 0", "65", "[A]", "0", ""});
    for (int t = 1; t < 5; ++t)
        section += Lines({"0", "0", "0", "0", "0", "0", "0", "0 0", "0", ""});
    ASSERT_TRUE(LoadInitFile(WriteFile("zero.ini", Header() + section + EndSection())));
    const ConversionTable& table = Settings.ConversionTableSet->Tables[0];
    EXPECT_EQ('A', table.CharMap['A']);
    EXPECT_EQ('b', table.CharMap['B']);
    EXPECT_EQ(std::vector<std::string>{"Conversion Table Index is out of Bounds"}, BoxTexts());

    // A stays A in the map and is then replaced by "[A]", B becomes b and C is unchanged, so three
    // characters turn into five.
    char line[256] = "ABC";
    int length = ApplyConversionTable(line, 3, 256, table);
    EXPECT_EQ(std::string(line, static_cast<std::size_t>(length)), "[A]bC");
}
