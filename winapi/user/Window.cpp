// Window classes, window records, creation, destruction and the window words.
#include "winapi/user/Window.h"

#include "winapi/user/Cursor.h"
#include "winapi/host/EventLoop.h"
#include "winapi/user/Focus.h"
#include "winapi/base/HandleTable.h"
#include "winapi/user/Queue.h"
#include "winapi/user/QueueInternal.h"
#include "winapi/transport/LocalTransport.h"
#include "winapi/transport/RemoteWindows.h"
#include "winapi/base/ResourceId.h"
#include "winapi/base/Text.h"
#include "winapi/user/WindowRecord.h"
#include "winapi/user/NonClient.h"
#include "winapi/user/WindowScreen.h"
#include "winapi/user/WindowScreenInternal.h"
#include "winapi/host/SystemShutdown.h"
#include "winapi/host/WindowSurface.h"

#include <algorithm>
#include <cstring>

WindowRecord::WindowRecord() = default;
WindowRecord::~WindowRecord() = default;

namespace {
// The records own Qt widgets, so the tables live on the heap and are never destroyed: a
// window still alive at exit is left to the system, not deleted during static destruction
// after Qt's platform state is gone. ShutDownSystemLayer destroys the windows before that.
struct WindowTables {
    // Handle 1 stays free: it is HWND_BOTTOM where SetWindowPos takes a window.
    HandleTable<WindowRecord, 2> Windows;
    std::vector<std::unique_ptr<WindowRecord>> Graveyard;  // destroyed while their procedure ran
    std::vector<HWND> TopLevel;                            // Z order, topmost first
    std::vector<std::unique_ptr<WindowClass>> Classes;
};

WindowTables& Tables()
{
    static WindowTables* tables = new WindowTables;
    return *tables;
}

auto& windows = Tables().Windows;
auto& graveyard = Tables().Graveyard;
auto& topLevel = Tables().TopLevel;
auto& classes = Tables().Classes;
// Counts up for each registered class; the atom of an unregistered class is not handed out again.
ATOM nextClassAtom = 0xC000;
int cascadeCount = 0;

WindowClass* FindClass(LPCSTR name)
{
    if (!name)
        return nullptr;
    for (auto& c : classes) {
        // The name may be an atom packed into the pointer, which must not be read as a string.
        // Real names are compared without regard to case.
        if (IS_INTRESOURCE(name) ? c->Atom == ResourceNumber(name) : lstrcmpi(c->Name.c_str(), name) == 0)
            return c.get();
    }
    return nullptr;
}

WindowClass* ClassOf(HWND hwnd)
{
    WindowRecord* w = FindWindowRecord(hwnd);
    return w ? w->Class : nullptr;
}

std::vector<HWND>& SiblingList(const WindowRecord& w)
{
    // A window whose parent is 0 or no longer exists counts as top-level.
    if (WindowRecord* parent = FindWindowRecord(w.Parent))
        return parent->Children;
    return topLevel;
}

// Searched from the bottom, where the oldest windows lie, which go first at the end.
void Unlink(const WindowRecord& w)
{
    std::vector<HWND>& list = SiblingList(w);
    auto it = std::find(list.rbegin(), list.rend(), w.Handle);
    // A reverse iterator's base() lies one element further on, so the step with std::next is
    // needed: in {A, B, C} with B found, it.base() is C and next(it).base() is B.
    if (it != list.rend())
        list.erase(std::next(it).base());
}

template <typename T>
bool ReadExtra(const std::vector<BYTE>& bytes, int index, T* value)
{
    // The negative test must come before the cast to an unsigned type. With 4 extra bytes a WORD
    // fits at index 2 (2 + 2 = 4) but not at 3.
    if (index < 0 || static_cast<std::size_t>(index) + sizeof(T) > bytes.size())
        return false;
    std::memcpy(value, bytes.data() + index, sizeof(T));
    return true;
}

template <typename T>
T WriteExtra(std::vector<BYTE>& bytes, int index, T value)
{
    T old{};
    // Out of range nothing is written and 0 comes back, which a caller cannot tell from an old
    // value of 0. The copies go through memcpy because an index need not be aligned for T.
    if (!ReadExtra(bytes, index, &old))
        return 0;
    std::memcpy(bytes.data() + index, &value, sizeof(T));
    return old;
}

// The default geometry of CW_USEDEFAULT: cascaded top-level windows of three quarters of
// the screen.
void ApplyDefaultGeometry(const WindowRecord& w, int& x, int& y, int& width, int& height)
{
    bool child = (w.Style & WS_CHILD) != 0;
    if (x == CW_USEDEFAULT) {
        // Offsets run 0, 24, 48 up to 168 and start again at 0 with the ninth window. A default x
        // also replaces y, whatever the caller passed there.
        int step = child ? 0 : 24 * (cascadeCount++ % 8);
        x = step;
        y = step;
    }
    if (width == CW_USEDEFAULT) {
        SIZE screen = child ? SIZE{0, 0} : PrimaryScreenSize();
        // A default width replaces the height too: a 640 by 480 screen gives 480 by 360, and a
        // child gets 0 by 0.
        width = screen.cx * 3 / 4;
        height = screen.cy * 3 / 4;
    }
}

WindowRecord* NewRecord(WindowClass& cls, DWORD exStyle, DWORD style, HWND parent, HMENU menu, HINSTANCE instance)
{
    auto record = std::make_unique<WindowRecord>();
    WindowRecord* w = record.get();
    HWND handle = windows.Add(std::move(record));  // a full table destroys the record
    if (!handle)
        return nullptr;
    w->Handle = handle;
    w->Class = &cls;
    w->Proc = cls.Proc;
    w->Style = style;
    w->ExStyle = exStyle;
    w->Instance = instance;
    w->Extra.assign(static_cast<std::size_t>(std::max(0, cls.WindowExtraBytes)), 0);
    if (style & WS_CHILD) {
        w->Parent = parent;
        w->Id = menu;
        // The parent must exist, which CreateWindowEx checks beforehand. Children are appended at
        // the bottom of the Z order, while a top-level window is put at the front of its list.
        FindWindowRecord(parent)->Children.push_back(w->Handle);
    } else {
        // For a window without WS_CHILD the parent argument means the owner; an unknown handle
        // just leaves it unowned. OwnedCount lets DestroyOwnedWindows skip its scan and must match
        // the decrement in FreeRecord.
        if (WindowRecord* owner = FindWindowRecord(parent)) {
            w->Owner = parent;
            ++owner->OwnedCount;
        }
        w->Menu = menu;
        topLevel.insert(topLevel.begin(), w->Handle);
    }
    // Records point straight at their class, so UnregisterClass relies on this count to keep a
    // class that is in use.
    ++cls.WindowCount;
    return w;
}

// Frees the record now, or when its procedure returns.
void FreeRecord(HWND hwnd)
{
    // From here the handle finds nothing, and only this local pointer holds the record. A second
    // call for the same window ends at the null test.
    std::unique_ptr<WindowRecord> record = windows.Take(hwnd);
    if (!record)
        return;
    record->Freed = true;
    if (WindowRecord* owner = FindWindowRecord(record->Owner))
        --owner->OwnedCount;
    // Needs record->Parent still in place, since that selects the list to remove the handle from.
    Unlink(*record);
    --record->Class->WindowCount;
    KillWindowTimers(hwnd);
    WindowDestroyed(hwnd);  // peers that know the window hear of it
    ForgetInvalidWindow(hwnd);
    PurgeQueuedMessages(hwnd);
    DisposeWindowScreen(*record);
    // A positive depth means CallWindowRecord is still on the stack with a reference to this
    // record, so it is parked until the outermost call returns. Otherwise it is freed at the end
    // of this function.
    if (record->HandlerDepth > 0)
        graveyard.push_back(std::move(record));
}

// The root counts as part of its own subtree. The walk follows Parent and not Owner, so owned
// windows lie outside.
bool InSubtree(HWND root, HWND hwnd)
{
    for (WindowRecord* w = FindWindowRecord(hwnd); w; w = FindWindowRecord(w->Parent)) {
        if (w->Handle == root)
            return true;
    }
    return false;
}

// WM_DESTROY goes to a window before its children, WM_NCDESTROY after them.
void DestroyTree(HWND hwnd)
{
    SendMessage(hwnd, WM_DESTROY, 0, 0);
    // Looked up again because the WM_DESTROY handler ran in between.
    if (WindowRecord* w = FindWindowRecord(hwnd)) {
        // A copy, because each child's FreeRecord removes it from the Children list.
        for (HWND child : std::vector<HWND>(w->Children)) {
            if (WindowRecord* c = FindWindowRecord(child); c && !c->Destroying) {
                // Marked here because this path bypasses DestroyWindow; a DestroyWindow call from
                // the child's own handlers then returns at once instead of destroying it twice.
                c->Destroying = true;
                DestroyTree(child);
            }
        }
    }
    SendMessage(hwnd, WM_NCDESTROY, 0, 0);
    FreeRecord(hwnd);
}

void DestroyOwnedWindows(HWND owner)
{
    // The caller must pass a window that still has a record, as the lookup is not tested.
    if (FindWindowRecord(owner)->OwnedCount == 0)
        return;
    // Destroying one owned window can remove others from topLevel, so this walks a copy and looks
    // each handle up again.
    for (HWND top : std::vector<HWND>(topLevel)) {
        if (WindowRecord* w = FindWindowRecord(top); w && w->Owner == owner)
            DestroyWindow(top);
    }
}

void SendCreationSize(const WindowRecord& w)
{
    HWND hwnd = w.Handle;
    // Both message values are worked out before the first send, since a WM_SIZE handler may
    // destroy the window and leave w dangling.
    LPARAM size = MAKELPARAM(static_cast<WORD>(w.ClientWidth), static_cast<WORD>(w.ClientHeight));
    POINT client = ClientOrigin(w);
    LPARAM origin = MAKELPARAM(static_cast<WORD>(client.x), static_cast<WORD>(client.y));
    SendMessage(hwnd, WM_SIZE, SIZE_RESTORED, size);
    if (IsWindow(hwnd))
        SendMessage(hwnd, WM_MOVE, 0, origin);
}
}

