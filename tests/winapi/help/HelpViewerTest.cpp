// The help file and the help viewer: reading and refusing files, the keyword index, and
// WinHelp's commands opening the viewer on its pages, its search, links and Back.
#include "winapi/help/HelpFile.h"
#include "winapi/help/HelpViewer.h"
#include "winapi/help/WinHelp.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/WindowsTest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {
using ::testing::ElementsAre;

// The first line is the signature a help file must begin with. @page takes a name up to the first
// blank and then the title, so "find Find Text" is the page "find" with the title "Find Text".
// @keys separates its keywords with semicolons. The four pages have 1, 3, 2 and 0 keywords, which
// makes the 6 entries that a blank search lists.
constexpr const char* SmallHelp =
    "Tarnel help file\n"
    "Text before the first page is skipped.\n"
    "@page contents Contents\n"
    "@keys Contents\n"
    "<h1>Contents</h1><a href=\"find\">Find</a> <a href=\"replace\">Replace</a>\n"
    "@page find Find Text\n"
    "@keys Find Text; Search Text; Text Search\n"
    "<h1>Find</h1><a href=\"replace\">Replace</a>\n"
    "@page replace Replace Text\n"
    "@keys Replace Text; Replace Prompt\n"
    "<h1>Replace</h1>\n"
    "@page help-on-help Using Help\n"
    "<h1>Using Help</h1>\n";

class HelpViewerTest : public WindowsTest {
protected:
    void TearDown() override
    {
        // Closed before the base class cleans up, so no viewer stays open for the next test, which
        // may begin by expecting none.
        CloseHelpViewer();
        WindowsTest::TearDown();
    }
    // HELP_KEY carries its keyword as a pointer inside the integer data argument, so the text has
    // to stay alive at least for the length of the call.
    BOOL Key(const char* keyword) { return WinHelp(0, file.c_str(), HELP_KEY, reinterpret_cast<std::uintptr_t>(keyword)); }
    ScratchFolder folder;
    // Has to stay below folder: members are initialised in the order of their declaration, and
    // this one writes through folder.
    std::string file = folder.Write("tarnel.hlp", SmallHelp);
};

TEST(HelpFileTest, PagesKeywordsAndLinksAreRead)
{
    HelpFile help;
    std::string error;
    ASSERT_TRUE(ParseHelpText(SmallHelp, help, error)) << error;
    ASSERT_EQ(help.Pages.size(), 4u);
    EXPECT_EQ(help.Pages[1].Title, "Find Text");
    EXPECT_THAT(help.Pages[1].Keywords, ElementsAre("Find Text", "Search Text", "Text Search"));
    EXPECT_EQ(help.FindKeyword("  replace prompt ")->Name, "replace") << "case and blanks ignored";
    // Two keywords begin with "Replace", but neither is equal to it. Finding partial matches is
    // the task of Search.
    EXPECT_EQ(help.FindKeyword("Replace"), nullptr) << "a keyword is matched whole";
    EXPECT_EQ(help.FindKeyword(" "), nullptr);
    // The links are the href targets in page order, not the words shown for them.
    EXPECT_THAT(HelpPageLinks(help.Pages[0]), ElementsAre("find", "replace"));
    EXPECT_TRUE(help.Pages[3].Keywords.empty());
}

TEST(HelpFileTest, TheSearchListsKeywordsThatBeginWithTheTextFirst)
{
    HelpFile help;
    std::string error;
    ASSERT_TRUE(ParseHelpText(SmallHelp, help, error));
    // Joins each entry's keyword and page into one string, so that a single comparison checks the
    // matches, their order and the pages they lead to.
    auto keys = [&](const char* text) {
        std::vector<std::string> out;
        for (const HelpIndexEntry& e : help.Search(text))
            out.push_back(e.Keyword + ">" + e.Page);
        return out;
    };
    // Both keywords begin with the text, so they come alphabetically, although the file names
    // Replace Text first.
    EXPECT_THAT(keys("re"), ElementsAre("Replace Prompt>replace", "Replace Text>replace"));
    // Only Text Search begins with the text and so leads. The other three merely contain it and
    // follow in alphabetical order.
    EXPECT_THAT(keys("TEXT"),
                ElementsAre("Text Search>find", "Find Text>find", "Replace Text>replace", "Search Text>find"));
    EXPECT_EQ(keys(" ").size(), 6u) << "a blank lists every keyword";
    EXPECT_TRUE(keys("zebra").empty());
}

