/*
 * Checks how character settings decide what counts as a letter, which characters are upper and
 * lower case of each other, and which belong to the name, word-break and separator sets. The tests
 * hand settings to BuildCharClasses and then question the shared classes it leaves behind, through
 * the query, comparison and conversion functions or directly in the table. Building must therefore
 * come before asking, and a second build replaces the first. With default settings the answers
 * match the cp1252 functions, while a custom alphabet or the Korean setting puts user classes in
 * force.
 */
#include "core/text/CharacterClasses.h"

#include "winapi/base/Text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The classes are process-wide: every test leaves the default ones behind.
class CharacterClassesTest : public ::testing::Test {
protected:
    void TearDown() override { BuildCharClasses(CharacterSettings{}); }

    // Sets exactly one of the two switches, while the alphabet is filled in either way, because
    // the Korean setting uses it too.
    static CharacterSettings Alphabet(const std::string& alphabet, bool korean = false)
    {
        CharacterSettings s;
        s.UseCustomAlphabet = !korean;
        s.Korean16BitChars = korean;
        s.Alphabet = alphabet;
        return s;
    }
};

// Takes its own copy, which can be changed in place. The returned string is built up to the first
// NUL, so a NUL written into the text would shorten the result.
std::string Upper(std::string s) { return AnsiUpperUser(s.data()); }
std::string Lower(std::string s) { return AnsiLowerUser(s.data()); }

const char AUml = '\xC4', aUml = '\xE4';  // Ä ä in cp1252

TEST_F(CharacterClassesTest, WithoutUserClassesTheCp1252FunctionsAnswer)
{
    for (unsigned c = 0; c < 256; ++c) {
        char ch = static_cast<char>(c);
        SCOPED_TRACE(c);
        // The Windows functions return a BOOL that may be any non-zero value, hence the comparison
        // with 0.
        EXPECT_EQ(IsLetter(ch), IsCharAlpha(ch) != 0);
        EXPECT_EQ(IsUpper(ch), IsCharUpper(ch) != 0);
        EXPECT_EQ(IsLower(ch), IsCharLower(ch) != 0);
        EXPECT_EQ(IsLetterOrDigit(ch), IsCharAlphaNumeric(ch) != 0);
    }
    // Converting case does know the umlauts, unlike the comparisons below.
    EXPECT_EQ(Upper("a\xE4z"), "A\xC4Z");
    // Without user classes only a..z fold in the comparisons.
    EXPECT_TRUE(SameTextIgnoreCase("Begin", "bEGIN"));
    EXPECT_FALSE(SameTextIgnoreCase("\xC4pfel", "\xE4pfel"));
    EXPECT_TRUE(SamePrefixIgnoreCase("SECTION", "sec", 3));
    // The fourth character compared is the terminator of "sec" against the t of "section".
    EXPECT_FALSE(SamePrefixIgnoreCase("sec", "section", 4));
}

TEST_F(CharacterClassesTest, CustomAlphabetDefinesLettersAndCasePairs)
{
    // The alphabet is read in pairs, upper case first and then lower. An even length makes the
    // build return true.
    EXPECT_TRUE(BuildCharClasses(Alphabet(std::string("AaBb") + AUml + aUml)));
    EXPECT_FALSE(IsLetter('c')) << "a letter below 128 that no pair names is not a letter";
    EXPECT_TRUE(IsLetter(AUml));
    EXPECT_TRUE(IsUpper('B'));
    EXPECT_TRUE(IsLower(aUml));
    EXPECT_TRUE(IsLetterOrDigit('7')) << "digits keep their class";
    EXPECT_FALSE(IsLetter('7'));
    EXPECT_EQ(Upper(std::string("a") + aUml + "c"), std::string("A") + AUml + "c");
    EXPECT_EQ(Lower(std::string("AB") + AUml + "C"), std::string("ab") + aUml + "C");
    EXPECT_TRUE(SameTextIgnoreCase((std::string("B") + aUml).c_str(), (std::string("b") + AUml).c_str()));
    EXPECT_FALSE(SameTextIgnoreCase("Bb", "Bbb")) << "the terminator is compared too";
    EXPECT_FALSE(SameTextIgnoreCase("c", "C")) << "c has no partner in this alphabet";
    EXPECT_TRUE(SamePrefixIgnoreCase("ABx", "aby", 2));
    EXPECT_FALSE(SamePrefixIgnoreCase("AB", "a", 2));
    // A length of 0 matches whatever the texts are.
    EXPECT_TRUE(SamePrefixIgnoreCase("x", "y", 0));
}

