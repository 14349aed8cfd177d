// Printing documents to PDF files through the print dialog's default choice and the
// "Printing" dialog, read back with pdftotext and pdfinfo.
#include "core/services/CommandIds.h"
#include "core/services/PrivateMessages.h"
#include "core/settings/LayoutSettings.h"
#include "core/settings/PageHeaderSettings.h"
#include "core/settings/SettingsRecords.h"
#include "editor/DocumentWindow.h"
#include "shell/printing/PrintCommand.h"
#include "shell/printing/PrintDocument.h"
#include "shell/printing/PrintProgressDialog.h"
#include "tests/shell/ShellFixture.h"
#include "tests/support/DialogSteps.h"
#include "tests/support/MessageLoop.h"
#include "winapi/gdi/Gdi.h"
#include "winapi/print/Printing.h"
#include "winapi/user/Focus.h"
#include "winapi/user/MessageBox.h"
#include "winapi/user/Messages.h"
#include "winapi/user/Queue.h"
#include "winapi/user/Window.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {
// The long-document test needs this TeX Live file to be installed; WriteFixture fails on an empty
// read and names the path.
const char* const kSample = "/usr/share/texlive/texmf-dist/tex/latex/base/sample2e.tex";

std::string Slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Runs a shell line and collects its standard output. The exit status is dropped, so a tool that
// fails or is absent shows up as missing output in the test that asked for it. Callers wrap paths
// in single quotes because a shell splits the line.
std::string RunCommand(const std::string& command)
{
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t n;
        // The buffer has no terminator, so the count from fread decides how much is appended; zero
        // ends the loop at the end of the output or on an error.
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
            output.append(buffer, n);
        pclose(pipe);
    }
    return output;
}

// The text of each page, as pdftotext lays it out.
std::vector<std::string> PdfPages(const std::string& pdf)
{
    std::string text = RunCommand("pdftotext -layout '" + pdf + "' - 2>/dev/null");
    std::vector<std::string> pages;
    std::size_t start = 0, ff;
    // pdftotext closes each page with a form feed, so "a\fb\f" gives the two pages "a" and "b".
    // Text after the last feed is dropped, and empty output gives no pages at all.
    while ((ff = text.find('\f', start)) != std::string::npos) {
        pages.push_back(text.substr(start, ff - start));
        start = ff + 1;
    }
    return pages;
}

// Joins text that was wrapped and indented on paper, so that a long source line can be searched
// for in one piece. Only blanks and newlines go; other characters stay.
std::string WithoutBlanks(const std::string& text)
{
    std::string out;
    for (char c : text)
        if (c != ' ' && c != '\n')
            out.push_back(c);
    return out;
}

