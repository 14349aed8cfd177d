// The delimiter checker with the shipped delimiter settings: the report of every error kind
// with the caret and selection it leaves, the constructs that must pass, the options that
// change the judgement, the completion of a bare \end, and closing the open scopes.
#include "core/settings/SettingsRecords.h"
#include "editor/delimiters/CheckScope.h"
#include "editor/delimiters/DelimiterChecker.h"
#include "tests/editor/EditorTestSupport.h"
#include "tests/editor/delimiters/ShippedDelimiters.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Supplies each test with freshly loaded settings, a box recorder and a buffer. Changes to the
// delimiter table build up over the checks of one test and end with it, because the settings are
// freed and loaded again around every test.
class DelimiterCheckerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes gtest skip the test body, so no test goes on to use
        // Settings.DelimiterTable after a failed load.
        ASSERT_TRUE(LoadShippedSettings());
        buffer_ = NewTextBuffer();
    }
    void TearDown() override { FreeShippedSettings(); }

    // Starts from cleared boxes and a new buffer, so box counts, caret, selection and undo records
    // belong to the latest call. A test may therefore call it repeatedly and read buffer_ after
    // each result.
    DelimiterCheckResult Check(const std::string& text, WORD flags = CheckPlain)
    {
        boxes_.Clear();
        buffer_ = NewTextBuffer();
        return CheckWholeText(*buffer_, text, flags);
    }
    // Refers to the live settings, not a copy: an option changed through it holds for the next
    // Check.
    static DelimiterTable& Table() { return *Settings.DelimiterTable; }
    std::string Text() const { return DocumentText(*buffer_); }

    BoxRecorder boxes_;
    std::unique_ptr<TextBuffer> buffer_;
};

struct ErrorCase {
    const char* Name;
    std::string Text;
    std::string Message;
    LONG AnchorCol, CaretCol, Line;  // the offending token stays selected in the error mode
};

std::string Lines(int count, const std::string& line)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += line + "\n";
    return text;
}

// Columns count from 0 and the caret column is one past the token. In "\makeatletter \endgroup"
// the first word has 13 characters and a blank follows, so the offender runs from 14 to 23. For a
// missing name just the command is selected, 2 to 8 in "x \begin itemize". LineLimit selects the
// opening parenthesis instead, as there is no right delimiter to blame. In StackCapacity 100
// parentheses fit and the 101st, at column 100, is the offender.
const ErrorCase ErrorCases[] = {
    {"OtherPair", "(a]", "Right Delimiter \"]\" does not match \"(\".", 2, 3, 0},
    {"ExtraCharacter", "a)", "Extra \")\" or forgotten \"(\".", 1, 2, 0},
    {"OtherEnvironment", "\\begin{itemize}\n\\item x\n\\end{enumerate}",
     "Right Delimiter \"\\end{enumerate}\" does not match \"\\begin{itemize}\".", 0, 15, 2},
    {"BeginWithoutName", "x \\begin itemize", "Delimiters Syntax Error: \n\r\"{<name>}\" missing.", 2, 8, 0},
    {"UnclosedName", "\\begin{abc", "Delimiters Syntax Error: \n\r\"}\" missing.", 0, 10, 0},
    {"BraceAfterLeft", "$\\left{x$", "Delimiters Syntax Error: \n\rLeft Delimiter Missing.", 1, 6, 0},
    {"RightAtLineEnd", "\\right", "Delimiters Syntax Error: \n\rRight Delimiter Missing.", 0, 6, 0},
    {"ExtraFi", "a\n\\fi", "Extra \"\\fi\" or forgotten \"\\if\".", 0, 3, 1},
    {"ExtraRight", "\\right)", "Extra \"\\right)\" or forgotten \"\\left(\".", 0, 7, 0},
    {"ExtraEnd", "\\end{x}", "Extra \"\\end{x}\" or forgotten \"\\begin{x}\".", 0, 7, 0},
    {"FiClosesLeft", "\\left( \\fi", "Right Delimiter \"\\fi\" does not match \"\\left(\".", 7, 10, 0},
    {"ForgottenEscape", "\\(a)", "Right Delimiter \")\" does not match \"\\(\".\r\n\nForgotten \"\\\"?", 3, 4, 0},
    {"ExtraControl", "\\}", "Extra \"\\}\" or forgotten \"\\{\".", 0, 2, 0},
    {"ExtraUserPair", "\\endgroup", "Extra \"\\endgroup\" or forgotten \"\\begingroup\".", 0, 9, 0},
    {"OtherUserPair", "\\makeatletter \\endgroup",
     "Right Delimiter \"\\endgroup\" does not match \"\\makeatletter\".", 14, 23, 0},
    {"PairClosesCharacter", "\\begingroup(\\endgroup", "Right Delimiter \"\\endgroup\" does not match \"(\".", 12, 21, 0},
    {"DollarClosesAcrossParenthesis", "$(a$", "Right Delimiter \"$\" does not match \"(\".", 3, 4, 0},
    {"LineLimit", "(\n" + Lines(51, "x"),
     "Right Delimiter \")\" Expected within 50 lines: assumed missing?\r\n\nRun Setup to change the limit!", 0, 1, 0},
    {"StackCapacity", std::string(101, '('), "Delimiters Stack Capacity Exceeded: 99.", 100, 101, 0},
};

