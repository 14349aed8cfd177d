// What a document answers other windows: the %-parameter values, the lines for the page
// printer, and the items gathered for a macro list dialog.
#include "core/services/PrivateMessages.h"
#include "editor/DocumentRequests.h"
#include "editor/DocumentServices.h"
#include "editor/ListGathering.h"
#include "editor/PrintLines.h"
#include "tests/editor/DocumentTestSupport.h"
#include "tests/editor/EditorTestSupport.h"
#include "tests/support/RecordingWindow.h"
#include "winapi/user/Queue.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Open has to come first in each test: the other helpers work on the document it stores and do not
// check for null.
class DocumentServicesTest : public DocumentFixture {
protected:
    DocumentWindow* Open(const std::string& text)
    {
        doc = OpenDocument("a.tex", text, 40, 10);
        return doc;
    }
    TextBuffer& B() { return doc->Buffer; }
    // Sets a selection of mode 1 without repainting, since these tests read answers and not
    // pixels. The caret moves first and the anchor is assigned afterwards; the anchor may lie on
    // either side of it.
    void Select(LONG anchorCol, LONG anchorLine, LONG col, LONG line, bool block = false)
    {
        B().MoveTo(col, line);
        B().AnchorCol = anchorCol;
        B().AnchorLine = anchorLine;
        B().SelectionMode = 1;
        B().ColumnBlock = block ? 1 : 0;
    }
    // Returns a parameter's value and checks that the reported length matches the text. A negative
    // result, for an unknown code, must still leave an empty string in the buffer.
    std::string Value(char code)
    {
        char out[512];
        LONG n = DocumentParameterValue(*doc, code, out, sizeof out);
        EXPECT_EQ(n < 0 ? 0u : static_cast<std::size_t>(n), std::strlen(out)) << code;
        return out;
    }
    // The lines the printer is handed, each as "line:text".
    std::vector<std::string> PrintedLines(bool selectionOnly)
    {
        std::vector<std::string> lines;
        SendMessage(doc->Handle, UM_PRINT_BEGIN, selectionOnly ? 1 : 0, 0);
        // The text is taken with its length, because a line cut at the selection's end need not be
        // terminated there; a null text is read as empty.
        PrintLineText line;
        // The limit of 100 ends the loop even if the document never reports its last line, so such
        // an error shows as a wrong list and not as a hang.
        while (GetNextPrintLine(*doc, line) && lines.size() < 100)
            lines.push_back(std::to_string(line.Line) + ":" + std::string(line.Text ? line.Text : "", line.Length));
        // Ends the run, so the next one starts from the beginning.
        SendMessage(doc->Handle, UM_PRINT_END, 0, 0);
        return lines;
    }

    DocumentWindow* doc = nullptr;
};

TEST_F(DocumentServicesTest, ParameterValues)
{
    // In the first line the command fills columns 2 to 9 and "word" columns 18 to 21, so column 22
    // is the position just after the word.
    Open("  \\section{Intro} word\nsecond line\n");
    struct Case {
        const char* What;
        LONG Col, Line;
        // The value 3 is a stream within the caret's line, from column 7 to the caret.
        int Selection;  // 0 none, 1 stream from (2, 0), 2 column block from (2, 0)
        char Code;
        const char* Value;
    };
    const Case cases[] = {
        {"%W on the blanks before a command", 0, 0, 0, 'W', "\\section"},
        {"%w there", 0, 0, 0, 'w', ""},
        {"%w inside the command", 5, 0, 0, 'w', "\\section"},
        {"%w just after a word", 22, 0, 0, 'w', "word"},
        {"%W past the line's end", 15, 1, 0, 'W', ""},
        {"%L", 3, 1, 0, 'L', "second line"},
        {"%X", 3, 1, 0, 'X', "2"},
        {"%Y", 3, 1, 0, 'Y', "4"},
        {"%x without a selection", 3, 1, 0, 'x', "0"},
        {"%y without a selection", 3, 1, 0, 'y', "0"},
        {"%s without a selection", 3, 1, 0, 's', "0"},
        {"%s of a stream", 5, 1, 1, 's', "1"},
        {"%x of a stream", 5, 1, 1, 'x', "1"},
        {"%y of a stream", 5, 1, 1, 'y', "3"},
        {"%S of a stream over two lines", 5, 1, 1, 'S', ""},
        {"%s of a column block", 5, 1, 2, 's', "16"},
        {"%S of a column block", 5, 1, 2, 'S', "con"},
        {"%S within the caret line, blanks past its end", 14, 1, 3, 'S', "line   "},
        {"no such parameter", 0, 0, 0, 'F', ""},
    };
    for (const Case& c : cases) {
        // Clears the selection of the case before, since a case without one sets nothing itself.
        B().SelectionMode = 0;
        B().ColumnBlock = 0;
        B().MoveTo(c.Col, c.Line);
        if (c.Selection == 3)
            Select(7, c.Line, c.Col, c.Line);
        else if (c.Selection)
            Select(2, 0, c.Col, c.Line, c.Selection == 2);
        EXPECT_EQ(c.Value, Value(c.Code)) << c.What;
    }
    char out[4];
    // An unknown code is told apart from an empty value by -1, where an empty value gives 0.
    EXPECT_EQ(-1, DocumentParameterValue(*doc, 'F', out, sizeof out));
    EXPECT_FALSE(IsDocumentParameter('F'));
    EXPECT_TRUE(IsDocumentParameter('w'));
}

