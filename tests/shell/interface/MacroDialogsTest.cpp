// The icon and list dialogs of Interface files, worked through the real message loop: the
// grid and its hit test, choosing icons and list items, the gathered items of a document, the
// event macros in their order, and the shipped sample files opened from the TeX menu.
#include "tests/shell/interface/InterfaceTestSupport.h"

#include "core/menus/MenuBar.h"
#include "core/menus/MenuModel.h"
#include "core/services/CurrentItemText.h"
#include "core/services/FrameWindows.h"
#include "core/services/MessageBoxes.h"
#include "core/settings/SettingsRecords.h"
#include "editor/DocumentWindow.h"
#include "editor/TextBuffer.h"
#include "shell/interface/IconDialog.h"
#include "shell/interface/InterfaceFile.h"
#include "shell/interface/ListDialog.h"
#include "tests/support/DialogSteps.h"
#include "tests/support/Input.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/Screenshot.h"
#include "winapi/controls/ControlStyles.h"
#include "winapi/gdi/Gdi.h"
#include "winapi/host/HostInput.h"
#include "winapi/user/Paint.h"
#include "winapi/user/Queue.h"
#include "winapi/user/VirtualKeys.h"
#include "winapi/user/Window.h"
#include "winapi/user/WindowPaint.h"
#include "winapi/user/WindowScreen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// The samples in the source tree; the menu test below uses the copies beside the program instead.
const std::string Samples = std::string(TARNEL_SOURCE_DIR) + "/data/interface/";

// A handle of some other window class gives null, which lets a test notice that the wrong kind of
// dialog opened.
IconDialog* IconDialogOf(HWND dlg) { return dynamic_cast<IconDialog*>(Window::FromHandle(dlg)); }
ListDialog* ListDialogOf(HWND dlg) { return dynamic_cast<ListDialog*>(Window::FromHandle(dlg)); }

// The middle of cell k of a grid of w x h icons in `columns` columns.
POINT CellMiddle(int k, int columns, int w, int h)
{
    // A cell is its icon plus 4 pixels each way. Cell 4 of a grid with 3 columns of 16 x 15 icons
    // is column 1, row 1, so its middle is (20 + 10, 19 + 9) = (30, 28).
    return POINT{(k % columns) * (w + 4) + (w + 4) / 2, (k / columns) * (h + 4) + (h + 4) / 2};
}

// Reads the grid's shape from the dialog itself, so it fits any icon file. The release is what
// runs the item, and without NoExit that also ends the dialog, so d must not be used after the
// last SendHostMouse.
void ClickCell(IconDialog& d, int k)
{
    const DialogDefinition& def = d.Definition();
    POINT p = CellMiddle(k, def.Columns, def.Width, def.Height);
    SendHostMouse(d.Grid()->Handle, HostMouse::Move, p.x, p.y);
    SendHostMouse(d.Grid()->Handle, HostMouse::Press, p.x, p.y);
    RunUntilIdle();
    SendHostMouse(d.Grid()->Handle, HostMouse::Release, p.x, p.y);
    RunUntilIdle();
}

std::string WindowText(HWND w)
{
    // Text longer than 1999 characters would be cut to fit, as the buffer also holds the closing
    // zero.
    char text[2000] = {};
    GetWindowText(w, text, sizeof text);
    return text;
}

// Clicks (or double-clicks) row `index` of the list box.
void ClickRow(HWND list, int index, bool twice)
{
    // LB_GETITEMRECT answers in the list's client coordinates at the current scroll position, so
    // the row has to be in view for the click to land on it.
    RECT r{};
    SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
    ClickHost(list, (r.left + r.right) / 2, (r.top + r.bottom) / 2, kHostLeftButton, 0, twice);
    RunUntilIdle();
}

void Shoot(HWND dlg, const char* name)
{
    std::string png = SaveScreenshot(dlg, name, true);
    EXPECT_FALSE(png.empty()) << name;
}

