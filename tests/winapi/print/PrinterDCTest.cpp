// Printer DCs on PDF files: the escapes of a job, what it draws, the temporary file, and
// the print dialog that returns such a DC.
#include "tests/support/DialogSteps.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/WindowsTest.h"
#include "winapi/comdlg/CommonDialogs.h"
#include "winapi/controls/ControlStyles.h"
#include "winapi/dialog/Dialog.h"
#include "winapi/gdi/Font.h"
#include "winapi/gdi/Gdi.h"
#include "winapi/kernel/GlobalMemory.h"
#include "winapi/print/Printing.h"
#include "winapi/user/Focus.h"
#include "winapi/user/MessageBox.h"
#include "winapi/user/Messages.h"
#include "winapi/user/Queue.h"
#include "winapi/user/Window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {
// Returns what the command wrote to standard output, read in blocks until the end. A command that
// fails to start gives an empty string, and the exit status is not looked at, so callers judge by
// the text.
std::string RunCommand(const std::string& command)
{
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
            output.append(buffer, n);
        pclose(pipe);
    }
    return output;
}

// Reads the number after the label: in "Pages:   2" the offset 6 skips "Pages:" and atoi passes
// over the blanks. Without that line, as when the file can't be read, the count is 0.
int PdfPageCount(const std::string& pdf)
{
    std::string info = RunCommand("pdfinfo '" + pdf + "' 2>/dev/null");
    std::size_t at = info.find("Pages:");
    return at == std::string::npos ? 0 : std::atoi(info.c_str() + at + 6);
}

// A directory iterator promises no order, so a caller expecting more than one name has to sort
// them.
std::vector<std::string> Entries(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

class PrinterDCTest : public WindowsTest {
protected:
    void Text(HDC dc, int x, int y, const char* text) { TextOut(dc, x, y, text, static_cast<int>(std::strlen(text))); }
    ScratchFolder folder;
};

TEST_F(PrinterDCTest, AJobOfPagesWithTextAndAFilledBand)
{
    const std::string pdf = folder / "job.pdf";
    HDC dc = CreatePrinterDC("", pdf);
    ASSERT_NE(0, dc);
    EXPECT_EQ(DT_RASPRINTER, GetDeviceCaps(dc, TECHNOLOGY));
    EXPECT_EQ(300, GetDeviceCaps(dc, LOGPIXELSY));
    EXPECT_GT(GetDeviceCaps(dc, HORZRES), 2000) << "a page is some 8 inches wide in printer pixels";
    TEXTMETRIC tm{};
    ASSERT_TRUE(GetTextMetrics(dc, &tm));
    // 10 points are 10/72 inch, and at 300 dpi that is 41.7 pixels, hence 42. The margin of 12
    // allows for fonts with other leading.
    EXPECT_NEAR(42, tm.tmHeight + tm.tmExternalLeading, 12) << "the printer's own font is of 10 points at 300 dpi";

    EXPECT_EQ(0, Escape(dc, 77, 0, nullptr, nullptr)) << "not an escape";
    // The count is the length of the job's name, here 3 for "job".
    EXPECT_GT(Escape(dc, STARTDOC, 3, "job", nullptr), 0);
    EXPECT_FALSE(std::filesystem::exists(pdf)) << "written under another name until the end";
    HBRUSH band = CreateSolidBrush(RGB(0, 0, 255));
    HGDIOBJ old = SelectObject(dc, band);
    EXPECT_TRUE(PatBlt(dc, 0, 0, 600, 100, PATCOPY));
    // The old brush goes back in first, since a brush must not be deleted while a DC has it
    // selected.
    SelectObject(dc, old);
    DeleteObject(band);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(200, 0, 0));
    Text(dc, 100, 300, "first page");
    EXPECT_GT(Escape(dc, NEWFRAME, 0, nullptr, nullptr), 0);
    Text(dc, 100, 300, "second page");
    EXPECT_GT(Escape(dc, NEWFRAME, 0, nullptr, nullptr), 0);
    EXPECT_GT(Escape(dc, ENDDOC, 0, nullptr, nullptr), 0);
    DeleteDC(dc);

    ASSERT_TRUE(std::filesystem::exists(pdf));
    // Just the final name is left, so the temporary file was renamed or removed and not merely
    // copied.
    EXPECT_EQ(std::vector<std::string>{"job.pdf"}, Entries(folder.Path()));
    EXPECT_EQ(2, PdfPageCount(pdf)) << "the page a NEWFRAME ends last is followed by no empty page";
    // pdftotext ends each page with a form feed, so this checks the split into pages as well as
    // the words.
    EXPECT_EQ("first page\n\n\fsecond page\n\n\f", RunCommand("pdftotext '" + pdf + "' - 2>/dev/null"));

    // The band is blue and the text red, on page 1 rendered at the printer's resolution / 10.
    RunCommand("pdftoppm -f 1 -l 1 -r 30 -singlefile '" + pdf + "' '" + folder / "page" + "'");
    std::string ppm = ScratchFolder::Read(folder / "page.ppm");
    int width = 0, height = 0, depth = 0, offset = 0;
    // %n stores the characters read so far and is not counted in the result, so a good header
    // gives 3. The offset then stands just after the depth, and one whitespace byte separates it
    // from the pixels.
    ASSERT_EQ(3, std::sscanf(ppm.c_str(), "P6 %d %d %d%n", &width, &height, &depth, &offset));
    int blue = 0, red = 0;
    for (int i = 0; i < width * height; ++i) {
        // Three bytes a pixel, rows without padding: with offset 12, pixel 2 starts at 12 + 1 + 6
        // = 19.
        std::size_t at = static_cast<std::size_t>(offset + 1 + i * 3);
        // Plain char may be signed, and a full 255 would then read as -1 and never match.
        auto r = static_cast<unsigned char>(ppm[at]), g = static_cast<unsigned char>(ppm[at + 1]),
             b = static_cast<unsigned char>(ppm[at + 2]);
        blue += r == 0 && g == 0 && b == 255;
        red += r > g + 60 && r > b + 60;  // red ink, blended with the paper at the edges
    }
    // Rendering at 30 dpi divides both sides by ten: 600 x 100 becomes 60 x 10, or 600 pixels. The
    // tolerance covers edges that are blended or rounded.
    EXPECT_NEAR(60 * 10, blue, 100) << "PatBlt with PATCOPY fills 600 x 100 printer pixels with the brush";
    EXPECT_GT(red, 10) << "the text in its colour";
}