TEST_F(DocumentServicesTest, ValuesOfALongLineAreCutToTheBufferNeverPastIt)
{
    std::string line;
    // Each seventh character is a blank, so the line starts with "abcdef" and a blank, and words
    // stay short while the line grows far past the output buffer.
    for (int i = 0; line.size() < 11110; ++i)
        line += i % 7 == 6 ? ' ' : static_cast<char>('a' + i % 26);
    line.resize(11110);
    Open(line + "\n");
    // The caret is at column 3 and the anchor at the line's end, so both the line and the
    // selection exceed the buffer, and the caret stands inside the first word.
    Select(11110, 0, 3, 0);
    struct Case {
        char Code;
        std::string Value;
    };
    // A buffer of 512 holds 511 characters and the terminator. The selected text starts at column
    // 3, while the word is given from its first letter although the caret is in its middle.
    const Case cases[] = {{'L', line.substr(0, 511)}, {'S', line.substr(3, 511)}, {'W', "abcdef"}, {'w', "abcdef"}};
    for (const Case& c : cases) {
        // Exactly 512 bytes on the heap: a write past them is caught by the sanitizer.
        std::vector<char> out(512, '#');
        LONG n = DocumentParameterValue(*doc, c.Code, out.data(), static_cast<LONG>(out.size()));
        EXPECT_EQ(static_cast<LONG>(c.Value.size()), n) << c.Code;
        EXPECT_EQ(c.Value, std::string(out.data())) << c.Code;
    }
    char small[3] = {'#', '#', '#'};
    // With a size of 0 not even a terminator may be written, so the fill character must survive.
    EXPECT_EQ(0, DocumentParameterValue(*doc, 'X', small, 0)) << "no room: nothing written";
    EXPECT_EQ('#', small[0]);
    // Three bytes take two characters and the terminator, and the result counts just the
    // characters.
    EXPECT_EQ(2, GetCurrentLineText(B(), small, sizeof small));
    EXPECT_STREQ("ab", small);
}

TEST_F(DocumentServicesTest, PrintLinesInOrder)
{
    // Seven lines that each end in a newline leave an empty eighth, which is printed as "7:".
    Open("line zero\nline one\nline two\nline three\nline four\nline five\nline six\n");
    EXPECT_EQ(8, SendMessage(doc->Handle, UM_PRINT_BEGIN, 0, 0)) << "LineCount + 1";
    SendMessage(doc->Handle, UM_PRINT_END, 0, 0);
    EXPECT_EQ((std::vector<std::string>{"0:line zero", "1:line one", "2:line two", "3:line three", "4:line four",
                                        "5:line five", "6:line six", "7:"}),
              PrintedLines(false));

    Select(4, 2, 7, 5);
    EXPECT_EQ(6, SendMessage(doc->Handle, UM_PRINT_BEGIN, 1, 0));
    SendMessage(doc->Handle, UM_PRINT_END, 0, 0);
    EXPECT_EQ((std::vector<std::string>{"2: two", "3:line three", "4:line four", "5:line fi"}), PrintedLines(true))
        << "from column 4 of line 2 to column 7 of line 5";
    Select(7, 5, 4, 2);
    EXPECT_EQ((std::vector<std::string>{"2: two", "3:line three", "4:line four", "5:line fi"}), PrintedLines(true))
        << "the caret at the start";

    Select(0, 1, 0, 3);
    EXPECT_EQ((std::vector<std::string>{"1:line one", "2:line two"}), PrintedLines(true))
        << "a selection that ends in column 0 does not print its last line";

    // The block takes columns 2 to 5 of each line, so "line one" gives "ne o".
    Select(2, 1, 6, 3, true);
    EXPECT_EQ((std::vector<std::string>{"1:ne o", "2:ne t", "3:ne t"}), PrintedLines(true)) << "a column block";

    Select(1, 4, 8, 4);
    EXPECT_EQ((std::vector<std::string>{"4:ine fou"}), PrintedLines(true)) << "within one line";

    PrintLineText none;
    EXPECT_FALSE(GetNextPrintLine(*doc, none)) << "no printing runs";
}

// The document answers with the same message, sent to the window named in the request. Asked
// before the begin message it reports 0, and between begin and end it reports 1.
TEST_F(DocumentServicesTest, NextPageAnswersWhilePrintingRuns)
{
    Open("a\n");
    RecordingWindows windows;
    HWND dialog = windows.Create("print");
    SendMessage(doc->Handle, UM_PRINT_NEXT_PAGE, static_cast<WPARAM>(dialog), 0);
    SendMessage(doc->Handle, UM_PRINT_BEGIN, 0, 0);
    SendMessage(doc->Handle, UM_PRINT_NEXT_PAGE, static_cast<WPARAM>(dialog), 0);
    SendMessage(doc->Handle, UM_PRINT_END, 0, 0);
    std::vector<ReceivedMessage> answers = windows.Received(UM_PRINT_NEXT_PAGE);
    ASSERT_EQ(2u, answers.size());
    EXPECT_EQ(0, answers[0].WParam);
    EXPECT_EQ(1, answers[1].WParam);
}