// The entries of a folder.
std::vector<std::string> FolderEntries(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

std::string ItemText(HWND dialog, int id)
{
    char text[256] = {};
    GetWindowText(GetDlgItem(dialog, id), text, sizeof text);
    return text;
}

// Runs the message loop (in real time, for the dialog's timers) until `done` or ten seconds.
template <typename F>
bool PumpUntil(F done)
{
    // A thousand rounds of 10 ms make up the ten seconds. The sleep lets timers come due, and the
    // next RunUntilIdle delivers them. The condition is asked once more at the end, so a change in
    // the last round still counts.
    for (int i = 0; i < 1000 && !done(); ++i) {
        RunUntilIdle();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
}

// Switches on the print options that the tests look for in the PDF: headers, line numbers, colours
// and wrapping. A test that needs a plainer page turns single options off after SetUp, as the
// metrics test does.
class PrintDocumentTest : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        LayoutSettings& layout = *Settings.LayoutSettings;
        layout.UseDefaultPrinter = 1;  // no dialog: the PDF file, as there is no printer here
        layout.PrintUseCustomFont = 1;
        layout.PrintHighlighting = 1;
        layout.PrintInColors = 1;
        layout.PrintPageHeaders = 1;
        layout.PrintLineNumbers = 1;
        layout.PrintWrapLongLines = 1;
        PageHeaderSettings& header = *Settings.PageHeaderSettings;
        header.HeaderFileName = 1;
        header.HeaderDateTime = 1;
        header.HeaderPageNumbers = 1;
        header.PageLabel = "Page ";
        header.LeadingZeros = 0;
    }

    // The sample article of TeX Live twice over, a line of 300 characters and a form feed
    // inside a line.
    std::string WriteFixture()
    {
        std::string sample = Slurp(kSample);
        EXPECT_FALSE(sample.empty()) << kSample;
        // Builds "%0abcdefghi1abcdefghi2..." in chunks of ten. After 29 chunks it has 291
        // characters, after 30 it has 301, and the resize cuts it to 300. The leading percent sign
        // makes the line a TeX comment, and the digits show where a piece belongs within a hundred
        // characters.
        long_ = "%";
        for (int i = 0; long_.size() < 300; ++i)
            long_ += std::to_string(i % 10) + "abcdefghi";
        long_.resize(300);
        std::string text = sample + long_ + "\nbefore the feed\fafter the feed\n" + sample;
        return WriteTexFile("paper.tex", text);
    }

    // A function that returns a value can't use ASSERT_NE, so a missing document is only recorded
    // here; callers must assert the pointer before they use it.
    DocumentWindow* Open(const std::string& path)
    {
        StartFrame({path});
        DocumentWindow* doc = Active();
        EXPECT_NE(nullptr, doc);
        return doc;
    }

    // The margins are counted in characters and lines, as the metrics test shows: 5 character
    // widths on the left and 3 line heights above. The name is separate from the document and
    // decides the name of the PDF, which the spooler error test uses to print one document under
    // two other names.
    PrintRequest Request(DocumentWindow* doc, const std::string& name)
    {
        PrintRequest request;
        request.LeftMargin = 5;
        request.TopMargin = 3;
        request.BottomMargin = 3;
        request.DocumentName = name;
        request.Document = doc;
        return request;
    }

    // Filled by WriteFixture, which must run before a test compares printed text with it.
    std::string long_;
};

TEST(PrintedTexts, SpoolerErrorsAndLineNumbers)
{
    // Codes without a text of their own show their number without the sign, so -17 reads "Error
    // Code: 17".
    const std::pair<int, const char*> errors[] = {
        {-99, "Printer Initialization Error"},  {-5, "No memory space for spooling"},
        {-4, "No disk space for spooling"},     {-3, "Printing Terminated by User"},
        {-2, "Printing Halted - Error Code: 2"}, {-1, "General Printer Error"},
        {-17, "Printing Halted - Error Code: 17"},
    };
    for (const auto& [result, text] : errors)
        EXPECT_EQ(text, SpoolerErrorText(result)) << result;
    // The line index counts from zero, so 6 prints as 7. The width is 4, and the last argument
    // chooses leading zeros: "0007" or "7".
    EXPECT_EQ("0007", PrintedLineNumber(6, 4, true));
    EXPECT_EQ("7", PrintedLineNumber(6, 4, false));
    EXPECT_EQ("234", PrintedLineNumber(1233, 3, true)) << "a number wider than the width keeps its last digits";
    EXPECT_EQ("1234", PrintedLineNumber(1233, 4, true));
}