TEST(HelpFileTest, FilesThatAreNoHelpFilesAreRefusedWithTheReason)
{
    struct Row {
        const char* Name;
        const char* Text;
        const char* Reason;
    };
    const Row rows[] = {
        {"empty", "", "it is empty"},
        {"another file", "[Settings]\n@page a A\n", "it does not begin with"},
        {"a page without a title", "Tarnel help file\n@page lonely\n", "line 2: a page needs a name and a title"},
        {"a name used twice", "Tarnel help file\n@page a A\n@page a B\n", "line 3: the page \"a\" is there twice"},
    };
    for (const Row& row : rows) {
        HelpFile help;
        std::string error;
        EXPECT_FALSE(ParseHelpText(row.Text, help, error)) << row.Name;
        EXPECT_THAT(error, ::testing::HasSubstr(row.Reason)) << row.Name;
    }
    HelpFile help;
    std::string error;
    EXPECT_FALSE(ReadHelpFile("/nonexistent/tarnel.hlp", help, error));
    EXPECT_EQ(error, "it cannot be opened");
}

TEST_F(HelpViewerTest, ContentsKeywordsAndHelpOnHelpOpenTheirPages)
{
    EXPECT_FALSE(GetHelpViewerState().Open);
    ASSERT_TRUE(WinHelp(0, file.c_str(), HELP_CONTENTS, 0));
    HelpViewerState s = GetHelpViewerState();
    EXPECT_TRUE(s.Open);
    EXPECT_EQ(s.Page, "contents");
    EXPECT_EQ(s.Title, "Tarnel Help - Contents");
    EXPECT_EQ(s.File, file);

    // The keyword matches without regard to case, so its page opens directly and no search is
    // needed.
    ASSERT_TRUE(Key("search text"));
    EXPECT_EQ(GetHelpViewerState().Page, "find");
    // Goes to the page named help-on-help, which has no keywords and could not be reached through
    // HELP_KEY.
    ASSERT_TRUE(WinHelp(0, file.c_str(), HELP_HELPONHELP, 0));
    EXPECT_EQ(GetHelpViewerState().Page, "help-on-help");
    EXPECT_EQ(GetHelpViewerState().Title, "Tarnel Help - Using Help");

    EXPECT_TRUE(WinHelp(0, file.c_str(), HELP_QUIT, 0));
    EXPECT_FALSE(GetHelpViewerState().Open);
    EXPECT_TRUE(WinHelp(0, file.c_str(), HELP_QUIT, 0)) << "quitting without a viewer is no failure";
}

TEST_F(HelpViewerTest, ABlankOpensTheSearchAndAnUnknownKeywordSearchesForIt)
{
    ASSERT_TRUE(Key(" "));
    HelpViewerState s = GetHelpViewerState();
    EXPECT_TRUE(s.Open);
    EXPECT_TRUE(s.SearchFocused);
    EXPECT_EQ(s.SearchText, "");
    EXPECT_EQ(s.Matches.size(), 6u);
    EXPECT_EQ(s.Page, "contents") << "the contents stay beside the search";

    // "Repl" is no whole keyword, so the request turns into a search for that text instead of
    // failing.
    ASSERT_TRUE(Key("Repl"));
    s = GetHelpViewerState();
    EXPECT_EQ(s.SearchText, "Repl");
    EXPECT_THAT(s.Matches, ElementsAre("Replace Prompt", "Replace Text"));

    // WinHelp succeeds even when nothing matches: the viewer is open, and its note quotes the text
    // that was looked for.
    ASSERT_TRUE(Key("Tabs Setup"));
    s = GetHelpViewerState();
    EXPECT_TRUE(s.Matches.empty());
    EXPECT_EQ(s.SearchNote, "No topic matches \"Tabs Setup\". Try a shorter word.");
}

