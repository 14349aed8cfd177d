/*
 * Checks character classes, case mapping, comparison, ANSI/OEM conversion and double-byte stepping
 * on single-byte text. Letters above 0x7F are written as hex escapes, so the results do not hang
 * on the encoding of the source. A table drives the single-character checks, and the other tests
 * use short strings. The double-byte test switches a mode that outlasts the call, so it has to
 * switch it back at its end.
 */
#include "winapi/base/Text.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// One byte of the code page with the answers expected for it. `alpha` stands apart from `upper`
// and `lower` because a letter may have neither case, as 0xAA does.
struct CharCase {
    unsigned char code;
    bool alpha, upper, lower, alnum;
    unsigned char toUpper, toLower;
    const char* what;
};

const CharCase kCases[] = {
    {'a', true, false, true, true, 'A', 'a', "ASCII lower"},
    {'Z', true, true, false, true, 'Z', 'z', "ASCII upper"},
    {'5', false, false, false, true, '5', '5', "digit"},
    {'\\', false, false, false, false, '\\', '\\', "TeX escape"},
    {0x8A, true, true, false, true, 0x8A, 0x9A, "S caron pairs with 0x9A"},
    {0x9A, true, false, true, true, 0x8A, 0x9A, "s caron pairs with 0x8A"},
    {0x8C, true, true, false, true, 0x8C, 0x9C, "OE ligature"},
    {0x9E, true, false, true, true, 0x8E, 0x9E, "z caron"},
    {0xFF, true, false, true, true, 0x9F, 0xFF, "y diaeresis upper-cases to 0x9F"},
    {0x9F, true, true, false, true, 0x9F, 0xFF, "Y diaeresis"},
    {0xDF, true, false, true, true, 0xDF, 0xDF, "sharp s has no upper case"},
    {0xD7, false, false, false, false, 0xD7, 0xD7, "multiplication sign"},
    {0xF7, false, false, false, false, 0xF7, 0xF7, "division sign"},
    {0xC4, true, true, false, true, 0xC4, 0xE4, "A umlaut"},
    {0xB2, false, false, false, false, 0xB2, 0xB2, "superscript two is not a digit"},
    {0xAA, true, false, false, true, 0xAA, 0xAA, "feminine ordinal: a letter of no case"},
    {0x88, false, false, false, false, 0x88, 0x88, "modifier circumflex"},
    {0x81, false, false, false, false, 0x81, 0x81, "unassigned"},
};

TEST(Cp1252Table, ClassesAndCasePairs)
{
    for (const CharCase& c : kCases) {
        // Where char is signed, 0x8A becomes -118 here; the case results below are cast back to
        // unsigned char so that they compare as 0x8A again.
        char ch = static_cast<char>(c.code);
        SCOPED_TRACE(c.what);
        EXPECT_EQ(IsCharAlpha(ch) != 0, c.alpha);
        EXPECT_EQ(IsCharUpper(ch) != 0, c.upper);
        EXPECT_EQ(IsCharLower(ch) != 0, c.lower);
        EXPECT_EQ(IsCharAlphaNumeric(ch) != 0, c.alnum);
        EXPECT_EQ(static_cast<unsigned char>(AnsiUpper(ch)), c.toUpper);
        EXPECT_EQ(static_cast<unsigned char>(AnsiLower(ch)), c.toLower);
    }
}

TEST(Cp1252Table, CaseConversionOfStringsAndBuffers)
{
    // The literal is split after \xDF because the following "e" would otherwise be read as another
    // hex digit.
    char s[] = "Stra\xDF" "e \xE4\xFF";
    AnsiUpper(s);
    EXPECT_STREQ(s, "STRA\xDF" "E \xC4\x9F");
    AnsiLower(s);
    EXPECT_STREQ(s, "stra\xDF" "e \xE4\xFF");
    char buf[3] = {'a', 0, 'b'};  // a buffer form goes past NUL bytes
    EXPECT_EQ(AnsiUpperBuff(buf, 3), 3u);
    EXPECT_EQ(buf[2], 'B');
}

TEST(Cp1252Table, Comparisons)
{
    EXPECT_EQ(lstrcmpi("\xC4pfel", "\xE4PFEL"), 0);
    EXPECT_LT(lstrcmpi("abc", "abd"), 0);
    EXPECT_NE(StrICmpAscii("\xC4", "\xE4"), 0);  // folds a..z only
    EXPECT_EQ(StrICmpAscii("Begin", "bEGIN"), 0);
    // The count of 7 stops the comparison before the "*", which would make the strings differ.
    EXPECT_EQ(StrNICmpAscii("section*", "SECTION", 7), 0);
}

TEST(Cp1252Table, AnsiOemRoundTripOfSharedCharacters)
{
    // Characters that exist in both pages come back unchanged.
    const char text[] = "\xE4\xF6\xFC\xC4\xD6\xDC\xDF\xE9\xE8\xE7 \\section{x}";
    char oem[sizeof text], back[sizeof text];
    AnsiToOem(text, oem);
    EXPECT_EQ(static_cast<unsigned char>(oem[0]), 0x84);  // a umlaut in cp437
    OemToAnsi(oem, back);
    EXPECT_STREQ(back, text);
    // A missing letter is written without its accent.
    char one[2];
    AnsiToOemBuff("\xC0", one, 1);
    EXPECT_EQ(one[0], 'A');
    // Line drawing has no ANSI form: a best fit.
    OemToAnsiBuff("\xC4\xB3\xC5", one, 1);
    EXPECT_EQ(one[0], '-');
}

TEST(DoubleByte, AnsiNextFollowsTheMode)
{
    const char s[] = "\xB0\xA1x";
    SetDoubleByteCharacters(FALSE);
    EXPECT_EQ(AnsiNext(s), s + 1);
    SetDoubleByteCharacters(TRUE);
    // In this mode 0xB0 leads a pair with 0xA1, so the step lands on the "x" at index 2.
    EXPECT_EQ(AnsiNext(s), s + 2);
    EXPECT_EQ(AnsiPrev(s, s + 2), s);
    const char lone[] = "\xB0";  // a lead byte before the end is one character
    EXPECT_EQ(AnsiNext(lone), lone + 1);
    // Leaving the mode on would change how later tests in the same process step through strings.
    SetDoubleByteCharacters(FALSE);
}

}  // namespace
