// The TeX-mode predicates: escapes and comments by the switches and filters, lines free of
// comments, and the lines that take part in paragraph formatting.
#include "tests/core/SettingsTestSupport.h"
#include "tests/core/delimiters/ExactText.h"

#include "core/delimiters/LaTeXModeSettings.h"
#include "core/delimiters/TexPredicates.h"
#include "core/settings/SettingsRecords.h"

#include <string>

namespace {
// Each test starts from the same record: all switches on except FormatCommentsOption, and
// ".tex;.sty" as the text of each filter. A test then changes single fields through Mode(), which
// edits the global record that the predicates read.
class TexPredicatesTest : public SettingsTest {
protected:
    void SetUp() override
    {
        // The base must run first, because Mode() dereferences Settings.LaTeXModeSettings and
        // nothing here allocates it.
        SettingsTest::SetUp();
        LaTeXModeSettings& s = Mode();
        s.Options.fill(1);
        s.Options[FormatCommentsOption] = 0;
        s.Filters.fill(".tex;.sty");
        s.CommentString = "%";
        s.BreakCharacters = "\\%&";
        // The character set is built from BreakCharacters, so this call has to follow the
        // assignment; a later change of the string needs another call.
        RebuildBreakCharSet(s);
        // An empty entry is a prefix of any line. If it matched in this list, "Some text of a
        // paragraph." would count as a break; if it matched in the exceptions, \label{x} would
        // count as excepted.
        s.ParagraphBreaks = {"\\item", "\\section", ""};
        s.ParagraphExceptions = {"\\emph", "\\cite", ""};
    }
    static LaTeXModeSettings& Mode() { return *Settings.LaTeXModeSettings; }
};

}

TEST_F(TexPredicatesTest, SwitchesApplyOnlyToTheTypesOfTheirFilters)
{
    EXPECT_TRUE(IsTexEscape('\\', "a.tex"));
    EXPECT_FALSE(IsTexEscape('/', "a.tex"));
    EXPECT_FALSE(IsTexEscape('\\', "/home/u/a.log"));
    EXPECT_TRUE(IsTexComment("% note", "/home/u/a.sty"));
    EXPECT_FALSE(IsTexComment(" % note", "a.tex")) << "the text must begin with the comment";
    EXPECT_FALSE(IsTexComment("% note", "a.bib"));

    // Only this one filter changes, so a.dtx passes for dollar math while a.tex no longer does.
    // LaTeX math keeps its filter, and its result for a.tex comes from the switch alone.
    Mode().Filters[2] = ".dtx";  // the filter of dollar math
    Mode().Options[LaTeXMathOption] = 0;
    EXPECT_TRUE(IsDollarMathOn("a.dtx"));
    EXPECT_FALSE(IsDollarMathOn("a.tex"));
    EXPECT_FALSE(IsLaTeXMathOn("a.tex")) << "switched off";
    EXPECT_TRUE(IsTexQuotesOn("a.tex"));
    EXPECT_TRUE(IsSkipParametersOn("a.sty"));
    EXPECT_TRUE(IsSkipParametersOn("Makefile")) << "a name without a type passes every filter";
}

TEST_F(TexPredicatesTest, AnEmptyCommentStringBeginsNoComment)
{
    // The empty string is a prefix of any text, so a bare prefix test would take each of these
    // lines for a comment.
    Mode().CommentString.clear();
    for (const char* text : {"% note", "", "text"}) {
        EXPECT_FALSE(IsTexComment(text, "a.tex")) << text;
        EXPECT_TRUE(HasNoTexComment(text, "a.tex")) << text;
    }
    EXPECT_TRUE(IsParagraphLine("Some text.", "a.tex")) << "a line is not taken for a comment";

    // With the record freed, nothing is a comment and no line a paragraph line.
    Settings.LaTeXModeSettings.reset();
    // Mode() must not be called after the reset, since it would dereference a null pointer. The
    // predicates have to test for the missing record themselves.
    EXPECT_FALSE(IsTexComment("% note", "a.tex"));
    EXPECT_FALSE(IsTexEscape('\\', "a.tex"));
    EXPECT_FALSE(IsParagraphLine("Some text.", "a.tex"));
}