TEST_F(CharacterClassesTest, LaterPairsOverwriteEarlierOnesAndEqualPairsHaveNoCase)
{
    // Read as the pairs Aa, BB and aX. The last one turns a into the upper case of X, but A keeps
    // a as its partner, so the links no longer run both ways.
    BuildCharClasses(Alphabet("AaBBaX"));
    EXPECT_TRUE(IsLetter('B'));
    EXPECT_FALSE(IsUpper('B'));
    EXPECT_FALSE(IsLower('B'));
    EXPECT_TRUE(IsUpper('a')) << "the pair aX made a upper case";
    EXPECT_EQ(CharClasses().CharClassTable['a'].Partner, 'X');
    EXPECT_EQ(CharClasses().CharClassTable['A'].Partner, 'a');
}

TEST_F(CharacterClassesTest, KoreanMakesHighCodesCaselessLetters)
{
    BuildCharClasses(Alphabet("Aa", true));
    EXPECT_TRUE(CharClasses().UserClassesInForce);
    EXPECT_TRUE(IsLetter('\xC8'));
    EXPECT_FALSE(IsUpper('\xC4')) << "no case from the system for high codes";
    // Below 128 the alphabet still decides in Korean mode: a is in the pair Aa, and b is in none.
    EXPECT_FALSE(IsLetter('b'));
    EXPECT_TRUE(IsLower('a'));
    EXPECT_TRUE(DoubleByteCharacters());
    BuildCharClasses(CharacterSettings{});
    EXPECT_FALSE(DoubleByteCharacters());
}

TEST_F(CharacterClassesTest, AnUnpairedLastCharacterIsACaselessLetterAndNeverPairsWithNul)
{
    // An odd length returns false, yet the classes are built. Q has only the terminator after it,
    // and becomes its own partner instead.
    EXPECT_FALSE(BuildCharClasses(Alphabet("AaQ")));
    EXPECT_TRUE(IsLetter('Q'));
    EXPECT_FALSE(IsUpper('Q'));
    EXPECT_EQ(CharClasses().CharClassTable['Q'].Partner, 'Q');
    EXPECT_EQ(CharClasses().CharClassTable[0].Class, 0);
    EXPECT_EQ(CharClasses().CharClassTable[0].Partner, 0);
    EXPECT_EQ(Lower("QAQ"), "QaQ") << "no NUL is written into the text";
}

TEST_F(CharacterClassesTest, BufferFormsStopAtTheTerminatorOnlyWithUserClasses)
{
    char withoutClasses[] = "ab\0cd";
    // Five bytes take in the embedded NUL and both letters after it. The results are compared by
    // explicit length, since a plain string comparison would end at the NUL.
    AnsiUpperBuffUser(withoutClasses, 5);
    EXPECT_EQ(std::string(withoutClasses, 5), std::string("AB\0CD", 5));

    BuildCharClasses(Alphabet("AaBbCcDd"));
    char withClasses[] = "ab\0cd";
    AnsiUpperBuffUser(withClasses, 5);
    EXPECT_EQ(std::string(withClasses, 5), std::string("AB\0cd", 5));
    char prefix[] = "abcd";
    // The count limits the conversion even where no terminator comes first.
    AnsiUpperBuffUser(prefix, 2);
    EXPECT_STREQ(prefix, "ABcd");
}