class ErrorKindTest : public DelimiterCheckerTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(ErrorKindTest, StopsAtTheOffendingTokenWithItsMessage)
{
    const ErrorCase& c = GetParam();
    DelimiterCheckResult r = Check(c.Text);
    EXPECT_TRUE(r.Error);
    // Fatal on purpose: the next lines index the first box, which must exist.
    ASSERT_EQ(1u, boxes_.Boxes().size());
    EXPECT_EQ(c.Message, boxes_.Boxes()[0].Text);
    EXPECT_EQ("Tarnel ", boxes_.Boxes()[0].Caption);
    EXPECT_EQ(ErrorTextMode, buffer_->SelectionMode);
    EXPECT_EQ(c.Line, buffer_->CurLine);
    EXPECT_EQ(c.Line, buffer_->AnchorLine);
    EXPECT_EQ(c.AnchorCol, buffer_->AnchorCol);
    EXPECT_EQ(c.CaretCol, buffer_->CurCol);
    // DocumentText ends the last line with a newline even where the loaded text had none, so the
    // expected text gets one too. back() needs a character, so no case may have an empty Text.
    EXPECT_EQ(c.Text + (c.Text.back() == '\n' ? "" : "\n"), Text()) << "a check changes nothing";
}

// Name becomes part of the gtest name, so it must be unique in the table and hold just letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Shipped, ErrorKindTest, ::testing::ValuesIn(ErrorCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(DelimiterCheckerTest, OpenDelimitersAtTheEndAreReportedInnermostFirst)
{
    DelimiterCheckResult r = Check("(");
    EXPECT_EQ("One Right Delimiter Missing:\r\n) ", r.Message);
    // Six delimiters stay open: \begin{a}, \ifx, \left\langle, \{, $$ and $. The report lists
    // their partners from the last opened to the first, and gives \right. for the \left whatever
    // delimiter followed it.
    r = Check("\\begin{a}\n\\ifx\\a\\b\n\\left\\langle \\{ $$a$\n");
    EXPECT_EQ("6 Right Delimiters Missing: \r\n$ $$ \\} \\right. \\fi \\end{a} ", r.Message)
        << "$$ and $ stay apart under strict double/single matching";
    ASSERT_EQ(1u, boxes_.Boxes().size());
    EXPECT_EQ(r.Message, boxes_.Boxes()[0].Text);
    EXPECT_EQ(buffer_->LineCount, buffer_->CurLine) << "a whole-text check ends after the text";

    r = Check(std::string(100, '('));
    EXPECT_FALSE(r.Error) << "a full stack is not an overflow";
    EXPECT_EQ(100, r.MaxDepth);
    // rfind with position 0 can match at the start alone, so this tests the beginning of the
    // message without spelling out 100 parentheses.
    EXPECT_EQ(0, r.Message.rfind("100 Right Delimiters Missing: \r\n) ) ", 0));
}

TEST_F(DelimiterCheckerTest, APassingTextGivesTheSummary)
{
    DelimiterCheckResult r = Check("");
    EXPECT_EQ("No Delimiters Errors Detected.\r\n\nNumber of Delimiters: 0\r\n\nMaximal Stack Depth:  0\r\n", r.Message);
    EXPECT_EQ(0, buffer_->CurLine);
    EXPECT_EQ(0, buffer_->CurCol);

    struct Case {
        const char* Text;
        int Pairs, Depth;
    } passing[] = {
        {"\\begin{a}\n \\begin{a}\n  \\begin{b}\\end{b}\n \\end{a}\n\\end{a}", 3, 3},
        {"$\\left. \\frac{a}{b} \\right)$", 4, 3},
        {"\\left\\langle x \\right\\rangle \\left( y \\right.", 2, 1},
        {"\\ifx\\a\\b x\\else \\ifnum1<2 y\\fi\\fi", 2, 2},
        {"\\newif\\ifdraft \\fi", 1, 1},
        {"$a$ $$b$$\n$$\nc\n$$", 3, 1},
        {"\\begingroup \\makeatletter (x) \\makeatother\\endgroup", 3, 3},
        {"a % ) comment\n100\\% (sure)", 1, 1},
        {"\\$ \\# \\\\(x)", 1, 1},
        {"\\{ \\[ \\] \\}", 2, 2},
    };
    // Pairs counts what was closed, Depth the most that were open at once. "$\left. \frac{a}{b}
    // \right)$" has the dollars, the \left with its \right and two brace pairs: 4 pairs, with
    // dollar, \left and brace open together for depth 3. The braces of an environment name are not
    // counted as pairs, and a delimiter after % is skipped while one after \% counts.
    for (const Case& c : passing) {
        r = Check(c.Text);
        EXPECT_FALSE(r.Error) << c.Text << ": " << r.Message;
        EXPECT_EQ(c.Pairs, r.ClosedPairs) << c.Text;
        EXPECT_EQ(c.Depth, r.MaxDepth) << c.Text;
        EXPECT_EQ(0, r.OpenAtEnd) << c.Text;
    }
}