WindowRecord* FindWindowRecord(HWND hwnd) { return windows.Find(hwnd); }

WindowRecord* TopLevelRecord(HWND hwnd)
{
    WindowRecord* w = FindWindowRecord(hwnd);
    while (w && !IsTopLevel(*w) && FindWindowRecord(w->Parent))
        w = FindWindowRecord(w->Parent);
    return w;
}

// This is the live list, topmost first; a caller that sends messages while walking it must copy
// it, as EndSessionNow does.
const std::vector<HWND>& TopLevelWindows() { return topLevel; }

LRESULT CallWindowRecord(WindowRecord& w, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Counts nested calls into this window's procedure. While it is above 0, FreeRecord parks the
    // record instead of deleting it, which keeps w valid here.
    ++w.HandlerDepth;
    LRESULT result = w.Proc ? w.Proc(w.Handle, message, wParam, lParam) : 0;
    // Only the outermost call may free the record. If a procedure destroys its own window at depth
    // 1, FreeRecord sets Freed and parks it, the depth falls to 0 here and the erase deletes it,
    // so w must not be touched afterwards.
    if (--w.HandlerDepth == 0 && w.Freed) {
        auto it = std::find_if(graveyard.begin(), graveyard.end(), [&w](auto& r) { return r.get() == &w; });
        if (it != graveyard.end())
            graveyard.erase(it);
    }
    return result;
}