TEST_F(TexPredicatesTest, CommentsAreFoundOutsideEscapedCharacters)
{
    Mode().CommentString = "%%";
    struct Case {
        const char* text;
        bool noComment;
    };
    // A comment string of two characters shows how the scan pairs characters. In \\%% the first
    // backslash escapes the second, so both per cent signs are left to begin a comment; a lone %
    // is too short to match.
    const Case cases[] = {
        {"plain text", true},
        {"100\\%% sure", true},    // the escaped per cent sign does not begin "%%"
        {"100\\%%% sure", false},  // the two after it do
        {"a %% b", false},
        {"%%", false},
        {"ends with an escape \\", true},
        {"\\\\%% after an escaped escape", false},
        {"%", true},
    };
    for (const Case& c : cases) {
        // The rows that end in a backslash or in a single % tempt the scan to look at a following
        // character, which this block does not have.
        ExactText text(c.text);
        EXPECT_EQ(c.noComment, HasNoTexComment(text.View(), "a.tex")) << c.text;
    }
    EXPECT_TRUE(HasNoTexComment("", "a.tex"));
    EXPECT_TRUE(HasNoTexComment("a %% b", "a.bib")) << "comments are off for this type";
    Mode().Options[TexCommandsOption] = 0;
    EXPECT_FALSE(HasNoTexComment("100\\%% sure", "a.tex")) << "without TeX commands the backslash escapes nothing";
}

TEST_F(TexPredicatesTest, ListedWordsFollowLeadingBlanks)
{
    // The empty entry stands first: a search that stopped there would miss \item, and one that
    // matched it would accept the line of blanks.
    const std::vector<std::string> list = {"", "\\item", "\\sec"};
    EXPECT_TRUE(StartsWithListedWord("   \\item x", list));
    EXPECT_TRUE(StartsWithListedWord("\\section{A}", list)) << "an entry is a beginning, not a whole word";
    EXPECT_FALSE(StartsWithListedWord("text \\item", list));
    EXPECT_FALSE(StartsWithListedWord("    ", list)) << "the empty entry matches nothing";
    EXPECT_FALSE(StartsWithListedWord("", list));
    EXPECT_FALSE(StartsWithListedWord("\\ite", list));
}

TEST_F(TexPredicatesTest, ParagraphLines)
{
    struct Case {
        const char* line;
        bool paragraph;
    };
    // A break character counts only as the first character of the line. That is why "{\bf bold}
    // text" and "text with 100\% of it" are paragraph lines, although both hold a backslash.
    const Case cases[] = {
        {"Some text of a paragraph.", true},
        {"", false},
        {"$", false},
        {"$$", false},
        {"$$ x^2 $$", false},
        {"$x$ is a number.", true},
        {" indented text", false},
        {"text with % a comment", false},
        {"text with 100\\% of it", true},
        {"\\item first", false},
        {"  \\section{A}", false},           // listed after blanks; also indented
        {"\\label{x}", false},               // a break character not excepted
        {"\\emph{Very} important.", true},   // a break character excepted
        {"& 1 & 2", false},
        {"{\\bf bold} text", true},
    };
    for (const Case& c : cases) {
        ExactText text(c.line);
        EXPECT_EQ(c.paragraph, IsParagraphLine(text.View(), "a.tex")) << c.line;
    }

    // From here on the steps build on each other. The line "  \section{A}" passes only because
    // indented lines were switched on before it, and \label{x} passes only once break characters
    // are off as well.
    LaTeXModeSettings& s = Mode();
    s.Options[DollarMathOption] = 0;
    EXPECT_TRUE(IsParagraphLine("$$", "a.tex")) << "without dollar math";
    s.Options[DollarMathOption] = 1;
    EXPECT_TRUE(IsParagraphLine("$$", "a.log")) << "dollar math off for the type";
    // SetUp leaves this switch alone, so the indented rows above rest on the value the layout
    // record starts with.
    Settings.LayoutSettings->FormatIndentedLines = 1;
    EXPECT_TRUE(IsParagraphLine(" indented text", "a.tex"));
    s.Options[FormatCommentsOption] = 1;
    EXPECT_TRUE(IsParagraphLine("text with % a comment", "a.tex"));
    s.Options[ParagraphBreaksOption] = 0;
    EXPECT_TRUE(IsParagraphLine("  \\section{A}", "a.tex")) << "the break character applies to the first character only";
    s.Options[ParagraphExceptionsOption] = 0;
    EXPECT_FALSE(IsParagraphLine("\\emph{Very} important.", "a.tex"));
    s.Options[BreakCharactersOption] = 0;
    EXPECT_TRUE(IsParagraphLine("\\label{x}", "a.tex"));
}
