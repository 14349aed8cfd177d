// Reading Interface and macro files: what a file defines, the lines of a macro file run in
// order, and every error reported with its line and marker while the editor shows the file
// with that line selected.
#include "tests/shell/interface/InterfaceTestSupport.h"

#include "core/services/FrameWindows.h"
#include "core/startup/ToolBarIcons.h"
#include "editor/DocumentWindow.h"
#include "editor/TextBuffer.h"
#include "shell/interface/DialogDefinition.h"
#include "shell/interface/InterfaceFile.h"
#include "tests/support/MessageLoop.h"
#include "winapi/user/Focus.h"
#include "winapi/user/Window.h"
#include "winapi/user/WindowScreen.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Runs small files through RunInterfaceFile and looks at its three outlets: the definition handed
// to a sink, the warnings, and the document the editor shows. While the sink is set, a finished
// definition lands in the fixture and can be inspected field by field. A true result means that no
// error was reported, not that a dialog was defined. Since definitions and warnings stay until
// they are cleared, a test that runs several files resets them in between where it matters.
class InterfaceFileTest : public InterfaceFixture {
protected:
    // The base set-up comes first, then the sink. The sink takes ownership of each definition, and
    // a later one replaces the earlier.
    void SetUp() override
    {
        InterfaceFixture::SetUp();
        SetDefinitionSink([this](std::unique_ptr<DialogDefinition> d) { defined = std::move(d); });
    }
    void TearDown() override
    {
        // The sink holds a pointer to this test, so it is removed before the test's members and
        // the base fixture go.
        SetDefinitionSink({});
        defined.reset();
        InterfaceFixture::TearDown();
    }
    std::unique_ptr<DialogDefinition> defined;
};

TEST_F(InterfaceFileTest, AFileDefinesItsItemsFlagsNumbersAndMacros)
{
    StartFrame();
    // Mixes both line endings, upper and lower case keywords, leading blanks, a blank inside
    // parentheses and empty statements, all of which must be accepted.
    const std::string file =
        "Interface[Go to a Label];\r\n"
        "// every statement once\n"
        "Item[alpha];\n"
        "ITEM[a]]b]c][InsertText('m')];\n"
        "  item [tail];\n"
        "Rows( 3);Columns(2); Width(16);Height(15);\n"
        "MoveX(0);MoveY(9999);SizeX(300);SizeY(1);\n"
        "Follow;Group;Track;Stay;NoExit;Large;MoveDown;;;\n"
        "Gather*[\\label{,}];\n"
        "_Start[InsertText('<')];_Exit[InsertText('>')];_Cancel[InsertText('x')];_DblClick[InsertText('d')];\n"
        "End.\n"
        "Item[after the end];\n";
    EXPECT_TRUE(RunInterfaceFile(WriteFile("labels.ifc", file)));
    ASSERT_TRUE(defined);
    const DialogDefinition& d = *defined;
    EXPECT_EQ(d.Caption, "Go to a Label");
    // Three, not four: the item after End is not read.
    ASSERT_EQ(d.Items.size(), 3u);
    EXPECT_EQ(d.Items[0].Text, "alpha");
    EXPECT_EQ(d.Items[0].Macro, "");
    // The doubled bracket gives one, the single bracket before c stays as text, and the one before
    // the opening bracket closes the item's text.
    EXPECT_EQ(d.Items[1].Text, "a]b]c");
    EXPECT_EQ(d.Items[1].Macro, "InsertText('m')");
    EXPECT_EQ(d.Items[2].Text, "tail");
    EXPECT_EQ((std::vector<int>{d.Rows, d.Columns, d.Width, d.Height, d.MoveX, d.MoveY, d.SizeX, d.SizeY}),
              (std::vector<int>{3, 2, 16, 15, 0, 9999, 300, 1}));
    EXPECT_TRUE(d.Follow && d.Group && d.Track && d.Stay && d.NoExit);
    EXPECT_EQ(d.Size, SizeClass::Large);
    EXPECT_EQ(d.Placement, VerticalPlacement::MoveDown);
    // The star selects mode 1; the next test gets 2 without it.
    EXPECT_EQ(d.GatherMode, 1);
    EXPECT_EQ(d.Gather, "\\label{,}");
    // Each macro inserts a different character, so one stored under the wrong event or left out
    // would change the joined text.
    EXPECT_EQ(d.Start + d.Exit + d.Cancel + d.DblClick, "InsertText('<')InsertText('>')InsertText('x')InsertText('d')");
    EXPECT_EQ(d.Bitmap, HBITMAP(0));
    EXPECT_TRUE(warnings.empty());
}