TEST_F(PrintDocumentTest, PageMetricsFromThePrinter)
{
    std::string text;
    // The newline after the last of the 1233 lines opens an empty one, so the document has 1234
    // lines and its numbers need four digits.
    for (int i = 0; i < 1233; ++i)
        text += "line\n";
    DocumentWindow* doc = Open(WriteTexFile("long.tex", text));
    ASSERT_NE(nullptr, doc);
    // The first two dialogs are measured without a header; the last block switches it on again to
    // compare header heights.
    Settings.LayoutSettings->PrintPageHeaders = 0;
    const std::string pdf = folder / "metrics.pdf";
    HDC dc = CreatePrinterDC("", pdf);
    ASSERT_NE(0, dc);
    EXPECT_EQ(300, GetDeviceCaps(dc, LOGPIXELSY)) << "a PDF is laid out in 300 dpi printer pixels";
    int plainHeight = 0, plainLeft = 0, charWidth = 0;
    {
        Settings.LayoutSettings->PrintLineNumbers = 0;
        PrintProgressDialog d(doc, "long.tex", dc, 5, 3, 3, 0, false);
        plainHeight = d.LineHeight();
        plainLeft = d.LeftMargin();
        charWidth = d.CharWidth();
        EXPECT_GT(charWidth, 10) << "printer pixels, not screen pixels";
        EXPECT_EQ(5 * charWidth, plainLeft);
        EXPECT_EQ(3 * plainHeight, d.TopMargin());
        EXPECT_EQ(4, d.NumberWidth()) << "1234 lines to print";
    }
    {
        Settings.LayoutSettings->PrintLineNumbers = 1;
        PrintProgressDialog d(doc, "long.tex", dc, 5, 3, 3, 1500, false);
        // A spacing of 1500 makes lines one and a half times as high as the 0 in the first dialog:
        // a plain height of 50 pixels would become 75.
        EXPECT_EQ(std::lround(plainHeight * 1.5), d.LineHeight());
        // The numbers take their room on top of the margin of 5 characters, so the text starts 11
        // character widths from the left.
        EXPECT_EQ(plainLeft + 6 * charWidth, d.LeftMargin()) << "four digits and two blanks";
    }
    {
        Settings.LayoutSettings->PrintPageHeaders = 1;
        PrintProgressDialog untitled(doc, "Untitled1", dc, 5, 3, 3, 0, false);
        EXPECT_FALSE(untitled.HeaderShowsName());
        PrintProgressDialog saved(doc, folder / "long.tex", dc, 5, 3, 3, 0, false);
        EXPECT_TRUE(saved.HeaderShowsName());
        EXPECT_GT(untitled.HeaderHeight(), 0);
        // The heights stand in the ratio 2 to 3. Multiplying crosswise avoids a division that
        // would round: 100 and 150 pixels both give 300.
        EXPECT_EQ(3 * untitled.HeaderHeight(), 2 * saved.HeaderHeight())
            << "two header lines untitled, three with the name and the date";
    }
    DeleteDC(dc);
    EXPECT_FALSE(std::filesystem::exists(pdf)) << "a job never started writes no file";
}

TEST_F(PrintDocumentTest, ALongHighlightedDocumentPrintsToAPdf)
{
    const std::string path = WriteFixture();
    DocumentWindow* doc = Open(path);
    ASSERT_NE(nullptr, doc);
    ASSERT_TRUE(PrintDocument(Request(doc, path)));
    const std::string pdf = path + ".pdf";
    ASSERT_TRUE(std::filesystem::exists(pdf));

    std::vector<std::string> pages = PdfPages(pdf);
    ASSERT_GE(pages.size(), 4u);
    std::string info = RunCommand("pdfinfo '" + pdf + "'");
    // The page count of pdfinfo checks the one that PdfPages got by splitting at form feeds. The
    // blanks in the string follow the column layout of pdfinfo's output.
    EXPECT_NE(std::string::npos, info.find("Pages:           " + std::to_string(pages.size()))) << info;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        EXPECT_NE(std::string::npos, pages[i].find(path)) << "the name in the header of page " << i + 1;
        EXPECT_NE(std::string::npos, pages[i].find("Page " + std::to_string(i + 1))) << pages[i].substr(0, 400);
        EXPECT_NE(std::string::npos, pages[i].find("Printed on ")) << i + 1;
    }
    // Line numbers: the first line of the sample is line 1.
    for (const char* numbered : {"1 +% This is a sample LaTeX input file\\.", "6 +\\\\documentclass\\{article\\}",
                                 "10 +\\\\author\\{Leslie Lamport\\}"})
        EXPECT_TRUE(std::regex_search(pages[0], std::regex(std::string("(^|\n) *") + numbered)))
            << numbered << "\n" << pages[0].substr(0, 900);

    // The long line is printed whole, over several printed lines.
    std::string all;
    // The pages are joined so that the long line can be found without knowing which page it landed
    // on.
    for (const std::string& page : pages)
        all += page;
    std::size_t at = all.find("%0abcdefghi1abc");
    ASSERT_NE(std::string::npos, at);
    std::string from = all.substr(at, 2000);
    // With blanks and newlines removed, the 300 characters stand together only if the wrapping
    // lost none of them and put no line number or other mark between the pieces.
    EXPECT_NE(std::string::npos, WithoutBlanks(from).find(long_)) << from;
    // The pattern repeats every hundred characters, so this piece stands at columns 100 and 200 of
    // the long line. The first printed line must therefore end before column 120.
    EXPECT_EQ(std::string::npos, from.substr(0, from.find('\n')).find(long_.substr(200, 20)))
        << "wrapped: the end is not on the first printed line";

    // The form feed ends a page inside the line; the rest starts the next page.
    std::size_t before = 0;
    // If the text is on no page, the index stops at the page count and the assertion below fails
    // before pages is read out of range.
    while (before < pages.size() && pages[before].find("before the feed") == std::string::npos)
        ++before;
    ASSERT_LT(before + 1, pages.size());
    EXPECT_EQ(std::string::npos, pages[before].find("after the feed"));
    std::string next = pages[before + 1];
    std::size_t after = next.find("after the feed");
    ASSERT_NE(std::string::npos, after);
    // The page header may come before the text, so the check is for the sample's own text and not
    // for an empty start of the page.
    EXPECT_EQ(std::string::npos, next.substr(0, after).find("\\documentclass")) << "nothing printed before it";

    // Page 1 as an image, to be looked at.
    const std::string image = std::string(TARNEL_TEST_OUTPUT) + "/printed-page";
    // The -singlefile option keeps pdftoppm from adding a page number, so the image is named
    // exactly as given plus ".png".
    RunCommand("pdftoppm -f 1 -l 1 -r 60 -singlefile -png '" + pdf + "' '" + image + "'");
    EXPECT_TRUE(std::filesystem::exists(image + ".png"));
}

