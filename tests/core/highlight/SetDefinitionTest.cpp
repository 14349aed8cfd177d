/*
 * Feeds definition strings to CompileSetDefinition and compares what comes out: the members of the
 * set, the reported error with its position, and the text of the report. Compile serves the
 * definitions expected to succeed, and Members makes sets comparable as strings. Standard sets
 * such as Text depend on character classes shared by the whole program, so the test that changes
 * the classes has to put the default ones back.
 */
#include "core/highlight/SetDefinition.h"

#include "core/text/CharacterClasses.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using E = SetDefinitionError;

// An error is recorded as a failure but the set is returned all the same, so the caller goes on to
// compare whatever was built.
CharacterSet Compile(const std::string& definition)
{
    CharacterSet set;
    SetDefinitionResult r = CompileSetDefinition(definition.c_str(), set);
    EXPECT_TRUE(r.Compiled()) << definition << ": " << SetDefinitionErrorMessage(r);
    return set;
}

// Lists the codes in rising order, so equal strings mean equal sets. Code 0 is left out and needs
// a check of its own. The counter is wider than a byte because a byte could never reach 256.
std::string Members(const CharacterSet& set)
{
    std::string s;
    for (unsigned c = 1; c < 256; ++c)
        if (set.Contains(static_cast<unsigned char>(c)))
            s += static_cast<char>(c);
    return s;
}