TEST_F(PrinterDCTest, AnAbortedOrAbandonedJobLeavesNoFile)
{
    // Both ways of giving up use the same file name, so the second round also shows that the first
    // left nothing in its way.
    for (bool abort : {true, false}) {
        const std::string pdf = folder / "gone.pdf";
        HDC dc = CreatePrinterDC("", pdf);
        ASSERT_NE(0, dc);
        ASSERT_GT(Escape(dc, STARTDOC, 4, "gone", nullptr), 0);
        Text(dc, 100, 100, "half a job");
        Escape(dc, NEWFRAME, 0, nullptr, nullptr);
        EXPECT_EQ(1u, Entries(folder.Path()).size()) << "the temporary file";
        if (abort)
            EXPECT_GT(Escape(dc, ABORTDOC, 0, nullptr, nullptr), 0);
        DeleteDC(dc);  // without ENDDOC
        EXPECT_TRUE(Entries(folder.Path()).empty()) << (abort ? "ABORTDOC" : "deleted before ENDDOC");
    }
}

TEST_F(PrinterDCTest, SpoolerErrorsOfFiles)
{
    // With a plain file where the folder should be, the path can't be opened. The DC is still
    // created, as the error comes with STARTDOC.
    folder.Write("plain", "not a folder");
    HDC dc = CreatePrinterDC("", folder / "plain/x.pdf");
    ASSERT_NE(0, dc);
    EXPECT_EQ(SP_ERROR, Escape(dc, STARTDOC, 1, "x", nullptr)) << "no folder to write in";
    EXPECT_EQ(SP_ERROR, Escape(dc, NEWFRAME, 0, nullptr, nullptr)) << "no job";
    DeleteDC(dc);

    // Here STARTDOC succeeds because the pages go to a temporary name. The clash with the folder
    // appears when ENDDOC puts the file in its final place.
    std::filesystem::create_directory(folder / "taken.pdf");
    dc = CreatePrinterDC("", folder / "taken.pdf");
    ASSERT_GT(Escape(dc, STARTDOC, 1, "x", nullptr), 0);
    Text(dc, 10, 10, "text");
    EXPECT_EQ(SP_ERROR, Escape(dc, ENDDOC, 0, nullptr, nullptr)) << "a folder has the name";
    DeleteDC(dc);
    // The extra parentheses keep the macro from splitting the list at its comma. Sorting makes the
    // comparison independent of directory order.
    EXPECT_EQ((std::vector<std::string>{"plain", "taken.pdf"}), [&] {
        auto names = Entries(folder.Path());
        std::sort(names.begin(), names.end());
        return names;
    }()) << "the pages written were removed";

    HDC screen = GetDC(0);
    EXPECT_EQ(0, Escape(screen, STARTDOC, 1, "x", nullptr)) << "a screen DC has no job";
    ReleaseDC(0, screen);
    EXPECT_EQ(0, CreatePrinterDC("", ""));
    EXPECT_EQ(0, CreatePrinterDC("no such printer", ""));
}

