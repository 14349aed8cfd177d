/*
 * Builds the surroundings a document window needs in a test, and takes them down again. SetUp
 * renews the settings and makes the font first, because the cell measures come from it, and then
 * creates and publishes the recording frame. Documents are sized in cells from those measures, and
 * the pixel readers turn columns and lines back into client pixels with the same numbers. The MDI
 * pair at the end is separate: it runs a whole application around an MdiFrame and shares only the
 * published handles with the fixture.
 */
#include "tests/editor/DocumentTestSupport.h"

#include "core/services/FrameWindows.h"
#include "core/services/PrivateMessages.h"
#include "core/settings/SettingsRecords.h"
#include "editor/BufferSettings.h"
#include "tests/editor/EditorTestSupport.h"
#include "tests/support/MessageLoop.h"
#include "winapi/gdi/Gdi.h"
#include "winapi/menu/Accelerators.h"
#include "winapi/user/SystemMetrics.h"
#include "winapi/user/WindowPaint.h"

#include <algorithm>
#include <cstring>

RecordingFrame::RecordingFrame() : Window(nullptr, "frame")
{
    Attr.Style = WS_OVERLAPPEDWINDOW | WS_VISIBLE;
    Attr.X = Attr.Y = 0;
    Attr.W = 1600;
    Attr.H = 1100;
}

void RecordingFrame::DefaultProcessing(Message& msg)
{
    // 0x400 is WM_USER; messages from there to 0x7FFF are recorded in order of arrival and
    // answered with 0, and the base class does not see them.
    if (msg.Msg >= 0x400 && msg.Msg < 0x8000) {
        messages_.push_back({msg.Msg, msg.WParam, msg.LParam});
        if (msg.Msg == UM_UPDATE_RECENT_FILES && msg.LParam)
            RememberedFiles.push_back(*reinterpret_cast<const FileHistoryEntry*>(msg.LParam));
        msg.Result = 0;
        return;
    }
    Window::DefaultProcessing(msg);
}

std::vector<FrameMessage> RecordingFrame::Received(UINT message) const
{
    std::vector<FrameMessage> found;
    for (const FrameMessage& m : messages_)
        if (m.Msg == message)
            found.push_back(m);
    return found;
}

void DocumentFixture::SetUp()
{
    WindowsTest::SetUp();
    FreeSettingsRecords();
    AllocateFirstSettingsRecords();
    AllocateRemainingSettingsRecords();
    BufferSettings = TextBufferSettings();
    InitTextBufferUnit();
    FontRecord& font = *Settings.EditorFont;
    font.LogFont = LOGFONT{};
    font.LogFont.lfHeight = -15;
    font.LogFont.lfWeight = FW_NORMAL;
    font.LogFont.lfQuality = NONANTIALIASED_QUALITY;
    std::strcpy(font.LogFont.lfFaceName, "DejaVu Sans Mono");
    // A failed ASSERT in SetUp makes googletest skip the test body but still run TearDown, which
    // therefore has to cope with a frame that was not made.
    ASSERT_TRUE(CreateFontRecord(font));
    cellWidth = font.Metrics.tmAveCharWidth;
    lineHeight = font.Metrics.tmHeight + font.ExtraLineSpacing;
    Settings.Preferences->LeftMargin = Margin;
    // The shipped colours of the normal text and the selection.
    SetTextModeColor(*Settings.TextModeColorTable, 0, false, DefaultColor, DefaultColor);
    SetTextModeColor(*Settings.TextModeColorTable, 1, true, DefaultColor, DefaultColor);
    FrameAlive = true;
    frame = std::make_unique<RecordingFrame>();
    ASSERT_TRUE(frame->Create());
    FrameHandle = frame->Handle;
}

void DocumentFixture::TearDown()
{
    // The frame goes first, while the settings records still exist. The class name is cleared
    // below because it carries the handle of this frame.
    frame.reset();
    FrameAlive = false;
    FrameHandle = 0;
    ActiveDocumentHandle = 0;
    DocumentClassName.clear();
    FreeSettingsRecords();
    WindowsTest::TearDown();
}

void DocumentFixture::SizeAndCreate(DocumentWindow& doc, int columns, int rows, const std::string& text)
{
    doc.Attr.Style |= WS_HSCROLL | WS_VSCROLL;
    doc.Attr.X = doc.Attr.Y = 0;
    doc.Attr.W = Margin + columns * cellWidth + GetSystemMetrics(SM_CXVSCROLL);
    doc.Attr.H = rows * lineHeight + GetSystemMetrics(SM_CYHSCROLL);
    ASSERT_TRUE(doc.Create());
    LoadDocument(doc.Buffer, text);
    // The recording frame is a plain window without an MDI client, so the active state is set by
    // hand.
    doc.ActiveChild = true;
    doc.UpdateCaret();
    Repaint(doc);
}

void DocumentFixture::Repaint(DocumentWindow& doc)
{
    InvalidateRect(doc.Handle, nullptr, TRUE);
    RunUntilIdle();
}

CellPixels DocumentFixture::ReadPixels(HWND hwnd, int x, int y, int width, int height) const
{
    CellPixels cells;
    cells.Width = width;
    cells.Height = height;
    HDC dc = GetDC(hwnd);
    for (int j = 0; j < height; ++j)
        for (int i = 0; i < width; ++i)
            cells.Pixels.push_back(GetPixel(dc, x + i, y + j));
    ReleaseDC(hwnd, dc);
    return cells;
}

int DocumentFixture::CellX(const DocumentWindow& doc, LONG col) const
{
    // The scroller counts in columns: with XPos 10, column 12 starts at 3 + 2 * cellWidth. Lines
    // have no such margin.
    return Margin + static_cast<int>(col - doc.Scroller->XPos) * cellWidth;
}

int DocumentFixture::CellY(const DocumentWindow& doc, LONG line) const
{
    return static_cast<int>(line - doc.Scroller->YPos) * lineHeight;
}

CellPixels DocumentFixture::ReadCells(DocumentWindow& doc, LONG col, LONG line, LONG columns, LONG lines) const
{
    return ReadPixels(doc.Handle, CellX(doc, col), CellY(doc, line), static_cast<int>(columns) * cellWidth,
                      static_cast<int>(lines) * lineHeight);
}

int CountColour(const CellPixels& cells, COLORREF colour)
{
    return static_cast<int>(std::count(cells.Pixels.begin(), cells.Pixels.end(), colour));
}

int CountOther(const CellPixels& cells, COLORREF colour)
{
    return static_cast<int>(cells.Pixels.size()) - CountColour(cells, colour);
}

bool StartMdiApplication(std::unique_ptr<Application>& app, std::unique_ptr<MdiFrame> frame)
{
    app = std::make_unique<Application>("Tarnel");
    app->Accelerators = LoadAccelerators(0, "TARNEL_ACCEL");
    // Taken before the move, which leaves frame null. After a failed Create the application
    // already owns the frame, but no handle has been published.
    MdiFrame* mdi = frame.get();
    app->MainWindow = std::move(frame);
    mdi->Attr.Style |= WS_VISIBLE;
    mdi->Attr.W = 900;
    mdi->Attr.H = 700;
    if (!mdi->Create())
        return false;
    FrameHandle = mdi->Handle;
    MdiClientHandle = mdi->ClientWindow->Handle;
    return true;
}

void StopMdiApplication(std::unique_ptr<Application>& app)
{
    // Copied out because the application that holds it is gone before the table is destroyed.
    HACCEL keys = app->Accelerators;
    app->MainWindow.reset();
    app.reset();
    DestroyAcceleratorTable(keys);
    MdiClientHandle = 0;
}