// Line numbers in the expected items count from 0. The outline holds the awkward forms: a command
// in mid-line, an optional part, an indented item and a blank before the brace.
const char kOutline[] =
    "\\section{Intro}\n"
    "%% note one\n"
    "text \\section{Two} on a line\n"
    "\\section[Short]{Long title}\n"
    "\\item first\n"
    "  \\item indented\n"
    "\\section {Spaced}\n"
    "%% note two\n";

TEST_F(DocumentServicesTest, GatheringByLinesAndByDelimiters)
{
    Open(kOutline);
    RecordingWindows windows;
    HWND dialog = windows.Create("list");
    // Tells the document which window collects the items; the gathering messages below are
    // expected there.
    SendMessage(doc->Handle, UM_MACRO_DIALOG_STATE, 0, static_cast<LPARAM>(dialog));
    std::vector<std::string> items, lines;
    // Splits the outline into lines for comparison. The text ends in a newline, so find succeeds
    // each time; without it the last step would remove nothing and the loop would not end.
    for (std::string_view rest = kOutline; !rest.empty(); rest.remove_prefix(rest.find('\n') + 1))
        lines.emplace_back(rest.substr(0, rest.find('\n')));
    bool linesIntact = true;
    // Runs while the document is still gathering. The text is copied into the list at once, and
    // the line is read back from the buffer to show that it was not cut short in place to make the
    // item.
    windows.On(UM_GATHER_ITEMS, [&](HWND, WPARAM, LPARAM l) -> LRESULT {
        const auto* item = reinterpret_cast<const GatheredItem*>(l);
        items.push_back(std::to_string(item->Line) + ":" + item->Text);
        // Whatever the dialog reads of the document meanwhile is the document's whole line.
        const char* line = doc->Buffer.GetLineText(item->Line);
        linesIntact = linesIntact && line && std::string(line) == lines.at(static_cast<std::size_t>(item->Line));
        return 0;
    });
    struct Case {
        const char* What;
        WPARAM Mode;
        const char* Pattern;
        std::vector<std::string> Items;
    };
    const Case cases[] = {
        {"whole lines", 0, "%%,\\item", {"1:%% note one", "4:\\item first", "7:%% note two"}},
        {"delimited with an optional part", 1, "\\section,{,},[,]", {"0:Intro", "2:Two", "3:Long title"}},
        {"blanks allowed before the brace", 1, "\\section,{,},[,],?", {"0:Intro", "2:Two", "3:Long title", "6:Spaced"}},
        {"four words: no optional part", 1, "\\section,{,},[", {"0:Intro", "2:Two"}},
        {"two words: the opener through W1", 1, "\\section,{", {"0:\\section{", "2:\\section{"}},
        {"one word: each occurrence", 1, "%%", {"1:%%", "7:%%"}},
        {"empty words are dropped", 0, ",,\\item,,", {"4:\\item first"}},
    };
    for (const Case& c : cases) {
        // Items and log are both emptied, so each case is judged on its own messages.
        items.clear();
        windows.ClearLog();
        EXPECT_EQ(0, SendMessage(doc->Handle, UM_GATHER_ITEMS, c.Mode, reinterpret_cast<LPARAM>(c.Pattern)));
        EXPECT_EQ(c.Items, items) << c.What;
        // Exactly one begin and one end frame the items of each request, in that order.
        EXPECT_EQ((std::vector<UINT>{UM_GATHER_BEGIN, UM_GATHER_END}), windows.Messages({UM_GATHER_BEGIN, UM_GATHER_END}))
            << c.What;
    }
    EXPECT_TRUE(linesIntact);
    windows.ClearLog();
    // A pattern of empty words and a null pattern both leave no word to look for, so not even the
    // begin message is sent.
    SendMessage(doc->Handle, UM_GATHER_ITEMS, 0, reinterpret_cast<LPARAM>(",,"));
    SendMessage(doc->Handle, UM_GATHER_ITEMS, 0, 0);
    EXPECT_TRUE(windows.Log().empty()) << "nothing to gather: no answer";
}

// Works on the splitting functions alone, without a document or a window.
TEST(DelimitedItems, SeveralItemsOnALineAndAnUnclosedOne)
{
    const std::vector<std::string> cite = SplitGatherSpec("\\cite,{,}");
    EXPECT_EQ((std::vector<std::string>{"a", "b"}), DelimitedItems("see \\cite{a} and \\cite{b}.", cite));
    // An opener without its closer gives the rest of the line as the item.
    EXPECT_EQ((std::vector<std::string>{"open to the end"}), DelimitedItems("\\cite{open to the end", cite));
    EXPECT_EQ((std::vector<std::string>{}), DelimitedItems("\\cite [x]{a}", cite)) << "W1 must follow";
}

}  // namespace