TEST_F(PrinterDCTest, ThePrintDialogReturnsADcOnThePdfFile)
{
    if (!DefaultPrinterName().empty())
        GTEST_SKIP() << "a CUPS printer is configured: the dialog would offer it";
    // This name outlives a single dialog: later calls offer it or the file chosen since. It is
    // emptied again near the end.
    SetPrintFileName(folder / "out.pdf");

    PRINTDLG pd;
    // PD_RETURNDEFAULT answers without showing a dialog, so no steps need to be scheduled for this
    // call.
    pd.Flags = PD_RETURNDC | PD_RETURNDEFAULT | PD_NOSELECTION;
    ASSERT_TRUE(PrintDlg(&pd));
    ASSERT_NE(0, pd.hDC);
    EXPECT_EQ(DT_RASPRINTER, GetDeviceCaps(pd.hDC, TECHNOLOGY));
    ASSERT_NE(0, pd.hDevNames);
    DeleteDC(pd.hDC);
    pd.hDC = 0;

    // Through the dialog: the file offered, the selection chosen; then Cancel is no failure.
    pd.Flags = PD_RETURNDC | PD_SELECTION;
    std::string offered;
    bool fileForced = false;
    // The steps are set up before PrintDlg, which doesn't return until its dialog has closed.
    RunStepsInModalLoop({[&] {
        HWND dialog = GetActiveWindow();
        char text[512] = {};
        GetDlgItemText(dialog, kPrintFileEdit, text, sizeof text);
        offered = text;
        // Checked and disabled together mean that the user can't switch away from the file.
        fileForced = IsDlgButtonChecked(dialog, kPrintToFileCheck) == BST_CHECKED &&
                     !IsWindowEnabled(GetDlgItem(dialog, kPrintToFileCheck));
        SetDlgItemText(dialog, kPrintFileEdit, (folder / "chosen.pdf").c_str());
        // Posting lets this step finish before the dialog acts on OK and closes.
        PostMessage(dialog, WM_COMMAND, IDOK, 0);
    }});
    ASSERT_TRUE(PrintDlg(&pd));
    EXPECT_EQ(folder / "out.pdf", offered);
    EXPECT_TRUE(fileForced) << "without a printer the PDF file is the only choice";
    EXPECT_TRUE(pd.Flags & PD_SELECTION);
    // A job without a page is enough to show that the DC writes to the name typed in the dialog,
    // not to the one offered.
    ASSERT_GT(Escape(pd.hDC, STARTDOC, 1, "x", nullptr), 0);
    ASSERT_GT(Escape(pd.hDC, ENDDOC, 0, nullptr, nullptr), 0);
    DeleteDC(pd.hDC);
    pd.hDC = 0;
    EXPECT_TRUE(std::filesystem::exists(folder / "chosen.pdf"));

    std::string kept;
    RunStepsInModalLoop({[&] {
        HWND dialog = GetActiveWindow();
        char text[512] = {};
        GetDlgItemText(dialog, kPrintFileEdit, text, sizeof text);
        kept = text;
        PostMessage(dialog, WM_COMMAND, IDCANCEL, 0);
    }});
    EXPECT_FALSE(PrintDlg(&pd));
    EXPECT_EQ(folder / "chosen.pdf", kept) << "the choice carries over";
    EXPECT_EQ(0u, CommDlgExtendedError()) << "a cancel";
    // The handle was zeroed after the previous job, so this shows that a cancel creates no DC.
    EXPECT_EQ(0, pd.hDC);

    SetPrintFileName("");
    // PD_RETURNDEFAULT wants hDevNames to be null on entry, so the block from the earlier calls is
    // freed and its handle cleared before asking again.
    GlobalFree(pd.hDevNames);
    pd.hDevNames = 0;
    pd.Flags = PD_RETURNDC | PD_RETURNDEFAULT;
    EXPECT_FALSE(PrintDlg(&pd));
    EXPECT_EQ(PDERR_NODEFAULTPRN, CommDlgExtendedError()) << "a failure is told apart from a cancel";
}
}  // namespace