class MacroDialogsTest : public InterfaceFixture {
protected:
    // Writes a 48 x 30 bitmap, which 3 columns and 2 rows of 16 x 15 cells use up exactly, and the
    // file that shows it. Each event macro types its own mark, so the document's text afterwards
    // tells which of them ran and in what order: '<' for _Start, '>' for _Exit, '!' for _Cancel.
    // The extra statements go in before End and must be complete, with their semicolons.
    std::string SymbolGrid(const std::string& extra)
    {
        WriteBitmap("grid.bmp", 48, 30, GreyOfCell16);
        return WriteFile("grid.ifc", "Interface[Six Cells];\nBitmap;Rows(2);Columns(3);Width(16);Height(15);\n"
                                     "_Start[InsertText('<')];_Exit[InsertText('>')];_Cancel[InsertText('!')];\n" +
                                         extra + "End.\n");
    }
};

TEST_F(MacroDialogsTest, TheGridShowsSixCellsCutFromTheBitmapAndTheHoveredText)
{
    StartFrame({WriteTexFile("doc.tex", "\n")});
    const std::string items = "Item[x0];Item[x1];Item[x2];Item[x3];Item[x4];Item[];\n";
    // A failed ASSERT leaves only the lambda it stands in. This flag, set at the lambda's end and
    // tested outside, proves that the checks ran through.
    bool checked = false;
    RunDialogSteps({ClosingStep([&](HWND dlg) {
        IconDialog* d = IconDialogOf(dlg);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(MacroDialogWindow, dlg);
        EXPECT_EQ(WindowText(dlg), "Six Cells");
        HWND grid = d->Grid()->Handle;
        RECT r{};
        GetClientRect(grid, &r);
        // Three cells of 16 + 4 pixels across and two of 15 + 4 down.
        EXPECT_EQ(r.right, 60);
        EXPECT_EQ(r.bottom, 38);
        // Each cell: a black frame, then the bitmap's cell from (2, 2).
        UpdateWindow(grid);
        HDC dc = GetDC(grid);
        for (int k = 0; k < 6; ++k) {
            SCOPED_TRACE(k);
            const POINT source = d->SourceOf(k);
            EXPECT_EQ(source.x, (k % 3) * 16);
            EXPECT_EQ(source.y, (k / 3) * 15);
            const int x = (k % 3) * 20, y = (k / 3) * 19;
            EXPECT_EQ(GetPixel(dc, x, y), RGB(0, 0, 0));
            const int grey = GreyOfCell16(source.x, source.y);
            // The icon covers x + 2 to x + 17 and y + 2 to y + 16, so these two pixels are its
            // opposite corners; a picture shifted or cut short by one pixel would miss one of
            // them.
            EXPECT_EQ(GetPixel(dc, x + 2, y + 2), RGB(grey, grey, grey));
            EXPECT_EQ(GetPixel(dc, x + 17, y + 16), RGB(grey, grey, grey));
        }
        ReleaseDC(grid, dc);
        // The hovered cell's text; the first pixel column and row of a cell are no hit.
        HWND field = GetDlgItem(dlg, 111);
        const POINT middle = CellMiddle(4, 3, 16, 15);
        SendHostMouse(grid, HostMouse::Move, middle.x, middle.y);
        RunUntilIdle();
        EXPECT_EQ(d->HoverCell(), 4);
        EXPECT_EQ(WindowText(field), "x4");
        EXPECT_EQ(CurrentItemText, "x4");
        // Column 1 of the grid covers x from 20 to 39, so x = 20 is its first pixel column, the
        // frame line, though y is well inside the cell.
        SendHostMouse(grid, HostMouse::Move, 20, middle.y);
        RunUntilIdle();
        EXPECT_EQ(d->HoverCell(), -1);
        EXPECT_EQ(WindowText(field), "");
        // The same for rows: row 1 begins at y = 19, while x = 25 lies inside column 1.
        SendHostMouse(grid, HostMouse::Move, 25, 19);
        RunUntilIdle();
        EXPECT_EQ(d->HoverCell(), -1);
        // Releasing the button on a frame line runs nothing and keeps the dialog.
        SendHostMouse(grid, HostMouse::Press, 20, middle.y);
        RunUntilIdle();
        SendHostMouse(grid, HostMouse::Release, 20, middle.y);
        RunUntilIdle();
        EXPECT_TRUE(IsWindow(dlg));
        checked = true;
        InjectKey(VK_ESCAPE);
    })});
    EXPECT_TRUE(RunInterfaceFile(SymbolGrid(items)));
    RunUntilIdle();
    EXPECT_TRUE(checked);
    // _Start typed '<' and Escape ran _Cancel, which typed '!'. There is no '>' because cancelling
    // does not run _Exit, and nothing between the marks because the release on the frame line
    // chose no item.
    EXPECT_EQ(Text(), "<!\n");
    EXPECT_EQ(MacroDialogWindow, HWND(0));
    EXPECT_TRUE(CurrentItemText.empty());
    EXPECT_TRUE(warnings.empty());
}