bool IsRecordVisible(const WindowRecord& w)
{
    // A window is visible only if it and its whole chain of parents have WS_VISIBLE.
    for (const WindowRecord* r = &w; r; r = FindWindowRecord(r->Parent)) {
        if (!(r->Style & WS_VISIBLE))
            return false;
    }
    return true;
}

ATOM RegisterClass(const WNDCLASS* wc)
{
    // Returns 0 for a name given as an atom and for one already registered; the case is ignored,
    // so "edit" clashes with "EDIT".
    if (!wc || !wc->lpszClassName || IS_INTRESOURCE(wc->lpszClassName) || !wc->lpfnWndProc ||
        FindClass(wc->lpszClassName))
        return 0;
    auto cls = std::make_unique<WindowClass>();
    cls->Name = wc->lpszClassName;
    cls->Atom = nextClassAtom++;
    cls->Style = wc->style;
    cls->Proc = wc->lpfnWndProc;
    cls->Instance = wc->hInstance;
    cls->Icon = wc->hIcon;
    cls->Cursor = wc->hCursor;
    cls->Background = wc->hbrBackground;
    if (wc->lpszMenuName)
        cls->MenuName = ResourceNameText(wc->lpszMenuName);
    cls->WindowExtraBytes = wc->cbWndExtra;
    cls->Extra.assign(static_cast<std::size_t>(std::max(0, wc->cbClsExtra)), 0);
    classes.push_back(std::move(cls));
    return classes.back()->Atom;
}