TEST(SetDefinition, DefinitionsThatMeanTheSameSet)
{
    struct Row {
        const char* a;
        const char* b;
    };
    // Rows on precedence are chosen so that the other reading gives another set. If "~" took the
    // whole product, "~Text*Numeric" would be the complement of an empty set, that is Full; if "+"
    // came first, "Text+Numeric*Empty" would be empty.
    const Row rows[] = {
        {"[a..z]+[A..Z]", "[z..a]+[Z..A]"},
        {"[a..z]+[A..Z]", "  [A..Z]  +  [a..z]  "},
        {"Text*~UpperCase", "LowerCase+[#{170}#{186}]"},  // cp1252's caseless letters
        {"[a..c..e]", "[a..e]"},
        {"~~Text", "Text"},
        {"~Text*Numeric", "Numeric"},  // "~" binds tightest
        {"Text+Numeric*Empty", "Text"},  // "*" binds tighter than "+"
        {"Full-Text-Numeric", "~AlphaNumeric"},
        {"AlphaNumeric", "Text+Numeric"},
        {"~Empty", "Full"},
        {"Space", "[ ]"},
        {"( Text - ( Numeric + Space ) )", "Text"},
        {"[#{1}..#{255}]", "Full"},
        {"[#{ 65 }..#{67}]", "[ABC]"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(Members(Compile(r.a)), Members(Compile(r.b))) << r.a << " vs " << r.b;
}

TEST(SetDefinition, ListsAndTheirMembers)
{
    struct Row {
        const char* definition;
        std::string members;
    };
    // Members are given in code order, not as written, which puts "-" before the letters. The
    // range from "a" to "]" runs backwards from 97 to 93 and so holds five characters.
    const Row rows[] = {
        {"[#{65}..#{67}]", "ABC"},
        {"[]", ""},
        {"[]]", "]"},
        {"[[]]]", "[]"},
        {"[ ]", " "},
        {"[..]", "."},
        {"[#]", "#"},
        {"[#a]", "#a"},
        {"[\\]", "\\"},
        {"[a-c]", "-ac"},
        {"[a..]]", "]^_`a"},  // a range may end at "]"
        {"Empty", ""},
    };
    for (const Row& r : rows)
        EXPECT_EQ(Members(Compile(r.definition)), r.members) << r.definition;
    // Read from left to right the blank is added last and stays; with the parentheses it belongs
    // to what is taken away.
    EXPECT_TRUE(Compile("Text-Numeric+Space").Contains(' '));
    EXPECT_FALSE(Compile("Text-(Numeric+Space)").Contains(' '));
    EXPECT_FALSE(Compile("Full").Contains(static_cast<unsigned char>(0))) << "compiled sets never hold 0";
    // A complement must not bring code 0 in either.
    EXPECT_FALSE(Compile("~[a]").Contains(static_cast<unsigned char>(0)));
}

TEST(SetDefinition, ErrorsWithTheirPositions)
{
    struct Row {
        const char* definition;
        E error;
        size_t position;
        const char* marked;  // the definition as the report shows it
        const char* message;
    };
    // Positions count from 0, and the asterisks go after the character at that position, or at the
    // end when the position equals the length. In "[#{256}]" position 5 is the last digit. In
    // "[#{2550}]" only three digits are read, so the brace is expected at position 6, where the 0
    // stands. Set names are case-sensitive: "text" is refused without a suggestion.
    const Row rows[] = {
        {"", E::DefinitionMissing, 0, "*****", "Set Definition Missing"},
        {"Text+", E::DefinitionMissing, 5, "Text+*****", "Set Definition Missing"},
        {"Text-  ", E::DefinitionMissing, 7, "Text-  *****", "Set Definition Missing"},
        {"text", E::SetNameExpected, 0, "t*****ext", "Standard Set Name expected:  ?"},
        {"Alpha", E::SetNameExpected, 0, "A*****lpha", "Standard Set Name expected: AlphaNumeric?"},
        {"#{65}", E::SetNameExpected, 0, "#*****{65}", "Standard Set Name expected:  ?"},
        {"Text Space", E::OperatorExpected, 5, "Text S*****pace", "Operator  \"+\", \"-\", or \"*\"  expected"},
        {"Textual", E::OperatorExpected, 4, "Textu*****al", "Operator  \"+\", \"-\", or \"*\"  expected"},
        {"(Text", E::ParenthesisExpected, 5, "(Text*****", "\")\" expected - assumed missing"},
        {"(Text Space)", E::ParenthesisExpected, 6, "(Text S*****pace)", "\")\" expected - assumed missing"},
        {"Text)", E::ExtraParenthesis, 4, "Text)*****", "Extra \")\" or forgotten \"(\""},
        {"[#{0}]", E::CodeOutOfRange, 3, "[#{0*****}]", "Character Code out of Range: 1..255"},
        {"[#{256}]", E::CodeOutOfRange, 5, "[#{256*****}]", "Character Code out of Range: 1..255"},
        {"[#{}]", E::CodeOutOfRange, 2, "[#{*****}]", "Character Code out of Range: 1..255"},
        {"[#{65]", E::BraceExpected, 5, "[#{65]*****", "\"}\" expected - assumed missing"},
        {"[#{2550}]", E::BraceExpected, 6, "[#{2550*****}]", "\"}\" expected - assumed missing"},
        {"[a", E::BracketExpected, 2, "[a*****", "\"]\" expected - assumed missing"},
        {"[a..", E::RangeEndMissing, 4, "[a..*****", "End of interval \"[A..B]\" missing"},
        // A ")" where parsing stopped reports error 9, whatever was found first.
        {"Text+)", E::ExtraParenthesis, 5, "Text+)*****", "Extra \")\" or forgotten \"(\""},
        {"(Text+)", E::ExtraParenthesis, 6, "(Text+)*****", "Extra \")\" or forgotten \"(\""},
        {"~ )", E::ExtraParenthesis, 2, "~ )*****", "Extra \")\" or forgotten \"(\""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.definition);
        CharacterSet set;
        SetDefinitionResult result = CompileSetDefinition(r.definition, set);
        EXPECT_EQ(result.Error, r.error);
        EXPECT_EQ(result.Position, r.position);
        std::string report;
        // The form with a report returns only success or failure, so each row is compiled a second
        // time for the text.
        EXPECT_FALSE(CompileSetDefinition(r.definition, set, &report));
        EXPECT_EQ(report, std::string("Syntax Error in Set Definition...\r\n\n") + r.marked + "\r\n ***  " + r.message);
    }
}

TEST(SetDefinition, AFailedCompileKeepsWhatWasBuiltAndCountsEveryError)
{
    CharacterSet set;
    SetDefinitionResult r = CompileSetDefinition("[ab", set);
    EXPECT_EQ(r.Error, E::BracketExpected);
    // The characters read before the missing bracket stay in the set.
    EXPECT_EQ(Members(set), "ab");
    EXPECT_EQ(r.ErrorsFound, 1);

    r = CompileSetDefinition("(Text+)", set);
    EXPECT_EQ(r.ErrorsFound, 2) << "the missing operand, then the surplus parenthesis";
    EXPECT_FALSE(CompileSetDefinition(nullptr, set, nullptr)) << "a null definition is an empty one";
}

TEST(SetDefinition, TheReportHoldsADefinitionLongerThan255Characters)
{
    std::string definition = "[" + std::string(285, 'x');  // a 286-character string, unclosed
    std::string report;
    CharacterSet set;
    EXPECT_FALSE(CompileSetDefinition(definition.c_str(), set, &report));
    // The marks follow the last character directly, so the definition must appear uncut.
    EXPECT_NE(report.find(definition + "*****\r\n"), std::string::npos);
}

TEST(SetDefinition, StandardSetsTakeTheClassesInForceAtCompileTime)
{
    CharacterSettings s;
    s.UseCustomAlphabet = true;
    s.Alphabet = "Aa\xC4\xE4";
    // Changes the classes for everything that compiles after this line, not only for this test.
    BuildCharClasses(s);
    EXPECT_EQ(Members(Compile("Text")), "Aa\xC4\xE4");
    EXPECT_EQ(Members(Compile("UpperCase")), "A\xC4");
    // Digits do not depend on the alphabet and stay complete.
    EXPECT_EQ(Members(Compile("Numeric")), "0123456789");
    BuildCharClasses(CharacterSettings{});
    // The letter b is missing from the custom alphabet, so finding it shows that the default
    // classes are back.
    EXPECT_TRUE(Compile("Text").Contains('b'));
}

}  // namespace