// The step must be queued before PrintDocument is called, because that call runs the dialog's
// modal loop and returns only when the dialog is done. The 3000 lines keep the job busy long
// enough to be cancelled in the middle.
TEST_F(PrintDocumentTest, CancelAbortsTheJobAndLeavesNoPdf)
{
    std::string text;
    for (int i = 0; i < 3000; ++i)
        text += "\\item line " + std::to_string(i) + "\n";
    const std::string path = WriteTexFile("long.tex", text);
    DocumentWindow* doc = Open(path);
    ASSERT_NE(nullptr, doc);
    std::string pageShown;
    bool partial = false;
    RunStepsInModalLoop({[&] {
        HWND dialog = GetActiveWindow();
        PumpUntil([&] { return ItemText(dialog, 113) == "Page  3"; });
        pageShown = ItemText(dialog, 113);
        // The unfinished job writes to a hidden file beside the target, whose name starts with a
        // dot and the PDF's name. It has to be looked for before Cancel, since the job removes it
        // when it is aborted.
        for (const std::string& name : FolderEntries(folder.Path()))
            partial = partial || name.find(".long.tex.pdf.") == 0;
        // Posted and not sent, so that this step has returned before the dialog handles the
        // cancel.
        PostMessage(dialog, WM_COMMAND, IDCANCEL, 0);
    }});
    EXPECT_FALSE(PrintDocument(Request(doc, path)));
    EXPECT_EQ("Page  3", pageShown);
    EXPECT_TRUE(partial) << "pages were being written";
    EXPECT_FALSE(std::filesystem::exists(path + ".pdf"));
    // Looking for ".pdf" anywhere in a name catches both the finished file and the hidden partial
    // one.
    for (const std::string& name : FolderEntries(folder.Path()))
        EXPECT_EQ(std::string::npos, name.find(".pdf")) << name;
    EXPECT_EQ(-1, doc->PrintLine) << "the document heard that printing ended";
}