BOOL UnregisterClass(LPCSTR className, HINSTANCE)
{
    WindowClass* cls = FindClass(className);
    // Refused while windows of the class exist, as their records would be left with a dangling
    // Class pointer.
    if (!cls || cls->WindowCount > 0)
        return FALSE;
    std::erase_if(classes, [cls](auto& c) { return c.get() == cls; });
    return TRUE;
}

BOOL GetClassInfo(HINSTANCE, LPCSTR className, WNDCLASS* wc)
{
    WindowClass* cls = FindClass(className);
    if (!cls || !wc)
        return FALSE;
    wc->style = cls->Style;
    wc->lpfnWndProc = cls->Proc;
    wc->cbClsExtra = static_cast<int>(cls->Extra.size());
    wc->cbWndExtra = cls->WindowExtraBytes;
    wc->hInstance = cls->Instance;
    wc->hIcon = cls->Icon;
    wc->hCursor = cls->Cursor;
    wc->hbrBackground = cls->Background;
    // Both name pointers lead into the class itself and are good only until it is unregistered.
    wc->lpszMenuName = cls->MenuName.empty() ? nullptr : cls->MenuName.c_str();
    wc->lpszClassName = cls->Name.c_str();
    return TRUE;
}

int GetClassName(HWND hwnd, LPSTR buffer, int size)
{
    WindowClass* cls = ClassOf(hwnd);
    return cls ? CopyTextToBuffer(cls->Name, buffer, size) : 0;
}

WORD GetClassWord(HWND hwnd, int index)
{
    WindowClass* cls = ClassOf(hwnd);
    if (!cls)
        return 0;
    switch (index) {
    case GCW_HBRBACKGROUND: return cls->Background;
    case GCW_HCURSOR: return cls->Cursor;
    case GCW_HICON: return cls->Icon;
    case GCW_HMODULE: return cls->Instance;
    case GCW_CBWNDEXTRA: return static_cast<WORD>(cls->WindowExtraBytes);
    case GCW_CBCLSEXTRA: return static_cast<WORD>(cls->Extra.size());
    case GCW_STYLE: return static_cast<WORD>(cls->Style);
    case GCW_ATOM: return cls->Atom;
    default: {
        WORD value = 0;
        // Indexes from 0 up address the class's extra bytes; a negative one not listed above fails
        // in ReadExtra and gives 0.
        return ReadExtra(cls->Extra, index, &value) ? value : 0;
    }
    }
}