TEST_F(MacroDialogsTest, ChoosingAnIconTypesItsTextAtTheCaretThenExitRuns)
{
    StartFrame({WriteTexFile("doc.tex", "a  b\n")});
    // GOTOCol counts from 1, so column 3 is the place between the two spaces, and the typed text
    // ends up with one space on either side.
    ExecuteMacroOnDocument("GOTOCol(3)");
    RunDialogSteps({ClosingStep([&](HWND dlg) {
        IconDialog* d = IconDialogOf(dlg);
        ASSERT_NE(d, nullptr);
        ClickCell(*d, 4);
    })});
    // Cell 4 is the fifth Item statement, the middle one of the second row. The sixth cell has no
    // item here.
    EXPECT_TRUE(RunInterfaceFile(SymbolGrid("Item[\\alpha];Item[x1];Item[x2];Item[x3];Item[\\leq];\n")));
    RunUntilIdle();
    // _Start at the caret, then the item's text, then _Exit.
    EXPECT_EQ(Text(), "a <\\leq> b\n");
    EXPECT_TRUE(warnings.empty());
}

TEST_F(MacroDialogsTest, WithNoExitIconsRunUntilCancelWhichRunsCancelAndNotExit)
{
    StartFrame({WriteTexFile("doc.tex", "\n")});
    RunDialogSteps({ClosingStep([&](HWND dlg) {
        IconDialog* d = IconDialogOf(dlg);
        ASSERT_NE(d, nullptr);
        ClickCell(*d, 0);
        ClickCell(*d, 1);
        // Cells past the last item run nothing.
        ClickCell(*d, 2);
        ClickCell(*d, 5);
        EXPECT_TRUE(IsWindow(dlg));
        // No cell may stay drawn as pressed once its button is released, not even an empty one.
        EXPECT_EQ(d->Grid()->Sunken(), -1);
        // Control 2 is the Cancel button; with NoExit the dialog stays until it is closed like
        // this.
        ClickHost(GetDlgItem(dlg, 2), 5, 5);
    })});
    // The first item has no macro, so its text 'a' is typed; the second has no text, and its macro
    // types 'm'. Together with the marks of _Start and _Cancel this gives "<am!".
    EXPECT_TRUE(RunInterfaceFile(SymbolGrid("NoExit;\nItem[a];Item[][InsertText('m')];\n")));
    RunUntilIdle();
    EXPECT_EQ(Text(), "<am!\n");
}