TEST_F(InterfaceFileTest, GatherWithoutAStarGathersWholeLinesAndAFileWithoutEndOpensNothing)
{
    StartFrame();
    EXPECT_TRUE(RunInterfaceFile(WriteFile("lines.ifc", "Interface[x];\nGather[\\section];\nEnd.")));
    ASSERT_TRUE(defined);
    EXPECT_EQ(defined->GatherMode, 2);
    // Cleared so that the check below cannot be met by the first file's definition.
    defined.reset();
    // A file that ends without End is no error: it returns true and raises no warning, but nothing
    // reaches the sink.
    EXPECT_TRUE(RunInterfaceFile(WriteFile("open.ifc", "Interface[x];\nItem[a];\n")));
    EXPECT_TRUE(RunInterfaceFile(WriteFile("header.ifc", "Interface[only a header];")));
    EXPECT_FALSE(defined);
    EXPECT_TRUE(warnings.empty());
    EXPECT_TRUE(Documents().empty());
}

TEST_F(InterfaceFileTest, TheBitmapIsTheFileNameWithItsExtensionReplaced)
{
    struct Case {
        const char* Path;
        const char* Bitmap;
    };
    // Only a dot in the last part of the path starts an extension, so the one in the folder a.b is
    // left alone. With several dots in the name, only the part after the last is replaced.
    const Case cases[] = {
        {"/home/a/symbols.ifc", "/home/a/symbols.bmp"},
        {"/home/a.b/symbols", "/home/a.b/symbols.bmp"},
        {"/home/a.b/sym.bols.ifc", "/home/a.b/sym.bols.bmp"},
        {"noext", "noext.bmp"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InterfaceBitmapPath(c.Path), c.Bitmap) << c.Path;

    StartFrame();
    // The folder's name has a dot and the file's has none, so loading goes through the same case
    // as the second row above.
    std::filesystem::create_directories(folder / "icons.d");
    // The size fits the statements below: 3 columns of 16 make 48, and 2 rows of 15 make 30.
    WriteBitmap("icons.d/grid.bmp", 48, 30, GreyOfCell16);
    // Remembered before the run, to show that loading a dialog's bitmap neither replaces nor
    // reuses the tool bar's strip.
    const HBITMAP strip = ToolBarIconStrip;
    EXPECT_TRUE(RunInterfaceFile(WriteFile("icons.d/grid", "Interface[g];Bitmap;Rows(2);Columns(3);Width(16);Height(15);End.")));
    ASSERT_TRUE(defined);
    EXPECT_NE(defined->Bitmap, HBITMAP(0));
    EXPECT_EQ(defined->BitmapWidth, 48);
    EXPECT_EQ(defined->BitmapHeight, 30);
    // The tool bar keeps its icons.
    EXPECT_EQ(ToolBarIconStrip, strip);
    EXPECT_NE(defined->Bitmap, strip);
    EXPECT_TRUE(warnings.empty());
}

TEST_F(InterfaceFileTest, DamagedFilesReportTheErrorAtTheirLineAndTheEditorShowsThatLine)
{
    struct Case {
        // Serves as the trace label and, with .ifc added, as the file's name, so every case opens
        // its own document.
        const char* Name;
        std::string Text;
        const char* Report;  // the box's text, "\r\n\r\n" between the message and the line
        // Counted from 1, while the buffer counts from 0.
        long Line;
    };
    std::string many = "Interface[many];\n";
    for (int k = 0; k < DefinitionItemLimit; ++k)
        many += "Item[a];\n";
    many += "Item[one too many];\n";
    const std::string bad = "Interface[x];\n";
    // The marker splits the line at the place where reading stopped. For "Rows(257);" that is
    // after the last digit, since the range is checked once the whole number is read. "Items[a];"
    // is read as the keyword Item, with an s where the bracket should be. The icon sizes are
    // reported only at End, because the statements after Bitmap may still supply them.
    const Case cases[] = {
        {"empty", "", "File Error: the file is empty.\r\n\r\n ^^^", 1},
        {"blank", "  \n\n", "File Error: the file is empty.\r\n\r\n ^^^", 2},
        {"no header", "Hello[x];\n", "File Error: the file begins with neither \"Interface\" nor \"Macro\".\r\n\r\n ^^^Hello[x];", 1},
        {"header without bracket", "Interface x;", "Interface File Error: \"[\" is expected.\r\n\r\nInterface  ^^^x;", 1},
        {"header at the end", "Interface", "Interface File Error: the file ends where \"[\" is expected.\r\n\r\nInterface ^^^", 1},
        {"a plural keyword", bad + "Items[a];\n", "Interface File Error: \"[\" is expected.\r\n\r\nItem ^^^s[a];", 2},
        {"closing bracket", bad + "Item[abc;\n", "Interface File Error: the closing \"]\" is missing.\r\n\r\nItem[abc; ^^^", 2},
        {"semicolon", bad + "Follow Rows(2);\n", "Interface File Error: \";\" is expected.\r\n\r\nFollow  ^^^Rows(2);", 2},
        {"semicolon at the end", bad + "\nFollow\n", "Interface File Error: the file ends where \";\" is expected.\r\n\r\nFollow ^^^", 3},
        {"a statement after a tab", bad + "\tItem[a];\n", "Interface File Error: unknown keyword.\r\n\r\n ^^^\tItem[a];", 2},
        {"unknown word", bad + "Item[a]; Colour(3);\n", "Interface File Error: unknown keyword.\r\n\r\nItem[a];  ^^^Colour(3);", 2},
        {"rows 0", bad + "Rows(0);\n", "Interface File Error: the number is out of range [1 ... 256].\r\n\r\nRows(0 ^^^);", 2},
        {"rows 257", bad + "Rows(257);\n", "Interface File Error: the number is out of range [1 ... 256].\r\n\r\nRows(257 ^^^);", 2},
        {"a huge number", bad + "MoveX(99999999999999999999999);\n",
         "Interface File Error: the number is out of range [0 ... 9999].\r\n\r\nMoveX(99999999999999999999999 ^^^);", 2},
        {"no parenthesis", bad + "Rows 3;\n", "Interface File Error: \"(\" is expected.\r\n\r\nRows ^^^ 3;", 2},
        {"no digit", bad + "Rows(x);\n", "Interface File Error: a decimal digit is expected.\r\n\r\nRows( ^^^x);", 2},
        {"end after parenthesis", bad + "Rows(", "Interface File Error: the file ends after \"(\".\r\n\r\nRows( ^^^", 2},
        {"closing parenthesis", bad + "Rows(3;\n", "Interface File Error: \")\" is expected.\r\n\r\nRows(3 ^^^;", 2},
        {"end in a number", bad + "Rows(3", "Interface File Error: the file ends where \")\" is expected.\r\n\r\nRows(3 ^^^", 2},
        {"too many items", many, "Interface File Error: more than 2501 items are defined.\r\n\r\nItem ^^^[one too many];", 2503},
        {"no bitmap", bad + "Bitmap;\n", "", 2},
        {"icon sizes", bad + "Bitmap;Rows(1);\nColumns(2);\nEnd.\n",
         "Interface File Error: an icon dialog needs Rows, Columns, Width and Height above 0.\r\n\r\nEnd. ^^^", 4},
    };
    StartFrame();
    // The "icon sizes" case needs a bitmap that loads, or it would already fail at its Bitmap
    // statement. The "no bitmap" case gets none.
    WriteBitmap("icon sizes.bmp", 32, 16, GreyOfCell16);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        warnings.clear();
        const std::string path = WriteFile(std::string(c.Name) + ".ifc", c.Text);
        std::string report = c.Report;
        // This report contains the test's folder, known only at run time, so its row is left empty
        // and the text is built here.
        if (report.empty())
            report = "Interface File Error: the bitmap \"" + (folder / "no bitmap.bmp") + "\" cannot be loaded.\r\n\r\nBitmap; ^^^";
        EXPECT_FALSE(RunInterfaceFile(path));
        RunUntilIdle();
        // One warning per file: reading stops at the first error.
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_EQ(warnings[0], report);
        EXPECT_FALSE(defined);
        DocumentWindow* shown = Active();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->FileName, path);
        EXPECT_EQ(shown->Buffer.CurLine, std::max(0L, std::min<long>(c.Line - 1, shown->Buffer.LineCount)));
        // An empty file has no line to select.
        if (!c.Text.empty())
            EXPECT_EQ(shown->Buffer.SelectionMode, 7);
    }
}

