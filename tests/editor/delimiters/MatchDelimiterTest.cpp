// The jump to the matching delimiter and the flash after a typed one, with the shipped
// delimiter settings: which token is chosen, where the caret lands, the warnings, and which
// partner a typed delimiter finds within its bounds.
#include "core/settings/SettingsRecords.h"
#include "editor/delimiters/MatchDelimiter.h"
#include "tests/editor/EditorTestSupport.h"
#include "tests/editor/delimiters/ShippedDelimiters.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// SetUp reads the shipped settings anew for each test and TearDown frees them, so a test may clear
// bits in Table().Options without touching the next test. Within one test such a change stays,
// because Load replaces just the buffer.
class MatchDelimiterTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(LoadShippedSettings()); }
    void TearDown() override { FreeShippedSettings(); }

    // Makes a new buffer per text, so the caret of an earlier case cannot leak into the next.
    void Load(const std::string& text)
    {
        buffer_ = NewTextBuffer();
        buffer_->FileNameRef = "a.tex";
        LoadDocument(*buffer_, text);
    }
    // Returns what the jump returned; the caret it moved is read from buffer_, which stays until
    // the next Load. The recorder is emptied first, so boxes found afterwards belong to this jump
    // alone.
    bool Jump(const std::string& text, LONG col, LONG line)
    {
        Load(text);
        buffer_->MoveTo(col, line);
        boxes_.Clear();
        DelimiterCheckView view;
        return JumpToMatchingDelimiter(*buffer_, view);
    }
    // col is the index of the typed character itself, not the caret position behind it: in "x (a)"
    // column 4 is the closing parenthesis. FindFlashPartner takes the line before the column, the
    // reverse of MoveTo and of this helper.
    FlashResult Flash(const std::string& text, LONG col, LONG line, LONG pageLines = 20)
    {
        Load(text);
        return FindFlashPartner(*buffer_, line, col, pageLines);
    }
    static DelimiterTable& Table() { return *Settings.DelimiterTable; }

    BoxRecorder boxes_;
    std::unique_ptr<TextBuffer> buffer_;
};

std::string Repeat(int count, const std::string& line)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += line + "\n";
    return text;
}

// A forward jump ends behind the partner's last character, a backward one on the partner's first.
// In "(  )" with the caret at 2, "(" ends at 1 and ")" starts at 3, both one column away; landing
// at 4 shows that the left one was taken, since starting from ")" would end at 0.
TEST_F(MatchDelimiterTest, TheJumpGoesFromTheNearestDelimiterToItsPartner)
{
    struct Case {
        const char* Name;
        std::string Text;
        LONG Col, Line, ToCol, ToLine;
    } cases[] = {
        {"inside \\begin, not the parenthesis", "(a) \\begin{x}\n\\begin{x}\n\\end{x}\n\\end{x}", 8, 0, 7, 3},
        {"equal distance: the left one", "(  )", 2, 0, 4, 0},
        {"backward from \\end onto \\begin", "\\begin{a}\n \\begin{b}\\end{b}\n\\end{a}", 3, 2, 0, 0},
        {"\\if nests with \\fi", "\\ifx\\a\\b \\ifnum1<2 \\fi\n\\else\\fi", 1, 0, 8, 1},
        {"\\left. finds \\right)", "\\left. x \\right) y", 0, 0, 16, 0},
        {"a toggled dollar before it goes forward", "$a$ $b$", 0, 0, 3, 0},
        {"a toggled dollar after it goes backward", "$a$ $b$", 3, 0, 0, 0},
        {"$$ passes single dollars", "$$ $a$ $$", 0, 0, 9, 0},
        {"a user pair", "\\begingroup \\begingroup x \\endgroup\n\\endgroup", 2, 0, 9, 1},
        {"an empty caret line takes the line above", "(a)\n", 0, 1, 0, 0},
        {"comments and escaped dollars are passed", "( % )\n\\$ )", 0, 0, 4, 1},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Jump(c.Text, c.Col, c.Line)) << c.Name << ": " << (boxes_.Texts().empty() ? "" : boxes_.Texts()[0]);
        EXPECT_EQ(c.ToLine, buffer_->CurLine) << c.Name;
        EXPECT_EQ(c.ToCol, buffer_->CurCol) << c.Name;
        EXPECT_TRUE(boxes_.Boxes().empty()) << c.Name;
    }
}