TEST_F(DelimiterCheckerTest, OptionsDecideWhatMatches)
{
    // Each option stays off for the rest of the test, so every later check runs with the earlier
    // ones off as well. Keep the order when adding a check, or set the option again first.
    Table().Options &= ~static_cast<DWORD>(StrictLeftRightMatching);
    EXPECT_FALSE(Check("(a]").Error);
    Table().Options &= ~static_cast<DWORD>(MatchEnvironmentNames);
    EXPECT_FALSE(Check("\\begin{itemize}\\end{enumerate}").Error);
    Table().Options &= ~static_cast<DWORD>(StrictDoubleSingleMatching);
    EXPECT_FALSE(Check("$$a$").Error) << "the single dollar closes the double one";
    Table().Options &= ~static_cast<DWORD>(StrictControlPlainMatching);
    EXPECT_FALSE(Check("\\(a)").Error);
    // The closing parenthesis comes after 60 lines, beyond the limit of 50 that would otherwise
    // stop the check.
    Table().Options &= ~static_cast<DWORD>(ApplyLineLimits);
    EXPECT_FALSE(Check("(\n" + Lines(60, "x") + ")").Error);
    // With these constructs off, \end, \fi, \right and \begin pass as ordinary words, although
    // none of them has a partner here. The braces of {a} still match each other.
    Table().Options &= ~static_cast<DWORD>(LaTeXEnvironmentDelimiters | TexIfFiDelimiters | TexLeftRightDelimiters);
    EXPECT_FALSE(Check("\\end{a} \\fi \\right. \\begin x").Error);

    // Entries is indexed by the delimiter's character.
    Table().Entries[')'].Flags |= DelimiterIgnoreInMath;
    EXPECT_FALSE(Check("a) b").Error) << "an extra right delimiter that may be ignored";
    Table().Entries['['].Flags &= static_cast<WORD>(~DelimiterPlain);
    EXPECT_FALSE(Check("[ \\[ \\]").Error) << "only the escaped bracket counts";
}

TEST_F(DelimiterCheckerTest, ABareEndTakesTheNameOfItsBeginAndUndoesWithTheCheck)
{
    Table().Options |= AutoInsertEndName;
    DelimiterCheckResult r = Check("\\begin{x}\n\\end (a)\n\\begin{y}\\end{} z\n");
    EXPECT_FALSE(r.Error) << r.Message;
    // The three pairs are the x environment, the parentheses and the y environment. Both forms get
    // their name: \end without braces gains "{x}", and \end{} gains "y" between its braces.
    EXPECT_EQ(3, r.ClosedPairs);
    EXPECT_EQ("\\begin{x}\n\\end{x} (a)\n\\begin{y}\\end{y} z\n", Text());
    // One call takes back both insertions, so the check must record them as a single undo step.
    EXPECT_EQ(2, buffer_->Undo());
    EXPECT_EQ("\\begin{x}\n\\end (a)\n\\begin{y}\\end{} z\n", Text());

    // A line that cannot take the name: judged by the names as they stand.
    std::string full = "\\begin{x}\\end" + std::string(static_cast<std::size_t>(buffer_->MaxLineLength) - 13, ' ');
    // "\begin{x}\end" has 13 characters, so the blanks bring the line to exactly MaxLineLength and
    // "{x}" finds no room. The final letter keeps the line from ending in blanks.
    full.back() = 'z';
    r = Check(full);
    EXPECT_TRUE(r.Error);
    EXPECT_EQ("Right Delimiter \"\\end{}\" does not match \"\\begin{x}\".", r.Message);
}