TEST_F(MacroDialogsTest, TheListGathersTheLabelsOfTheDocumentAndInsertsTheChosenReference)
{
    const std::string doc = "\\section{Intro}\\label{sec:intro}\nSee below.\n"
                            "\\begin{equation}\\label{eq:one} x \\end{equation} \\label{eq:two}\n"
                            "The end: \n";
    StartFrame({WriteTexFile("paper.tex", doc)});
    ExecuteMacroOnDocument("GOTOLine(4);GOTOCol(10)");
    RunDialogSteps({ClosingStep([&](HWND dlg) {
        ListDialog* d = ListDialogOf(dlg);
        ASSERT_NE(d, nullptr);
        HWND list = GetDlgItem(dlg, 111);
        ASSERT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 3);
        // The file lists no items of its own, so the three rows all come from the document.
        EXPECT_EQ(d->FileItemCount(), 0u);
        std::vector<std::string> rows;
        for (int i = 0; i < 3; ++i) {
            char text[100] = {};
            SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            rows.emplace_back(text);
        }
        // Rows stand in document order, and two labels on one line give two rows.
        EXPECT_EQ(rows, (std::vector<std::string>{"sec:intro", "eq:one", "eq:two"}));
        EXPECT_EQ(d->Definition().Items[2].Data, 2);  // its line
        // A single click only selects the row and sets the current text; the OK button, control 1,
        // then runs it.
        ClickRow(list, 1, false);
        EXPECT_EQ(CurrentItemText, "eq:one");
        ClickHost(GetDlgItem(dlg, 1), 5, 5);
    })});
    EXPECT_TRUE(RunInterfaceFile(Samples + "labels.ifc"));
    RunUntilIdle();
    EXPECT_EQ(Active()->Buffer.GetLineText(3), std::string("The end: \\ref{eq:one}"));
    EXPECT_TRUE(warnings.empty());
}

// The document has more headings than the list can take, so the limit is reached by gathered
// lines. The caret is put on the last line, away from the headings checked first, to show what
// each double-click types.
TEST_F(MacroDialogsTest, DoubleClicksRunTheItemOrTheDoubleClickMacroAndTheListHoldsAtMost2500)
{
    // 3000 sectioning lines, the first a long one.
    std::string doc = "\\section{" + std::string(5000, 'w') + "}\n";
    for (int n = 1; n < 3000; ++n)
        doc += "\\section{" + std::to_string(n) + "}\n";
    StartFrame({WriteTexFile("long.tex", doc)});
    ExecuteMacroOnDocument("GOTOLine(3000);GOTOCol(1)");
    const std::string file = "Interface[Sections];\nItem[plain];\nItem[own][InsertText('(own)')];\n"
                             "Gather[\\section];\n_DblClick[InsertText('(dbl %?)')];\nNoExit;Small;\nEnd.\n";
    RunDialogSteps({ClosingStep([&](HWND dlg) {
        ListDialog* d = ListDialogOf(dlg);
        ASSERT_NE(d, nullptr);
        HWND list = GetDlgItem(dlg, 111);
        // The limit counts the file's own items too: 2 of them and 2498 gathered lines.
        EXPECT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 2500);
        EXPECT_EQ(d->FileItemCount(), 2u);
        // A gathered line is read whole, whatever its length.
        SendMessage(list, LB_SETCURSEL, 2, 0);
        SendMessage(dlg, WM_COMMAND, 111, MAKELPARAM(list, LBN_SELCHANGE));
        // 9 characters of "\section{", 5000 of 'w' and the closing brace.
        EXPECT_EQ(CurrentItemText.size(), 5010u);
        ClickRow(list, 0, true);  // no macro of its own: the double-click macro
        ClickRow(list, 1, true);  // its own macro
        EXPECT_TRUE(IsWindow(dlg));
        InjectKey(VK_ESCAPE);
    })});
    EXPECT_TRUE(RunInterfaceFile(WriteFile("sections.ifc", file)));
    RunUntilIdle();
    TextBuffer& b = Active()->Buffer;
    // In the double-click macro %? stands for the item's text, here "plain". The second item's own
    // macro takes the place of the double-click macro, and each text lands after the one before,
    // ahead of the line's old content.
    EXPECT_EQ(std::string(b.GetLineText(2999)), "(dbl plain)(own)\\section{2999}");
}