WORD SetClassWord(HWND hwnd, int index, WORD value)
{
    WindowClass* cls = ClassOf(hwnd);
    if (!cls)
        return 0;
    auto swap = [value](auto& field) {
        WORD old = static_cast<WORD>(field);
        field = value;
        return old;
    };
    switch (index) {
    case GCW_HBRBACKGROUND: return swap(cls->Background);
    case GCW_HCURSOR: return swap(cls->Cursor);
    case GCW_HICON: return swap(cls->Icon);
    case GCW_STYLE: return swap(cls->Style);
    default: return index >= 0 ? WriteExtra(cls->Extra, index, value) : 0;
    }
}

LONG GetClassLong(HWND hwnd, int index)
{
    WindowClass* cls = ClassOf(hwnd);
    LONG value = 0;
    return cls && ReadExtra(cls->Extra, index, &value) ? value : 0;
}

LONG SetClassLong(HWND hwnd, int index, LONG value)
{
    WindowClass* cls = ClassOf(hwnd);
    return cls ? WriteExtra(cls->Extra, index, value) : 0;
}

HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width, int height,
                  HWND parent, HMENU menu, HINSTANCE instance, LPVOID param)
{
    return CreateWindowEx(0, className, windowName, style, x, y, width, height, parent, menu, instance, param);
}

HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param)
{
    WindowClass* cls = FindClass(className);
    // A child needs a living parent, and no window is made once the system layer has shut down.
    if (!cls || ((style & WS_CHILD) && !FindWindowRecord(parent)) || SystemLayerShutDown())
        return 0;
    WindowRecord* w = NewRecord(*cls, exStyle, style, parent, menu, instance);
    if (!w)
        return 0;
    // Replaces CW_USEDEFAULT in the local arguments, so the CREATESTRUCT below carries real
    // coordinates.
    ApplyDefaultGeometry(*w, x, y, width, height);
    w->WindowRect = {x, y, x + width, y + height};
    PrepareWindowScreen(*w);

    // The messages from here on may destroy the window and free its record, so the code keeps the
    // handle and no longer uses w.
    HWND hwnd = w->Handle;
    CREATESTRUCT cs;
    cs.lpCreateParams = param;
    cs.hInstance = instance;
    cs.hMenu = menu;
    cs.hwndParent = parent;
    cs.cy = height;
    cs.cx = width;
    cs.y = y;
    cs.x = x;
    cs.style = static_cast<LONG>(style);
    cs.lpszName = windowName;
    cs.lpszClass = className;
    cs.dwExStyle = exStyle;
    // The structure lives on this stack frame, so a procedure may use the pointer only while it
    // handles the two creation messages.
    LPARAM lp = reinterpret_cast<LPARAM>(&cs);
    // The order of the tests matters: WM_CREATE goes out only if WM_NCCREATE returned nonzero and
    // the window still exists. A 0 from the first or -1 from the second cancels the creation.
    if (!SendMessage(hwnd, WM_NCCREATE, 0, lp) || !IsWindow(hwnd) || SendMessage(hwnd, WM_CREATE, 0, lp) == -1 ||
        !IsWindow(hwnd)) {
        DestroyWindow(hwnd);
        return 0;
    }
    SendCreationSize(*FindWindowRecord(hwnd));
    if ((style & WS_VISIBLE) && IsWindow(hwnd))
        ShowCreatedWindow(hwnd);
    // The size, move and show steps run handlers too, so the window may be gone by now.
    return IsWindow(hwnd) ? hwnd : 0;
}

BOOL DestroyWindow(HWND hwnd)
{
    WindowRecord* w = FindWindowRecord(hwnd);
    if (!w)
        return FALSE;
    // Reached when a handler, for example of WM_DESTROY, calls DestroyWindow again for a window
    // already on its way out.
    if (w->Destroying)
        return TRUE;
    w->Destroying = true;
    // Owner and activation are read now because the record is gone by the time they are needed.
    HWND owner = w->Owner;
    bool wasActive = GetActiveWindow() == hwnd;
    // Owned windows go first, while their owner still exists, and focus and capture are cleared
    // before WM_DESTROY goes out.
    DestroyOwnedWindows(hwnd);
    HWND focus = GetFocus();
    if (focus && InSubtree(hwnd, focus))
        SetFocus(0);
    // The capture or active window may be a descendant, so the whole subtree is tested and not
    // just this handle.
    for (HWND h : {GetCapture(), GetActiveWindow()}) {
        if (h && InSubtree(hwnd, h))
            ForgetFocusWindow(h);
    }
    DestroyTree(hwnd);
    // Activation moves on only if this window held it and no handler has activated another one
    // meanwhile.
    if (wasActive && !GetActiveWindow())
        ActivateAfterDestroy(owner);
    return TRUE;
}