TEST_F(DelimiterCheckerTest, ClosingTheScopesInsertsTheMissingRightDelimiters)
{
    const std::string text = "\\begin{a}\n  \\begin{b}\n  x \\( (y z\ntail\n";
    buffer_->FileNameRef = "a.tex";
    LoadDocument(*buffer_, text);
    buffer_->MoveTo(9, 2);  // after "(y"
    DelimiterCheckView view;
    CheckStretch s = ChooseCheckStretch(*buffer_, CheckFlagsOfCode(CloseCode), 40);
    ASSERT_EQ(0, s.Earlier.Line) << "the scope starts at the outer \\begin";
    DelimiterCheckResult r = DelimiterChecker(*buffer_, view).Check(s.Flags, s.Earlier, s.Later);
    EXPECT_TRUE(r.Completed);
    EXPECT_TRUE(boxes_.Boxes().empty());
    // The parentheses are closed at the caret, on the same line. Each \end goes on its own line
    // with the indentation of its \begin, two blanks for b and none for a, and the " z" behind the
    // caret moves below them.
    EXPECT_EQ("\\begin{a}\n  \\begin{b}\n  x \\( (y) \\)\n  \\end{b}\n\\end{a}\n z\ntail\n", Text());
    EXPECT_EQ(1, buffer_->SelectionMode);
    EXPECT_EQ(9, buffer_->AnchorCol);
    EXPECT_EQ(2, buffer_->AnchorLine);
    EXPECT_EQ(7, buffer_->CurCol);
    EXPECT_EQ(4, buffer_->CurLine);
    // A single Undo removes every inserted delimiter and line break.
    buffer_->Undo();
    EXPECT_EQ(text, Text());

    // At the end of a whole text.
    buffer_ = NewTextBuffer();
    buffer_->FileNameRef = "a.tex";
    LoadDocument(*buffer_, "\\begin{a}\n(x\n");
    s = ChooseCheckStretch(*buffer_, CheckFlagsOfCode(CloseCode), 40);
    DelimiterChecker(*buffer_, view).Check(s.Flags, s.Earlier, s.Later);
    // The text ends on an empty line, so here the parenthesis gets a line of its own.
    EXPECT_EQ("\\begin{a}\n(x\n)\n\\end{a}\n", Text());

    // At the end of a selection, on a blank line with the caret beyond its start.
    buffer_ = NewTextBuffer();
    buffer_->FileNameRef = "a.tex";
    LoadDocument(*buffer_, "\\begin{a}\n(x\n   \nrest");
    buffer_->MoveTo(3, 2);
    buffer_->SelectionMode = 1;
    buffer_->AnchorCol = 0;
    buffer_->AnchorLine = 0;
    s = ChooseCheckStretch(*buffer_, CheckFlagsOfCode(CloseCode), 40);
    DelimiterChecker(*buffer_, view).Check(s.Flags, s.Earlier, s.Later);
    // The three blanks of the caret line are gone and ")" takes their place at column 0; "rest",
    // outside the selection, follows on its own line.
    EXPECT_EQ("\\begin{a}\n(x\n)\n\\end{a}\nrest\n", Text());
}

TEST_F(DelimiterCheckerTest, TheScopeIsFoundByWalkingUpFromTheCaret)
{
    buffer_->FileNameRef = "a.tex";
    struct Case {
        const char* Text;
        LONG CaretLine, Start;
    } cases[] = {
        {"a\n\nb\nc\nd", 4, 2},                               // up to the empty line
        {"a\nb\nc", 2, 0},                                     // up to line 0
        {"x\n\\begin{a}\n\\begin{b}\ny\nz", 4, 1},             // the run of opening lines
        {"x\n\n\\[\n\\begin{b}\ny", 4, 2},                     // \[ opens a scope too
        {"\\begin{a}\nx\n\n\n", 4, 0},                         // an empty caret line passes openings
    };
    for (const Case& c : cases) {
        buffer_ = NewTextBuffer();
        LoadDocument(*buffer_, c.Text);
        buffer_->MoveTo(0, c.CaretLine);
        buffer_->MoveTo(1, c.CaretLine);
        CheckStretch s = ChooseCheckStretch(*buffer_, CheckPlain, 40);
        EXPECT_TRUE(s.Scope) << c.Text;
        EXPECT_EQ(c.Start, s.Earlier.Line) << c.Text;
        EXPECT_EQ(CheckPlain | CheckSummary, s.Flags) << c.Text;
    }
    buffer_ = NewTextBuffer();
    LoadDocument(*buffer_, "a\nb\nc\nd");
    buffer_->MoveTo(1, 1);
    buffer_->SelectionMode = 1;
    buffer_->AnchorCol = 1;
    buffer_->AnchorLine = 3;
    CheckStretch s = ChooseCheckStretch(*buffer_, CheckFollow, 2);
    EXPECT_EQ(1, s.Earlier.Line);
    EXPECT_EQ(3, s.Later.Line);
    EXPECT_EQ(3, buffer_->CurLine) << "the caret is the later end";
    EXPECT_EQ(CheckFollow | CheckSummary, s.Flags) << "more lines than the window shows";
}

}