TEST_F(InterfaceFileTest, ADamagedBitmapAndAMissingFileAreReported)
{
    StartFrame();
    // The file exists and begins with the letters BM, so the failure comes from its content and
    // not from a missing file.
    WriteFile("broken.bmp", "BM this is no bitmap at all");
    std::string path = WriteFile("broken.ifc", "Interface[x];\n\nBitmap;Rows(1);\n");
    EXPECT_FALSE(RunInterfaceFile(path));
    ASSERT_EQ(warnings.size(), 1u);
    // The marker stands behind the semicolon: the bitmap is loaded once its statement is complete
    // and before Rows is read.
    EXPECT_EQ(warnings[0], "Interface File Error: the bitmap \"" + (folder / "broken.bmp") + "\" cannot be loaded.\r\n\r\nBitmap; ^^^Rows(1);");
    ASSERT_NE(Active(), nullptr);
    EXPECT_EQ(Active()->Buffer.CurLine, 2);

    warnings.clear();
    const std::string missing = folder / "missing.ifc";
    EXPECT_FALSE(RunInterfaceFile(missing));
    ASSERT_EQ(warnings.size(), 1u);
    // No line was read, so the marker stands alone.
    EXPECT_EQ(warnings[0], "File Error: the file \"" + missing + "\" cannot be opened.\r\n\r\n ^^^");
    EXPECT_EQ(Documents().size(), 1u);  // nothing to show for a file that is not there
}