// A handle of another process is checked through the transport layer, a local one in the table.
BOOL IsWindow(HWND hwnd) { return IsRemoteWindow(hwnd) ? IsRemoteWindowAlive(hwnd) : FindWindowRecord(hwnd) != nullptr; }

HWND GetParent(HWND hwnd)
{
    WindowRecord* w = FindWindowRecord(hwnd);
    if (!w)
        return 0;
    return (w->Style & WS_CHILD) ? w->Parent : w->Owner;
}

HWND SetParent(HWND child, HWND newParent)
{
    WindowRecord* w = FindWindowRecord(child);
    // A new parent inside the child's own subtree, or the child itself, is refused: it would close
    // a loop of Parent links and the upward walks would never end.
    if (!w || (newParent && (!FindWindowRecord(newParent) || InSubtree(child, newParent))))
        return 0;
    HWND old = w->Parent;
    // Must come before Parent changes, since SiblingList picks the list by the old parent.
    Unlink(*w);
    w->Parent = newParent;
    if (newParent) {
        FindWindowRecord(newParent)->Children.push_back(child);
        w->Style = (w->Style & ~WS_POPUP) | WS_CHILD;
    } else {
        topLevel.insert(topLevel.begin(), child);
        w->Style &= ~WS_CHILD;
    }
    WindowParentChanged(child);
    // This is 0 for a window that was top-level, the same value as for a failure.
    return old;
}

BOOL IsChild(HWND parent, HWND hwnd)
{
    return parent && hwnd != parent && InSubtree(parent, hwnd);
}

HWND GetWindow(HWND hwnd, UINT relation)
{
    WindowRecord* w = FindWindowRecord(hwnd);
    if (!w)
        return 0;
    if (relation == GW_CHILD)
        return w->Children.empty() ? 0 : w->Children.front();
    if (relation == GW_OWNER)
        return w->Owner;
    const std::vector<HWND>& list = SiblingList(*w);
    auto it = std::find(list.begin(), list.end(), hwnd);
    switch (relation) {
    case GW_HWNDFIRST: return list.front();
    case GW_HWNDLAST: return list.back();
    // The front of the list is the top of the Z order, so the next window is the one below.
    case GW_HWNDNEXT: return (it == list.end() || it + 1 == list.end()) ? 0 : *(it + 1);
    case GW_HWNDPREV: return (it == list.begin() || it == list.end()) ? 0 : *(it - 1);
    default: return 0;
    }
}

HWND GetTopWindow(HWND hwnd)
{
    if (!hwnd)
        return topLevel.empty() ? 0 : topLevel.front();
    return GetWindow(hwnd, GW_CHILD);
}

HWND GetNextWindow(HWND hwnd, UINT relation) { return GetWindow(hwnd, relation); }

int GetDlgCtrlID(HWND hwnd)
{
    WindowRecord* w = FindWindowRecord(hwnd);
    // Ids are stored as a WORD and read back signed, so an id of -1, kept as 0xFFFF, comes out as
    // -1.
    return w && (w->Style & WS_CHILD) ? static_cast<short>(w->Id) : 0;
}

HWND GetDlgItem(HWND parent, int id)
{
    WindowRecord* w = FindWindowRecord(parent);
    if (!w)
        return 0;
    for (HWND child : w->Children) {
        // The id is narrowed like the stored one, so -1 matches 0xFFFF. Only direct children are
        // searched, and the first match wins.
        if (FindWindowRecord(child)->Id == static_cast<WORD>(id))
            return child;
    }
    return 0;
}

BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam)
{
    // The callback may create or destroy windows, so this walks a copy and skips handles that have
    // died since.
    for (HWND top : std::vector<HWND>(topLevel)) {
        if (IsWindow(top) && !proc(top, lParam))
            return FALSE;
    }
    return TRUE;
}

// Every descendant, depth first, each window before its own children.
BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam)
{
    WindowRecord* w = FindWindowRecord(parent);
    if (!w)
        return FALSE;
    for (HWND child : std::vector<HWND>(w->Children)) {
        if (!IsWindow(child))
            continue;
        if (!proc(child, lParam) || !EnumChildWindows(child, proc, lParam))
            return FALSE;
    }
    return TRUE;
}

void SetWindowText(HWND hwnd, LPCSTR text)
{
    SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
}

int GetWindowText(HWND hwnd, LPSTR buffer, int size)
{
    if (!buffer || size <= 0)
        return 0;
    // Leaves an empty string if the window writes nothing into the buffer.
    buffer[0] = '\0';
    return static_cast<int>(SendMessage(hwnd, WM_GETTEXT, static_cast<WPARAM>(std::min(size, 0xFFFF)),
                                        reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLength(HWND hwnd) { return static_cast<int>(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0)); }

LONG GetWindowLong(HWND hwnd, int index)
{
    WindowRecord* w = FindWindowRecord(hwnd);
    if (!w)
        return 0;
    switch (index) {
    case GWL_STYLE: return static_cast<LONG>(w->Style);
    case GWL_EXSTYLE: return static_cast<LONG>(w->ExStyle);
    default: {
        LONG value = 0;
        return ReadExtra(w->Extra, index, &value) ? value : 0;
    }
    }
}

LONG SetWindowLong(HWND hwnd, int index, LONG value)
{
    WindowRecord* w = FindWindowRecord(hwnd);
    if (!w)
        return 0;
    LONG old = 0;
    switch (index) {
    case GWL_STYLE:
        old = static_cast<LONG>(w->Style);
        // Only stores the bits: no message is sent and nothing is laid out again, unlike
        // EnableWindow or SetBarsShown.
        w->Style = static_cast<DWORD>(value);
        return old;
    case GWL_EXSTYLE:
        old = static_cast<LONG>(w->ExStyle);
        w->ExStyle = static_cast<DWORD>(value);
        return old;
    default: return WriteExtra(w->Extra, index, value);
    }
}

WORD GetWindowWord(HWND hwnd, int index)
{
    WindowRecord* w = FindWindowRecord(hwnd);
    if (!w)
        return 0;
    switch (index) {
    case GWW_ID: return w->Id;
    // For a window without WS_CHILD this gives the owner.
    case GWW_HWNDPARENT: return GetParent(hwnd);
    case GWW_HINSTANCE: return w->Instance;
    default: {
        WORD value = 0;
        return ReadExtra(w->Extra, index, &value) ? value : 0;
    }
    }
}

WORD SetWindowWord(HWND hwnd, int index, WORD value)
{
    WindowRecord* w = FindWindowRecord(hwnd);
    if (!w)
        return 0;
    // The id is the one negative index that can be written here; others fall through to
    // WriteExtra, which changes nothing and returns 0.
    if (index == GWW_ID) {
        WORD old = w->Id;
        w->Id = value;
        return old;
    }
    return WriteExtra(w->Extra, index, value);
}

LONG_PTR GetWindowLongPtr(HWND hwnd, int index)
{
    WindowRecord* w = FindWindowRecord(hwnd);
    if (!w)
        return 0;
    if (index == GWL_WNDPROC)
        return reinterpret_cast<LONG_PTR>(w->Proc);
    if (index < 0)
        return GetWindowLong(hwnd, index);
    // Reads a whole LONG_PTR, so the class must have reserved that many extra bytes from the index
    // on.
    LONG_PTR value = 0;
    return ReadExtra(w->Extra, index, &value) ? value : 0;
}

LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value)
{
    WindowRecord* w = FindWindowRecord(hwnd);
    if (!w)
        return 0;
    if (index == GWL_WNDPROC) {
        LONG_PTR old = reinterpret_cast<LONG_PTR>(w->Proc);
        // Takes effect with the next message, as a call already running has read the old
        // procedure. The caller keeps the returned one to pass messages on through CallWindowProc.
        w->Proc = reinterpret_cast<WNDPROC>(value);
        return old;
    }
    if (index < 0)
        return SetWindowLong(hwnd, index, static_cast<LONG>(value));
    return WriteExtra(w->Extra, index, value);
}

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return proc ? proc(hwnd, message, wParam, lParam) : 0;
}

