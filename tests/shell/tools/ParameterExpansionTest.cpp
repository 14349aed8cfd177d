// The %-parameters as the frame expands them: every parameter against a main file and an
// active document whose names hold blanks, quotes and a non-UTF-8 byte; the separators
// blanked around an empty file value; the prompts; and a result cut to its buffer, with
// nothing written past it.
#include "tests/shell/tools/ToolFixture.h"

#include "core/menus/MenuModel.h"
#include "core/services/CurrentItemText.h"
#include "core/services/FrameWindows.h"
#include "core/services/ParameterExpansion.h"
#include "core/services/PrivateMessages.h"
#include "core/settings/SettingsRecords.h"
#include "core/text/StringUtils.h"
#include "editor/DocumentWindow.h"
#include "editor/TextBuffer.h"
#include "shell/tools/CommandParameters.h"
#include "winapi/user/Queue.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

class ParameterExpansionTest : public ToolFixture {
protected:
    void SetUp() override
    {
        ToolFixture::SetUp();
        // The byte E9 alone is not valid UTF-8. The dot after it also ends the hex escape, which
        // would otherwise take in any hex digits that follow.
        mainFile = WriteTexFile("main file\xE9.tex", "\\documentclass{article}\n");
        activeFile = WriteTexFile("ch \"1\".tex", "\\section{Intro} text here\nsecond line\n");
        StartFrame({activeFile});
        ASSERT_NE(Active(), nullptr);
        // With the main file enabled, capital letters such as %F and %N refer to it, while %f and
        // %n refer to the active document. The two names differ so that a mix-up shows.
        Settings.ProjectSettings->EnableMainFile = 1;
        Settings.ProjectSettings->MainFile = mainFile;
        Settings.ProgramFiles->ProgramPath = "/opt/tarnel bin/tarnel";
        Settings.ConfigurationSettings->InitFilePath = "/home/ann/.config/tarnel/tarnel.ini";
        // %3 gives the first entry of its list, so "older" must not appear; the cleared list 9
        // makes %9 empty.
        Settings.StringParameterLists->Lists[3] = {"third", "older"};
        Settings.StringParameterLists->Lists[9].clear();
        CurrentItemText = "item \"x\"";
    }
    void TearDown() override
    {
        CurrentItemText.clear();
        ToolFixture::TearDown();
    }
    // Through the request the core services send, with its 512-byte buffer.
    std::string Expanded(const char* text)
    {
        // The value is copied before the returned string is freed. A null result means that a
        // prompt was cancelled, and it becomes a text that the tests can compare.
        LPSTR result = ExpandParameters(text);
        std::string value = result ? result : "(cancelled)";
        FreeStr(result);
        return value;
    }
    void PlaceCaret(LONG col, LONG anchorCol, LONG mode)
    {
        TextBuffer& b = Active()->Buffer;
        b.MoveTo(col, 0);
        b.AnchorLine = 0;
        b.AnchorCol = anchorCol;
        b.SelectionMode = mode;
    }
    std::string mainFile, activeFile;
};

TEST_F(ParameterExpansionTest, EveryParameterOfTheTable)
{
    const std::string dir = folder.Path();
    // The second row shows the rules for unknown letters: "%q" stays as it is, "%/q" and "%~/q"
    // lose their modifiers, and a single percent sign at the end is kept. The last row shows that
    // blanks and tabs at the end of the result are removed.
    struct Row {
        const char* Definition;
        std::string Expected;
    } rows[] = {
        {"%%", "%"},
        {"100%% %q %/q %~/q%", "100% %q %q %q%"},
        {"%F", mainFile},
        {"%/F|%~F|%~/F", mainFile + "|" + mainFile + "|" + mainFile},
        {"%P", dir},
        {"%N", "main file\xE9"},
        {"%T", ".tex"},
        {"[%D][%d]", "[][]"},
        {"%f", activeFile},
        {"%p|%n|%t", dir + "|ch \"1\"|.tex"},
        {"%B", "/opt/tarnel bin"},
        {"%b", "/home/ann/.config/tarnel"},
        {"[%3][%9][%0]", "[third][][]"},
        {"%?", "item \"x\""},
        {"\"%P/%N.pdf\"", "\"" + dir + "/main file\xE9.pdf\""},
        {"cmd %F   \t", "cmd " + mainFile},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Definition);
        EXPECT_EQ(Expanded(row.Definition), row.Expected);
    }
}

TEST_F(ParameterExpansionTest, TheActiveDocumentsValues)
{
    struct Row {
        LONG Col, AnchorCol, Mode;
        const char* Definition;
        const char* Expected;
    } rows[] = {
        {3, 0, 0, "%L", "\\section{Intro} text here"},
        {3, 0, 0, "%W|%w", "\\section|\\section"},
        {15, 0, 0, "[%W][%w]", "[text][]"},
        {3, 0, 0, "%X,%Y,%x,%y,%s,[%S]", "1,4,0,0,0,[]"},
        {8, 1, 1, "%X,%Y,%x,%y,%s,[%S]", "1,9,1,2,1,[section]"},
        {20, 30, 1, "[%S]", "[ here     ]"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Definition);
        PlaceCaret(row.Col, row.AnchorCol, row.Mode);
        EXPECT_EQ(Expanded(row.Definition), row.Expected);
    }
    PlaceCaret(0, 0, 0);
    // Without an active document these values are empty.
    ExpansionContext none;
    none.InputFile = mainFile;
    std::string out;
    ASSERT_TRUE(ExpandCommandParameters("[%L%S%W%w%X%Y%x%y%s]", out, 511, none));
    EXPECT_EQ(out, "[]");
}