TEST_F(MacroDialogsTest, EachShippedSampleOpensItsDialogFromTheTexMenu)
{
    // Must be set before the frame starts and the menu commands run, because the sample files are
    // looked for next to the program.
    Settings.ProgramFiles->ProgramPath = TARNEL_PROGRAM;  // the samples sit beside it
    StartFrame({WriteTexFile("paper.tex", "\\section{Intro}\\label{sec:intro}\n\\subsection{More}\\label{sub:more}\n\n")});
    // Finds a macro item by its exact menu text, ampersand included, and returns its command id.
    // Items are counted from 1 and a slot may be empty, hence the null test. The result 0 means no
    // such item, which the callers check before choosing it.
    auto menuId = [](const char* text) -> WORD {
        const MenuModel& model = *Settings.MenuModel;
        for (int i = 1; i <= model.LastItemIndex; ++i)
            if (const MenuItemDef* item = model.Items[static_cast<std::size_t>(i)];
                item && item->MenuText == text && item->Kind() == MenuItemKind::Macro)
                return MenuItemId(*item, i);
        return 0;
    };
    const std::string shipped = std::filesystem::path(TARNEL_PROGRAM).parent_path().string() + "/interface/";
    for (const char* name : {"latex-symbols.ifc", "latex-symbols.bmp", "labels.ifc", "sections.ifc", "article.mac"})
        EXPECT_TRUE(std::filesystem::exists(shipped + name)) << name;

    WORD symbols = menuId("&Insert Symbol...");
    ASSERT_NE(symbols, 0);
    RunDialogSteps({ClosingStep([&](HWND dlg) {
        IconDialog* d = IconDialogOf(dlg);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->Definition().Items.size(), 32u);
        // Cell 17 in 8 columns of 20 x 20 icons is column 1, row 2, so the pointer goes to (24 +
        // 12, 48 + 12) = (36, 60). Hovering first gives the screenshot a cell under the pointer.
        const POINT p = CellMiddle(17, 8, 20, 20);
        SendHostMouse(d->Grid()->Handle, HostMouse::Move, p.x, p.y);
        RunUntilIdle();
        Shoot(dlg, "iface-symbols");
        ClickCell(*d, 17);
    })});
    Choose(symbols);
    RunUntilIdle();
    // The caret stood at the start of the document, so the symbol comes before the heading. This
    // also changes what the outline finds further down.
    EXPECT_EQ(std::string(Active()->Buffer.GetLineText(0)), "\\geq\\section{Intro}\\label{sec:intro}");

    WORD labels = menuId("Insert Re&ference...");
    ASSERT_NE(labels, 0);
    RunDialogSteps({ClosingStep([&](HWND dlg) {
        ASSERT_NE(ListDialogOf(dlg), nullptr);
        Shoot(dlg, "iface-labels");
        // Row 1 is the second label, sub:more. The double-click runs it and ends the dialog, with
        // no need of the OK button.
        ClickRow(GetDlgItem(dlg, 111), 1, true);
    })});
    Choose(labels);
    RunUntilIdle();
    // The caret was left behind "\geq", so the reference follows it.
    EXPECT_EQ(std::string(Active()->Buffer.GetLineText(0)), "\\geq\\ref{sub:more}\\section{Intro}\\label{sec:intro}");

    // The outline stays open beside the work; selecting a heading shows its line.
    WORD outline = menuId("&Headings Outline...");
    ASSERT_NE(outline, 0);
    // No dialog steps are set up here: this dialog is modeless, so the call returns while it is
    // open, and the test works it directly through MacroDialogWindow.
    Choose(outline);
    RunUntilIdle();
    HWND dlg = MacroDialogWindow;
    ASSERT_NE(ListDialogOf(dlg), nullptr);
    HWND list = GetDlgItem(dlg, 111);
    // The two items of the file, then the one line that still begins with a heading.
    EXPECT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 3);
    ClickRow(list, 2, false);
    // Row 2 is "\subsection{More}" on the second line, index 1. The first line now begins with
    // "\geq" and was not gathered.
    EXPECT_EQ(Active()->Buffer.CurLine, 1);
    Shoot(dlg, "iface-outline");
    // Cancel closes the modeless dialog, which must also clear MacroDialogWindow.
    ClickHost(GetDlgItem(dlg, 2), 5, 5);
    RunUntilIdle();
    EXPECT_FALSE(IsWindow(dlg));
    EXPECT_EQ(MacroDialogWindow, HWND(0));

    WORD article = menuId("New Article S&keleton");
    ASSERT_NE(article, 0);
    // Goes to the empty third line, so the skeleton's first line can be compared whole at index 2.
    ExecuteMacroOnDocument("GOTOLine(3);GOTOCol(1)");
    Choose(article);
    RunUntilIdle();
    EXPECT_EQ(std::string(Active()->Buffer.GetLineText(2)), "\\documentclass{article}");
    EXPECT_TRUE(warnings.empty()) << (warnings.empty() ? "" : warnings[0]);
}

}  // namespace