TEST_F(InterfaceFileTest, TheErrorJumpOpensAFileWhoseNameHoldsMacroCharacters)
{
    StartFrame();
    // In macro text a semicolon separates calls and a percent sign is special, so a path put
    // unaltered into a macro line would not arrive whole. Center also looks like a further call
    // after the semicolon.
    std::string path = WriteFile("odd %F \"q\";Center.ifc", "Interface[x];\nItem[a];\nNonsense;\n");
    EXPECT_FALSE(RunInterfaceFile(path));
    RunUntilIdle();
    ASSERT_EQ(warnings.size(), 1u);
    ASSERT_NE(Active(), nullptr);
    EXPECT_EQ(Active()->FileName, path);
    EXPECT_EQ(Active()->Buffer.CurLine, 2);
}

TEST_F(InterfaceFileTest, AMacroFileRunsItsLinesUntilEnd)
{
    StartFrame({WriteTexFile("doc.tex", "\n")});
    ASSERT_NE(Active(), nullptr);
    // The text after the header already runs and gives 0. Then come a, b and c, the blank line is
    // skipped, the bracketed line turns the doubled percent sign into one, and End keeps the last
    // line from running.
    const std::string file =
        "Macro[fill in];InsertText('0')\n"
        "InsertText('a')\n"
        "   InsertText('b');InsertText('c')\n"
        "\n"
        "[InsertText('%%')]\n"
        "End.\n"
        "InsertText('never')\n";
    EXPECT_TRUE(RunInterfaceFile(WriteFile("fill.mac", file)));
    RunUntilIdle();
    EXPECT_EQ(Text(), "0abc%\n");
    EXPECT_TRUE(warnings.empty());
    // Running a macro file opens no window for it; only the document it types into is there.
    EXPECT_EQ(Documents().size(), 1u);
}

TEST_F(InterfaceFileTest, AFailingMacroLineStopsTheFileAndTheEditorShowsThatLine)
{
    StartFrame({WriteTexFile("doc.tex", "\n")});
    // Kept because the error makes the macro file's window the active one, while the inserted text
    // is in this document.
    DocumentWindow* doc = Active();
    ASSERT_NE(doc, nullptr);
    std::string path = WriteFile("stops.mac", "Macro[m];\nInsertText('1')\nBogus(3)\nInsertText('4')\n");
    EXPECT_FALSE(RunInterfaceFile(path));
    RunUntilIdle();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], "Macro Error: unknown keyword.\r\n\r\n ^^^Bogus(3)");
    ASSERT_NE(Active(), nullptr);
    EXPECT_EQ(Active()->FileName, path);
    EXPECT_EQ(Active()->Buffer.CurLine, 2);
    EXPECT_EQ(Active()->Buffer.SelectionMode, 7);
    TextBuffer& b = doc->Buffer;
    // What ran before the failing line stays and is not undone. The 4 is absent because the lines
    // after the error do not run.
    EXPECT_STREQ(b.GetLineText(0), "1");
}

TEST_F(InterfaceFileTest, ADialogNeedsTheFrameToBeTheActiveWindow)
{
    // Without the sink, the finished definition goes on to open a real dialog, which is the step
    // under test.
    SetDefinitionSink({});
    StartFrame();
    HWND other = CreateWindow("Static", "another window", WS_POPUP | WS_VISIBLE, 10, 10, 100, 50, 0, 0, 0, nullptr);
    ASSERT_NE(other, HWND(0));
    SetActiveWindow(other);
    RunUntilIdle();
    // Makes sure the frame has really lost activation, since otherwise the refusal below would not
    // be tested.
    ASSERT_NE(GetActiveWindow(), FrameHandle);
    EXPECT_FALSE(RunInterfaceFile(WriteFile("refused.ifc", "Interface[x];\nItem[a];\nEnd.\n")));
    ASSERT_EQ(warnings.size(), 1u);
    // The file itself is correct. The refusal is reported at End, where the dialog would have
    // opened.
    EXPECT_EQ(warnings[0],
              "Interface File Error: the Tarnel window must be the active window to open the dialog.\r\n\r\nEnd. ^^^");
    DestroyWindow(other);
}

}  // namespace