TEST_F(ParameterExpansionTest, PromptsKeepTheLastAnswerAndCancelStops)
{
    Settings.ConfigurationSettings->ApplicationParameters = "old";
    prompts.Answers = {"draft", "once"};
    EXPECT_EQ(Expanded("a %I b %i"), "a draft b once");
    EXPECT_EQ(prompts.Asked, (std::vector<std::string>{"Enter %I: [old]", "Enter %i: []"}));
    EXPECT_EQ(prompts.Limits, (std::vector<std::size_t>{287, 287}));
    EXPECT_EQ(Settings.ConfigurationSettings->ApplicationParameters, "draft");
    prompts.Answers = {"<cancel>"};
    EXPECT_EQ(Expanded("x %I y"), "(cancelled)");
    EXPECT_EQ(Settings.ConfigurationSettings->ApplicationParameters, "draft") << "Cancel keeps the last answer";
    prompts.Answers = {"<cancel>"};
    EXPECT_EQ(Expanded("x %i y"), "(cancelled)");
}

// The extension starts at the last dot of the name, so "archive.tar.gz" loses only ".gz". A dot
// that begins the name starts no extension.
TEST(FileParameterValue, PartsOfANameWithSlashesAsSeparators)
{
    EXPECT_EQ(FileParameterValue('P', "/a.tex"), "/") << "the root keeps its separator";
    EXPECT_EQ(FileParameterValue('N', "/d/archive.tar.gz"), "archive.tar");
    EXPECT_EQ(FileParameterValue('T', "/d.x/Makefile"), "") << "a dot in a folder makes no extension";
    EXPECT_EQ(FileParameterValue('T', "/d/.tarnelrc"), "");
    EXPECT_EQ(FileParameterValue('F', ""), "");
    EXPECT_EQ(FileParameterValue('P', "back\\slash.tex"), "") << "a backslash is a name character";
}

TEST(SeparatorBlanking, AroundAnEmptyFileValueOnlyForUtilities)
{
    // A separator next to an empty file value turns into a blank, and blanks at the end are then
    // cut. "latex %P/%N.tex" keeps its own blank and the one from the slash, which gives "latex
    // .tex". Macro and document items keep the slash; a context without a kind is treated like a
    // utility.
    struct Row {
        DWORD Kind;
        const char* Definition;
        const char* Expected;
    } rows[] = {
        {MenuItemUtility, "latex %P/%N", "latex"},
        {MenuItemUtility, "latex %P/%N.tex", "latex  .tex"},
        {MenuItemUtility, "latex %P\\%N", "latex"},
        {MenuItemUtility, "view %P:%N -x", "view   -x"},
        {MenuItemMacro, "latex %P/%N", "latex /"},
        {MenuItemDocument, "latex %P/%N", "latex /"},
        {0, "latex %P/%N", "latex"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Definition);
        ExpansionContext context;  // a new document: no input file, no active file
        context.Flags = row.Kind;
        std::string out;
        ASSERT_TRUE(ExpandCommandParameters(row.Definition, out, 511, context));
        EXPECT_EQ(out, row.Expected);
    }
}

TEST_F(ParameterExpansionTest, ALongExpansionIsCutToItsBufferAndNothingPastIt)
{
    TextBuffer& b = Active()->Buffer;
    std::string longLine(3000, 'L');
    // The line under the caret is held in LineBuffer, so the test can make it 3000 characters long
    // without typing. CurLen must be set to match the copied text.
    b.MoveTo(0, 1);
    std::strcpy(b.LineBuffer, longLine.c_str());
    b.CurLen = static_cast<LONG>(longLine.size());
    EXPECT_EQ(Expanded("%L"), std::string(511, 'L')) << "512 bytes for the core services";
    for (UINT size : {ServicesExpansionSize, MacroExpansionSize, 7u}) {
        SCOPED_TRACE(size);
        // The 64 extra bytes hold a known letter, so a write past the stated size shows in the
        // last check.
        std::vector<char> bytes(size + 64, 'Z');
        ParameterExpansionRequest request;
        request.Source = "  %L%L%L%L";
        request.Destination = bytes.data();
        request.DestinationSize = size;
        SendMessage(FrameHandle, UM_EXPAND_PARAMETERS, ExpandForMacro, reinterpret_cast<LPARAM>(&request));
        // A shortened result still counts as a success. For the size 7, six characters and the
        // terminator fill the buffer.
        EXPECT_EQ(request.Result, 1);
        EXPECT_EQ(std::strlen(bytes.data()), size - 1);
        EXPECT_EQ(std::string(bytes.data() + size, 64), std::string(64, 'Z')) << "nothing past the buffer";
    }
}

}  // namespace