BOOL EnableWindow(HWND hwnd, BOOL enable)
{
    WindowRecord* w = FindWindowRecord(hwnd);
    if (!w)
        return FALSE;
    BOOL wasDisabled = (w->Style & WS_DISABLED) != 0;
    // Both sides are 0 or 1. Disabling a window that is already disabled compares 1 with 1 and
    // returns without sending WM_ENABLE.
    if (wasDisabled == !enable)
        return wasDisabled;
    if (!enable) {
        // Modes are cancelled and the focus taken away before the window is marked disabled.
        SendMessage(hwnd, WM_CANCELMODE, 0, 0);
        HWND focus = GetFocus();
        if (focus && InSubtree(hwnd, focus))
            SetFocus(0);
    }
    // The handlers above may have destroyed the window, so the old pointer cannot be trusted.
    if ((w = FindWindowRecord(hwnd)) == nullptr)
        return wasDisabled;
    w->Style = enable ? (w->Style & ~WS_DISABLED) : (w->Style | WS_DISABLED);
    SendMessage(hwnd, WM_ENABLE, enable ? 1 : 0, 0);
    return wasDisabled;
}

BOOL IsWindowEnabled(HWND hwnd)
{
    WindowRecord* w = FindWindowRecord(hwnd);
    return w && !(w->Style & WS_DISABLED);
}

BOOL IsWindowVisible(HWND hwnd)
{
    WindowRecord* w = FindWindowRecord(hwnd);
    return w && IsRecordVisible(*w);
}

void GetWindowRect(HWND hwnd, RECT* rect)
{
    WindowRecord* w = FindWindowRecord(hwnd);
    if (rect)
        *rect = w ? WindowRectOnScreen(*w) : RECT{};
}

void GetClientRect(HWND hwnd, RECT* rect)
{
    WindowRecord* w = FindWindowRecord(hwnd);
    if (rect)
        *rect = w ? RECT{0, 0, w->ClientWidth, w->ClientHeight} : RECT{};
}

void PlaceInZOrder(HWND hwnd, HWND insertAfter)
{
    WindowRecord* w = FindWindowRecord(hwnd);
    if (!w || insertAfter == hwnd)
        return;
    std::vector<HWND>& list = SiblingList(*w);
    Unlink(*w);
    // Searched only after Unlink, because the erase would invalidate the iterator. Moving A behind
    // C in {A, B, C} goes through {B, C} to {B, C, A}; a handle that is no sibling puts the window
    // on top.
    auto after = std::find(list.begin(), list.end(), insertAfter);
    if (insertAfter == HWND_BOTTOM)
        list.push_back(hwnd);
    else if (insertAfter == HWND_TOP || after == list.end())
        list.insert(list.begin(), hwnd);
    else
        list.insert(after + 1, hwnd);
}

void DestroyAllWindows()
{
    // The list is read afresh each round, since one DestroyWindow can take owned windows along.
    while (!topLevel.empty()) {
        HWND top = topLevel.back();
        // A handle without a record is removed by hand, or the loop would meet it again forever.
        if (!DestroyWindow(top))
            std::erase(topLevel, top);
    }
}
