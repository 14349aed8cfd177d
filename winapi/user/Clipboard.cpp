// The clipboard over QClipboard, with the cp1252 conversion and the Win16 ownership rules.
#include "winapi/user/Clipboard.h"

#include "winapi/host/AnsiQt.h"
#include "winapi/host/QtApplication.h"
#include "winapi/base/Text.h"
#include "winapi/kernel/GlobalMemory.h"
#include "winapi/user/Messages.h"
#include "winapi/user/Queue.h"
#include "winapi/user/Window.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <cstring>
#include <string>

namespace {
// Shared by all the functions below. Given outlives CloseClipboard and goes when it is replaced,
// emptied or overtaken by another program's copy; Read lasts no longer than the clipboard is open.
struct ClipboardState {
    HWND OpenBy = 0;
    bool Open = false;
    HWND Owner = 0;
    HGLOBAL Given = 0;    // the program's own text block, the system's now
    HGLOBAL Read = 0;     // a block made for GetClipboardData, freed at CloseClipboard
    bool Available = false;
    bool Watching = false;
    bool Setting = false;  // our own change of the desktop's clipboard
};

// Never destroyed: the state may outlive statics.
ClipboardState& State()
{
    static auto* state = new ClipboardState;
    return *state;
}

// QGuiApplication::clipboard needs an application object, so one is ensured first.
QClipboard* Desktop()
{
    EnsureQtApplication();
    return QGuiApplication::clipboard();
}

bool DesktopHasText()
{
    const QMimeData* data = Desktop()->mimeData();
    return data && data->hasText();
}

// The cache of availability follows the desktop's change notices; another program's copy
// drops the block the program gave.
void Watch()
{
    ClipboardState& s = State();
    if (s.Watching)
        return;
    // The flag keeps the connection single; a second one would run the handler twice for each
    // change.
    s.Watching = true;
    s.Available = DesktopHasText();
    QObject::connect(Desktop(), &QClipboard::dataChanged, [] {
        ClipboardState& st = State();
        st.Available = DesktopHasText();
        // A notice that arrives while Setting is true comes from our own call and must not free
        // the block that has just been given.
        if (!st.Setting && st.Given) {
            SystemGlobalFree(st.Given);
            st.Given = 0;
        }
    });
}

void FreeRead()
{
    ClipboardState& s = State();
    if (s.Read) {
        SystemGlobalFree(s.Read);
        s.Read = 0;
    }
}

// The text of a block: up to its NUL or its size.
std::string BlockText(HGLOBAL block)
{
    // A 16-byte block holding "abc" and a NUL gives 3 characters; one without a NUL gives all 16,
    // never reading past the block. A block that cannot be locked gives empty text.
    const char* p = static_cast<const char*>(GlobalLock(block));
    if (!p)
        return {};
    std::size_t size = GlobalSize(block);
    std::string text(p, strnlen(p, size));
    GlobalUnlock(block);
    return text;
}

// Allocates one byte more than the text for its NUL, so "abc" takes 4 bytes. The block is handed
// to the system like a given one, and FreeRead releases it with SystemGlobalFree. Returns 0 when
// the allocation fails.
HGLOBAL TextBlock(const std::string& text)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(text.size() + 1));
    if (char* p = static_cast<char*>(GlobalLock(block))) {
        std::memcpy(p, text.c_str(), text.size() + 1);
        GlobalUnlock(block);
    }
    if (block)
        GlobalGiveToSystem(block);
    return block;
}
}

BOOL OpenClipboard(HWND hwnd)
{
    ClipboardState& s = State();
    // Refuses a second open even from the same window. Open is kept apart from OpenBy because hwnd
    // may be 0.
    if (s.Open)
        return FALSE;
    Watch();
    s.Open = true;
    s.OpenBy = hwnd;
    return TRUE;
}

BOOL CloseClipboard()
{
    ClipboardState& s = State();
    if (!s.Open)
        return FALSE;
    FreeRead();
    s.Open = false;
    s.OpenBy = 0;
    return TRUE;
}

BOOL EmptyClipboard()
{
    ClipboardState& s = State();
    if (!s.Open)
        return FALSE;
    // The former owner hears of the loss before anything is freed or cleared. It is not told when
    // it is the opener itself or its window no longer exists.
    if (s.Owner && s.Owner != s.OpenBy && IsWindow(s.Owner))
        SendMessage(s.Owner, WM_DESTROYCLIPBOARD, 0, 0);
    FreeRead();
    if (s.Given) {
        SystemGlobalFree(s.Given);
        s.Given = 0;
    }
    s.Setting = true;
    Desktop()->clear();
    s.Setting = false;
    s.Available = false;
    s.Owner = s.OpenBy;
    return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE data)
{
    ClipboardState& s = State();
    // GlobalGiveToSystem comes last because it changes the block's ownership: a closed clipboard
    // or an unsupported format fails before it, and the block stays the program's.
    if (!s.Open || (format != CF_TEXT && format != CF_OEMTEXT) || !data || !GlobalGiveToSystem(data))
        return 0;
    std::string text = BlockText(data);
    // Converts the copy in place, byte for byte, so the length holds and the program's block is
    // not altered.
    if (format == CF_OEMTEXT)
        OemToAnsiBuff(text.data(), text.data(), static_cast<UINT>(text.size()));
    if (s.Given)
        SystemGlobalFree(s.Given);
    s.Given = data;
    s.Setting = true;
    Desktop()->setText(AnsiToQString(text.c_str(), static_cast<int>(text.size())));
    s.Setting = false;
    s.Available = true;
    return data;
}

HANDLE GetClipboardData(UINT format)
{
    ClipboardState& s = State();
    // Asks the desktop itself here rather than the cache, since the text is about to be fetched.
    if (!s.Open || (format != CF_TEXT && format != CF_OEMTEXT) || !DesktopHasText())
        return 0;
    if (format == CF_TEXT && s.Given)
        return s.Given;
    std::string text = QStringToAnsi(Desktop()->text());
    if (format == CF_OEMTEXT)
        AnsiToOemBuff(text.data(), text.data(), static_cast<UINT>(text.size()));
    FreeRead();
    s.Read = TextBlock(text);
    return s.Read;
}

BOOL IsClipboardFormatAvailable(UINT format)
{
    // A program may ask before it ever opens the clipboard; Watch fills the cache on that first
    // call.
    Watch();
    return (format == CF_TEXT || format == CF_OEMTEXT) && State().Available;
}

HWND GetOpenClipboardWindow() { return State().Open ? State().OpenBy : 0; }
// Owner is not cleared when its window is destroyed, so the handle is tested at each question.
HWND GetClipboardOwner() { return IsWindow(State().Owner) ? State().Owner : 0; }