namespace {

// Opens the same one-item list three times, in two arrangements: small dialogs have the buttons in
// a column at the right of the list, the others in a row below it. Each case leaves out or gives
// different sizes, and the expected places are worked out from the window's real size, so the test
// also holds where a size is left to the dialog.
TEST_F(MacroDialogsTest, SizeAndPlacementLayTheListDialogOut)
{
    struct Case {
        const char* Name;
        const char* Statements;
        bool Stacked;
    };
    const Case cases[] = {
        {"small, both sizes", "Small;SizeX(300);SizeY(200);MoveX(7);MoveY(9);", true},
        {"normal, height only", "SizeY(260);MoveX(0);MoveY(0);", false},
        {"large, width only", "Large;SizeX(520);MoveX(3);MoveY(4);", false},
    };
    StartFrame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        RunDialogSteps({ClosingStep([&](HWND dlg) {
            const DialogDefinition& d = ListDialogOf(dlg)->Definition();
            RECT w{}, ok{}, help{}, list{};
            GetWindowRect(dlg, &w);
            GetWindowRect(GetDlgItem(dlg, 1), &ok);
            GetWindowRect(GetDlgItem(dlg, 998), &help);
            GetWindowRect(GetDlgItem(dlg, 111), &list);
            // MoveX and MoveY are screen coordinates of the window's corner, so they compare
            // directly with GetWindowRect.
            EXPECT_EQ(w.left, d.MoveX);
            EXPECT_EQ(w.top, d.MoveY);
            const int width = w.right - w.left, height = w.bottom - w.top;
            // The second case gives no width and the third no height; NotGiven marks the size that
            // was left out.
            if (d.SizeX != NotGiven)
                EXPECT_EQ(width, d.SizeX);
            if (d.SizeY != NotGiven)
                EXPECT_EQ(height, d.SizeY);
            const int bw = ok.right - ok.left, bh = ok.bottom - ok.top;
            POINT o{ok.left, ok.top}, h{help.left, help.top}, l{list.left, list.top};
            // The controls' places are compared in client coordinates, while width and height are
            // those of the whole window. The offsets below therefore take in the window's frame as
            // well.
            ScreenToClient(dlg, &o);
            ScreenToClient(dlg, &h);
            ScreenToClient(dlg, &l);
            EXPECT_EQ(l.x, 5);
            EXPECT_EQ(l.y, 5);
            if (c.Stacked) {
                // At a width of 300 the button starts at 300 - bw - 9. The list starts at 5 and is
                // 300 - bw - 19 wide, which leaves 5 pixels between them. Help is the third
                // button, two steps of bh + 9 below the first.
                EXPECT_EQ(o.x, width - bw - 9);
                EXPECT_EQ(h.y, 5 + 2 * (bh + 9));
                EXPECT_EQ(list.right - list.left, width - bw - 19);
                EXPECT_EQ(list.bottom - list.top, height - 33);
            } else {
                // Help is the last of three buttons in the row and OK the first, two steps of bw +
                // 9 further left. At a width of 520 the list is 505 wide.
                EXPECT_EQ(h.x, width - bw - 9);
                EXPECT_EQ(o.x, width - 3 * (bw + 9));
                EXPECT_EQ(o.y, height - bh - 27);
                EXPECT_EQ(list.right - list.left, width - 15);
            }
            InjectKey(VK_ESCAPE);
        })});
        EXPECT_TRUE(RunInterfaceFile(WriteFile("sized.ifc", std::string("Interface[s];Item[a];") + c.Statements + "End.")));
        RunUntilIdle();
    }
}