TEST_F(CharacterClassesTest, NullTextsCountAsEmptyInBothModes)
{
    // The flag picks the default classes first and then a user alphabet.
    for (bool user : {false, true}) {
        BuildCharClasses(user ? Alphabet("Aa") : CharacterSettings{});
        SCOPED_TRACE(user);
        EXPECT_TRUE(SameTextIgnoreCase(nullptr, nullptr));
        EXPECT_TRUE(SameTextIgnoreCase(nullptr, ""));
        EXPECT_FALSE(SameTextIgnoreCase(nullptr, "a"));
        EXPECT_TRUE(SamePrefixIgnoreCase("", nullptr, 3));
        EXPECT_EQ(AnsiUpperUser(nullptr), nullptr);
    }
}

TEST_F(CharacterClassesTest, DerivedSets)
{
    CharacterSettings s;
    s.LeftSeparators = "([";
    s.RightSeparators = ".,";
    s.LeftSeparatorsExtra = "`'";
    s.RightSeparatorsExtra = "!";
    BuildCharClasses(s);
    const CharacterClasses& cc = CharClasses();

    struct Row {
        // Refers to the set inside the shared classes, so the rows are good for the current build.
        const CharacterSet& set;
        const char* name;
        const char* members;
        const char* nonMembers;
    };
    // The extra separators are absent from the plain sets: ! is in right extra but not in right.
    // The word-break literal is split after \xC4, because a hex escape would otherwise swallow the
    // digits 09 that follow.
    const Row rows[] = {
        {cc.NameCharSet, "name", "@_aZ\xC4\xDF", "09 .\\"},
        {cc.PrintableCharSet, "printable", " ~09aZ\xC4", "\x7F\x81\xB2\x1F"},
        {cc.WordBreakCharSet, "word break", " .\\@_\x7F\xB2", "aZ\xC4" "09\x01\x1F"},
        {cc.LeftSeparatorSet, "left", "([ \x01\x1F", ".,`a"},
        {cc.RightSeparatorSet, "right", ".,\x20\x1F", "([!a"},
        {cc.LeftExtraSet, "left extra", "`'", " (a"},
        {cc.RightExtraSet, "right extra", "!", " .a"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        for (const char* p = r.members; *p; ++p)
            EXPECT_TRUE(r.set.Contains(*p)) << static_cast<int>(static_cast<unsigned char>(*p));
        for (const char* p = r.nonMembers; *p; ++p)
            EXPECT_FALSE(r.set.Contains(*p)) << static_cast<int>(static_cast<unsigned char>(*p));
    }
    // Code 0 needs its own check, as the loops above take it for the end of the list.
    EXPECT_TRUE(cc.LeftSeparatorSet.Contains(static_cast<unsigned char>(0)));
    EXPECT_TRUE(cc.WordBreakCharSet.Contains(static_cast<unsigned char>(0)));

    s.LeftSeparatorsExtra = "'";
    // Only the left extra separators changed, from two characters to one. A build that merely
    // added members would keep the old one.
    BuildCharClasses(s);
    EXPECT_FALSE(CharClasses().LeftExtraSet.Contains('`')) << "a removed separator leaves the set";
}

TEST_F(CharacterClassesTest, DerivedSetsFollowTheUserClasses)
{
    // With only A and a as letters, b drops out of the names and becomes a word break, and \xC4 is
    // no longer printable.
    BuildCharClasses(Alphabet("Aa"));
    const CharacterClasses& cc = CharClasses();
    EXPECT_TRUE(cc.NameCharSet.Contains('a'));
    EXPECT_FALSE(cc.NameCharSet.Contains('b'));
    EXPECT_TRUE(cc.WordBreakCharSet.Contains('b'));
    EXPECT_FALSE(cc.PrintableCharSet.Contains('\xC4'));
}

}  // namespace
