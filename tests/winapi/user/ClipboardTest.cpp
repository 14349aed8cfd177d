/*
 * Tests the clipboard calls against the desktop clipboard that Qt provides. Text travels in both
 * directions: a block set here must appear in Qt as Unicode, and text set through Qt must come
 * back as cp1252. The second test covers who may open, fill and empty the clipboard. Calls that
 * read or set data have to stand between OpenClipboard and CloseClipboard.
 */
#include "tests/winapi/ScreenTestSupport.h"

#include "tests/support/MessageLoop.h"
#include "winapi/host/QtApplication.h"
#include "winapi/kernel/GlobalMemory.h"
#include "winapi/user/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

#include <cstring>
#include <string>

namespace {
// CF_TEXT ends at a NUL, hence the extra byte. The caller owns the block until SetClipboardData
// accepts it.
HGLOBAL Block(const std::string& text)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(text.size() + 1));
    std::memcpy(GlobalLock(block), text.c_str(), text.size() + 1);
    GlobalUnlock(block);
    return block;
}

// Needs the clipboard open. The block stays the clipboard's, so it is unlocked but not freed.
std::string Read()
{
    HGLOBAL block = GetClipboardData(CF_TEXT);
    const char* p = static_cast<const char*>(GlobalLock(block));
    std::string text = p ? p : "";
    GlobalUnlock(block);
    return text;
}

class ClipboardTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        EnsureQtApplication();
        hwnd = windows.Create("Document");
        other = windows.Create("Other");
    }
    void TearDown() override
    {
        // A failed ASSERT may leave a test with the clipboard still open. When it is already
        // closed, this call just returns FALSE.
        CloseClipboard();
        ScreenTest::TearDown();
    }
    HWND hwnd = 0, other = 0;
};

TEST_F(ClipboardTest, Cp1252TextRoundTripsWithItsLineEndsBothWays)
{
    const std::string text = "caf\xE9 \x80 5\r\nnext\nlast";  // é and € in cp1252, CR LF and LF
    ASSERT_TRUE(OpenClipboard(hwnd));
    EXPECT_TRUE(EmptyClipboard());
    HGLOBAL block = Block(text);
    EXPECT_EQ(SetClipboardData(CF_TEXT, block), block);
    // GlobalFree returns 0 on success and the handle itself on failure.
    EXPECT_EQ(GlobalFree(block), block) << "the block belongs to the system now";
    EXPECT_EQ(Read(), text);
    CloseClipboard();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("café € 5\r\nnext\nlast"))
        << "the desktop gets Unicode with the line ends unchanged";
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));

    // Another program copies: the text comes back in cp1252, "?" for what it lacks.
    QGuiApplication::clipboard()->setText(QString::fromUtf8("€uro é\nΩ\r\n"));
    // Lets the event loop deliver the desktop's change before the clipboard is read again.
    RunUntilIdle();
    ASSERT_TRUE(OpenClipboard(hwnd));
    EXPECT_EQ(Read(), "\x80uro \xE9\n?\r\n");
    CloseClipboard();

    QGuiApplication::clipboard()->clear();
    RunUntilIdle();
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT)) << "the cache follows the desktop";
}

TEST_F(ClipboardTest, OnlyOneWindowHoldsTheClipboardOpen)
{
    ASSERT_TRUE(OpenClipboard(hwnd));
    EXPECT_FALSE(OpenClipboard(other)) << "held open by another window";
    EXPECT_EQ(GetOpenClipboardWindow(), hwnd);
    EXPECT_TRUE(EmptyClipboard());
    EXPECT_EQ(GetClipboardOwner(), hwnd);
    EXPECT_TRUE(CloseClipboard());
    EXPECT_FALSE(CloseClipboard());
    EXPECT_EQ(SetClipboardData(CF_TEXT, Block("x")), 0) << "not without OpenClipboard";
    ASSERT_TRUE(OpenClipboard(other));
    EmptyClipboard();
    // Just one message in all: the first EmptyClipboard had no earlier owner to tell.
    EXPECT_EQ(windows.Received(WM_DESTROYCLIPBOARD).size(), 1u) << "the previous owner is told";
    EXPECT_EQ(windows.Received(WM_DESTROYCLIPBOARD)[0].Window, hwnd);
}
}