TEST_F(MatchDelimiterTest, TheJumpSaysWhyItFoundNothing)
{
    struct Case {
        const char* Name;
        std::string Text;
        LONG Col, Line;
        std::string Message;
    } cases[] = {
        {"no delimiter", "\nplain text\n\n", 2, 1,
         "No delimiter to be matched in this line.\n\rPlease select a delimiter to be matched..."},
        {"\\end without \\begin", "a\n\\end{x}", 0, 1, "Matching Delimiter not Found (backward)..."},
        {"a closing token of another kind", "(\n\\end{x}\nx", 0, 0,
         "Matching Delimiter not Found (forward)...\n\r*** \\begin...\\end  ?"},
        {"a right delimiter closes no \\if", "\\ifx )", 1, 0, "Matching Delimiter not Found (forward)...\n\r*** left...right ?"},
        {"too many tokens on the caret line", std::string(3334, '('), 0, 0, "Too many Delimiters in a line!"},
        {"too many tokens on a later line", "(\n" + std::string(3334, '['), 0, 0,
         "Matching Delimiter not Found (forward)...\n\rToo many Delimiters in a line!"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(Jump(c.Text, c.Col, c.Line)) << c.Name;
        ASSERT_EQ(1u, boxes_.Boxes().size()) << c.Name;
        EXPECT_EQ(c.Message, boxes_.Boxes()[0].Text) << c.Name;
        EXPECT_EQ("Tarnel ", boxes_.Boxes()[0].Caption) << c.Name;
    }
    // The limit lies between 3,333 and 3,334 tokens: here the line is still accepted, and the
    // warning is the plain one about a missing partner.
    EXPECT_FALSE(Jump(std::string(3333, '('), 0, 0)) << "3,333 tokens are scanned";
    EXPECT_EQ("Matching Delimiter not Found (forward)...", boxes_.Texts().at(0));
}

TEST_F(MatchDelimiterTest, ATypedDelimiterFindsItsPartnerWithinItsBounds)
{
    // Counts says whether the typed character takes part in matching, Found whether a partner
    // turned up within the bounds, and Fits whether the two kinds agree.
    FlashResult r = Flash("x (a)", 4, 0);
    EXPECT_TRUE(r.Counts && r.Found && r.Fits);
    EXPECT_EQ(4, r.TokenCol);
    EXPECT_EQ(1, r.TokenLength);
    EXPECT_EQ(2, r.PartnerCol);
    EXPECT_EQ(1, r.PartnerLength);

    r = Flash("(a\n\\{ (b) x\n\\}", 1, 2);
    EXPECT_TRUE(r.Found && r.Fits) << "an escaped brace after the nested parentheses";
    EXPECT_EQ(0, r.TokenCol);
    EXPECT_EQ(2, r.TokenLength);
    EXPECT_EQ(1, r.PartnerLine);
    EXPECT_EQ(0, r.PartnerCol);

    r = Flash("(a]", 2, 0);
    EXPECT_TRUE(r.Found);
    EXPECT_FALSE(r.Fits) << "strict left/right matching";
    r = Flash("a)", 1, 0);
    EXPECT_TRUE(r.Counts);
    EXPECT_FALSE(r.Found);
    r = Flash("( x\n%(\n)", 0, 2);
    EXPECT_TRUE(r.Found) << "the parenthesis in the comment is passed";
    EXPECT_EQ(0, r.PartnerLine);
    EXPECT_FALSE(Flash("% (a", 2, 0).Counts) << "typed inside a comment";
    EXPECT_FALSE(Flash("a$$", 1, 0).Counts) << "typed before a dollar sign";
    EXPECT_FALSE(Flash("\\$", 1, 0).Counts) << "an escaped dollar sign";

    // The dollars stand at 0, 1, 3, 5 and 6. The one typed at 6 joins the one at 5 into a token of
    // length 2, which skips the single dollar at 3 and pairs with columns 0 and 1.
    r = Flash("$$a$ $$", 6, 0);
    EXPECT_TRUE(r.Found && r.Fits);
    EXPECT_EQ(5, r.TokenCol);
    EXPECT_EQ(2, r.TokenLength);
    EXPECT_EQ(0, r.PartnerCol) << "the doubled dollar passes the single one";

    r = Flash("(\n" + Repeat(30, "x") + "[x])\n", 0, 0);
    EXPECT_TRUE(r.Found && r.Fits) << "the left search looks forward past nested pairs";
    EXPECT_EQ(31, r.PartnerLine);
    EXPECT_EQ(3, r.PartnerCol);

    // Four pages and ten lines, and the line limit of the typed character.
    const std::string far = "(\n" + Repeat(60, "x") + ")";
    EXPECT_FALSE(Flash(far, 0, 61).Found) << "beyond the line limit of 50";
    // The opening delimiter is 61 lines up. Without the limit of 50 just the page bound is left: 4
    // x 20 + 10 = 90 lines reach it, 4 x 10 + 10 = 50 do not.
    Table().Options &= ~static_cast<DWORD>(ApplyLineLimits);
    EXPECT_TRUE(Flash(far, 0, 61, 20).Found);
    EXPECT_FALSE(Flash(far, 0, 61, 10).Found) << "beyond 4 x 10 + 10 lines";
    const std::string dollars = "$\n" + Repeat(60, "x") + "$";
    EXPECT_TRUE(Flash(dollars, 0, 61, 20).Found);
    EXPECT_FALSE(Flash(dollars, 0, 61, 10).Found) << "a toggled delimiter is bounded too";

    // The bits are cleared one after the other and stay cleared: first parentheses stop counting
    // while the dollar still finds its partner, then the dollar stops too.
    Table().Options &= ~static_cast<DWORD>(AutoMatchLeftRight);
    EXPECT_FALSE(Flash("(a)", 2, 0).Counts);
    EXPECT_TRUE(Flash("$a$", 2, 0).Found);
    Table().Options &= ~static_cast<DWORD>(AutoMatchToggled);
    EXPECT_FALSE(Flash("$a$", 2, 0).Counts);
}

}