TEST_F(MacroDialogsTest, GroupMakesTheEditsOfTheDialogOneUndo)
{
    StartFrame({WriteTexFile("doc.tex", "\n")});
    RunDialogSteps({ClosingStep([&](HWND dlg) {
        IconDialog* d = IconDialogOf(dlg);
        ASSERT_NE(d, nullptr);
        ClickCell(*d, 0);
        ClickCell(*d, 1);
        // OK ends the dialog by way of _Exit, so '>' is typed and not '!'.
        ClickHost(GetDlgItem(dlg, 1), 5, 5);
    })});
    EXPECT_TRUE(RunInterfaceFile(SymbolGrid("NoExit;Group;\nItem[a];Item[b];\n")));
    RunUntilIdle();
    EXPECT_EQ(Text(), "<ab>\n");
    // One undo has to take back four insertions: the two items and also the marks of _Start and
    // _Exit, since the group spans the dialog from beginning to end.
    SendMessage(Active()->Handle, WM_COMMAND, 1402, 0);  // Undo
    RunUntilIdle();
    EXPECT_EQ(Text(), "\n");
}

TEST_F(MacroDialogsTest, AWindowThatDoesNotAnswerTheCheckStaysTheActiveDocument)
{
    StartFrame();
    // A plain Static window takes the place of the active document. The file has a Gather
    // statement, yet running it must neither fail nor replace the handle.
    HWND mute = CreateWindow("Static", "not a document", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
    ActiveDocumentHandle = mute;
    RunDialogSteps({ClosingStep([&](HWND) { InjectKey(VK_ESCAPE); })});
    EXPECT_TRUE(RunInterfaceFile(WriteFile("gather.ifc", "Interface[g];Item[a];Gather[x];End.")));
    RunUntilIdle();
    EXPECT_EQ(ActiveDocumentHandle, mute);
    // Cleared before the window is destroyed, so that the frame's teardown does not meet the
    // handle of a dead window.
    ActiveDocumentHandle = 0;
    DestroyWindow(mute);
}

}  // namespace

namespace {

TEST_F(MacroDialogsTest, AnOpenModelessDialogGoesWithTheFrame)
{
    StartFrame({WriteTexFile("doc.tex", "\\section{A}\n")});
    // Stay makes the dialog modeless, so the call returns with it open and no dialog step is
    // needed.
    EXPECT_TRUE(RunInterfaceFile(WriteFile("stay.ifc", "Interface[s];Item[a];Gather[\\section];Stay;Group;Track;End.")));
    RunUntilIdle();
    HWND dlg = MacroDialogWindow;
    ASSERT_NE(ListDialogOf(dlg), nullptr) << (warnings.empty() ? "" : warnings[0]);
    EXPECT_TRUE(MessageBoxShowing());  // Track: the document counts the dialog as a box
    // Closing the frame has to destroy the dialog, clear its handle and take back its count as a
    // box; a count left over would reach into whatever runs next in this process.
    CloseFrame();
    EXPECT_FALSE(IsWindow(dlg));
    EXPECT_EQ(MacroDialogWindow, HWND(0));
    EXPECT_FALSE(MessageBoxShowing());
}

}  // namespace

namespace {

TEST_F(MacroDialogsTest, AnEmptyGatherSpecificationLeavesTheFilesItems)
{
    // The lone comma and the empty lines are there as bait: a specification read as an empty
    // pattern or as a comma would gather them and raise the count above the file's two items.
    StartFrame({WriteTexFile("doc.tex", "\\label{a}\n,\n\n")});
    for (const char* gather : {"Gather[];", "Gather*[,,];", "Gather*[];"}) {
        SCOPED_TRACE(gather);
        // Starts at -1 so that a step that never ran is not taken for an empty list.
        LRESULT count = -1;
        RunDialogSteps({ClosingStep([&](HWND dlg) {
            count = SendMessage(GetDlgItem(dlg, 111), LB_GETCOUNT, 0, 0);
            InjectKey(VK_ESCAPE);
        })});
        EXPECT_TRUE(RunInterfaceFile(WriteFile("empty.ifc", std::string("Interface[e];Item[a];Item[b];") + gather + "End.")));
        RunUntilIdle();
        EXPECT_EQ(count, 2);
    }
    EXPECT_TRUE(warnings.empty());
}

}  // namespace