TEST_F(PrintDocumentTest, APageOfTextCompletesAndTheDialogClosesItself)
{
    const std::string path = WriteTexFile("short.tex", "\\documentclass{article}\n\\begin{document}\nShort.\n");
    DocumentWindow* doc = Open(path);
    ASSERT_NE(nullptr, doc);
    std::string status, page;
    HWND dialog = 0;
    // The step only watches and never closes the dialog, so PrintDocument can return only because
    // the dialog ends itself after the last page.
    RunStepsInModalLoop({[&] {
        dialog = GetActiveWindow();
        PumpUntil([&] { return ItemText(dialog, 111) == "Printing Completed"; });
        status = ItemText(dialog, 111);
        page = ItemText(dialog, 113);
    }});
    EXPECT_TRUE(PrintDocument(Request(doc, path)));
    EXPECT_EQ("Printing Completed", status);
    EXPECT_EQ("Page  1", page);
    EXPECT_FALSE(IsWindow(dialog)) << "closed by itself";
    EXPECT_EQ(1u, PdfPages(path + ".pdf").size());
}

// The spooler error stays in the dialog, which never reports success: when the file cannot
// be begun, and when the finished file cannot take its name (the last step of the job).
TEST_F(PrintDocumentTest, ASpoolerErrorStaysInTheDialogAndIsNoSuccess)
{
    const std::string path = WriteTexFile("short.tex", "\\documentclass{article}\n");
    DocumentWindow* doc = Open(path);
    ASSERT_NE(nullptr, doc);
    folder.Write("plain", "a file, not a folder");
    // Two ways to fail: "plain" is a file, so no PDF can be created below it and the job fails at
    // its start; a folder already has the name "taken.tex.pdf", so the finished pages can't be
    // renamed to it and the job fails at its end.
    std::filesystem::create_directory(folder / "taken.tex.pdf");
    for (const std::string& name : {folder / "plain/short.tex", folder / "taken.tex"}) {
        std::string status;
        bool stillOpen = false;
        RunStepsInModalLoop({[&] {
            HWND dialog = GetActiveWindow();
            PumpUntil([&] { return ItemText(dialog, 111) == "General Printer Error"; });
            status = ItemText(dialog, 111);
            // Gives a timer that would close the dialog time to come due, and the next call
            // delivers it. A successful job closes its dialog without help; this one must still be
            // open and needs the Cancel below.
            std::this_thread::sleep_for(std::chrono::milliseconds(1200));
            RunUntilIdle();
            stillOpen = IsWindow(dialog) != FALSE;
            PostMessage(dialog, WM_COMMAND, IDCANCEL, 0);
        }});
        EXPECT_FALSE(PrintDocument(Request(doc, name))) << name;
        EXPECT_EQ("General Printer Error", status) << name;
        EXPECT_TRUE(stillOpen) << name << ": the error stays until the dialog is closed";
        for (const std::string& entry : FolderEntries(folder.Path()))
            EXPECT_NE('.', entry[0]) << entry << ": no pages left behind";
    }
}
}  // namespace

// The menu's Print prints the active document; a setup request (and Print without a
// document) opens the printer setup dialog instead and prints nothing.
TEST_F(PrintDocumentTest, ThePrintCommandPrintsTheActiveDocumentOrOpensThePrinterSetup)
{
    const std::string path = WriteTexFile("menu.tex", "\\documentclass{article}\n\\begin{document}\nFrom the menu.\n");
    ASSERT_NE(nullptr, Open(path));
    HWND setup = 0;
    RunStepsInModalLoop({[&] {
        setup = GetActiveWindow();
        PostMessage(setup, WM_COMMAND, IDCANCEL, 0);
    }});
    // SendMessage returns only after the modal setup dialog has ended, so the step has already
    // stored its handle when the next line reads it.
    SendMessage(Frame().Handle, UM_PRINT, 0, PrintSetupRequest);
    EXPECT_NE(0, setup) << "the printer setup dialog ran";
    EXPECT_FALSE(std::filesystem::exists(path + ".pdf"));

    RunStepsInModalLoop({[&] {
        HWND dialog = GetActiveWindow();
        PumpUntil([&] { return ItemText(dialog, 111) == "Printing Completed"; });
    }});
    // Here the frame builds the print request itself, and the PDF is again expected beside the
    // document under its full name plus ".pdf".
    Choose(MenuIdOfCommand(CM_PRINT));
    std::vector<std::string> pages = PdfPages(path + ".pdf");
    ASSERT_EQ(1u, pages.size());
    EXPECT_NE(std::string::npos, pages[0].find("From the menu.")) << pages[0];
}