TEST_F(HelpViewerTest, TypingInTheSearchAndEnterOpenTheFirstMatch)
{
    ASSERT_TRUE(Key(" "));
    ASSERT_TRUE(TypeInHelpSearch("prompt"));
    EXPECT_THAT(GetHelpViewerState().Matches, ElementsAre("Replace Prompt"));
    // The second argument presses Enter. The empty text leaves "prompt" in the field; had it
    // cleared the field, all six keywords would be listed and Contents, not Replace Prompt, would
    // come first.
    ASSERT_TRUE(TypeInHelpSearch("", true));
    EXPECT_EQ(GetHelpViewerState().Page, "replace");
}

TEST_F(HelpViewerTest, LinksOpenTheirPagesAndBackReturns)
{
    ASSERT_TRUE(WinHelp(0, file.c_str(), HELP_CONTENTS, 0));
    EXPECT_FALSE(HelpGoBack()) << "nothing before the first page";
    ASSERT_TRUE(ClickHelpLink("find"));
    ASSERT_TRUE(ClickHelpLink("replace"));
    // A refused click adds nothing to the history. The pages visited are contents, find and
    // replace, so the first Back leads to find and the second to contents.
    EXPECT_FALSE(ClickHelpLink("contents")) << "the replace page has no such link";
    EXPECT_EQ(GetHelpViewerState().Page, "replace");
    ASSERT_TRUE(HelpGoBack());
    EXPECT_EQ(GetHelpViewerState().Page, "find");
    ASSERT_TRUE(HelpGoBack());
    EXPECT_EQ(GetHelpViewerState().Page, "contents");
}

TEST_F(HelpViewerTest, AFileThatCannotBeShownGivesFalseAndNoViewer)
{
    std::string damaged = folder.Write("damaged.hlp", "MZ\x90\x00 not a help file");
    // The signature is right but no @page follows, and a file without pages is refused as well.
    std::string noPages = folder.Write("empty.hlp", "Tarnel help file\nno pages\n");
    for (const std::string& path : {damaged, noPages, folder / "missing.hlp", std::string()}) {
        EXPECT_FALSE(WinHelp(0, path.c_str(), HELP_CONTENTS, 0)) << path;
        EXPECT_FALSE(WinHelp(0, path.c_str(), HELP_KEY, reinterpret_cast<std::uintptr_t>("Find Text"))) << path;
    }
    EXPECT_FALSE(GetHelpViewerState().Open);
    // The file is good from here on, so these two refusals are due to the command and its data
    // alone, and they too must leave no viewer open.
    EXPECT_FALSE(WinHelp(0, file.c_str(), HELP_KEY, 0)) << "HELP_KEY needs its text";
    EXPECT_FALSE(WinHelp(0, file.c_str(), 0x0105, 0)) << "a command the viewer does not know";
    EXPECT_FALSE(GetHelpViewerState().Open);
}

TEST_F(HelpViewerTest, AnEditedFileShowsAtTheNextRequest)
{
    ASSERT_TRUE(Key("Find Text"));
    // Rewrites the file while the viewer is open on it. The tabs page can appear only if the next
    // WinHelp call reads the file again. SmallHelp ends with a line break, so the added @page
    // starts a line of its own, as it must.
    folder.Write("tarnel.hlp", std::string(SmallHelp) + "@page tabs Tabs Setup\n@keys Tabs Setup\n<h1>Tabs</h1>\n");
    ASSERT_TRUE(Key("Tabs Setup"));
    EXPECT_EQ(GetHelpViewerState().Page, "tabs");
}
}  // namespace
