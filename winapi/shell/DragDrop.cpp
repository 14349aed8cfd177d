// Dropped files: the HDROP table, the uri-list decoding and the desktop's drop events.
#include "winapi/shell/DragDrop.h"

#include "winapi/base/HandleTable.h"
#include "winapi/base/Text.h"
#include "winapi/host/WindowSurface.h"
#include "winapi/shell/DropTarget.h"
#include "winapi/user/NonClient.h"
#include "winapi/user/Queue.h"
#include "winapi/user/WindowRecord.h"
#include "winapi/user/WindowScreenInternal.h"

#include <QDropEvent>
#include <QMimeData>

#include <cctype>

namespace {
// One drop waiting for its receiver, kept in Drops() from PostDrop until DragFinish. Point is in
// the target's client coordinates and may lie outside its client area, which InClient records.
struct DropRecord {
    std::vector<std::string> Names;
    POINT Point;
    bool InClient = false;
};

// Never destroyed: drops may outlive statics.
HandleTable<DropRecord>& Drops()
{
    static auto* drops = new HandleTable<DropRecord>;
    return *drops;
}

// Gives 0 to 15, or -1 for a character that is no hex digit. The unsigned cast is needed because
// tolower is undefined for negative values.
int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return (c >= 'a' && c <= 'f') ? c - 'a' + 10 : -1;
}

std::string PercentDecoded(std::string_view text)
{
    std::string bytes;
    for (std::size_t i = 0; i < text.size(); ++i) {
        int hi = 0, lo = 0;
        // Both digits must lie inside the text. "%20" gives 2 * 16 + 0 = 32, a space; a "%"
        // without two hex digits after it is kept as it stands.
        if (text[i] == '%' && i + 2 < text.size() && (hi = HexValue(text[i + 1])) >= 0 && (lo = HexValue(text[i + 2])) >= 0) {
            bytes += static_cast<char>(hi * 16 + lo);
            i += 2;
        } else {
            bytes += text[i];
        }
    }
    return bytes;
}

// The window that takes the drop: the one under the point with WS_EX_ACCEPTFILES, or its
// nearest parent with it.
HWND DropWindow(POINT screen, HWND top)
{
    for (HWND h = HitTestWindows(screen, top).Window; h; h = GetParent(h)) {
        WindowRecord* w = FindWindowRecord(h);
        if (!w)
            return 0;
        if (w->ExStyle & WS_EX_ACCEPTFILES)
            return h;
        // The search ends at the top-level window, so a window it belongs to does not get drops
        // meant for this one.
        if (IsTopLevel(*w))
            return 0;
    }
    return 0;
}

bool HasFiles(const QMimeData* data) { return data && data->hasFormat(QStringLiteral("text/uri-list")); }

// Posts the drop to the target, with the point in its client coordinates.
bool PostDrop(HWND target, POINT screen, std::vector<std::string> names)
{
    WindowRecord* t = FindWindowRecord(target);
    // A list that held just remote URLs comes here empty and is refused, so no WM_DROPFILES
    // arrives without a name.
    if (!t || names.empty())
        return false;
    auto record = std::make_unique<DropRecord>();
    record->Names = std::move(names);
    // With the client origin at (100, 50) on the screen, a drop at (130, 45) becomes (30, -5),
    // which is outside the client area.
    POINT origin = ClientOriginOnScreen(*t);
    record->Point = POINT{screen.x - origin.x, screen.y - origin.y};
    record->InClient = record->Point.x >= 0 && record->Point.y >= 0 && record->Point.x < t->ClientWidth &&
                       record->Point.y < t->ClientHeight;
    HDROP handle = Drops().Add(std::move(record));
    // Once posted, the handle belongs to the receiver, who frees it with DragFinish. When posting
    // fails nobody else knows it, so it is freed here.
    if (handle && !PostMessage(target, WM_DROPFILES, handle, 0)) {
        DragFinish(handle);
        return false;
    }
    return handle != 0;
}
}

BOOL PostFileDrop(HWND over, POINT client, std::vector<std::string> names)
{
    WindowRecord* w = FindWindowRecord(over);
    if (!w)
        return FALSE;
    // The point goes through screen coordinates because the window that takes the drop may be a
    // child or parent of `over`, with another origin.
    POINT origin = ClientOriginOnScreen(*w);
    POINT screen{origin.x + client.x, origin.y + client.y};
    HWND target = DropWindow(screen, TopLevelWindowOf(over));
    return target && PostDrop(target, screen, std::move(names)) ? TRUE : FALSE;
}

std::vector<std::string> FileNamesOfUriList(std::string_view list)
{
    std::vector<std::string> names;
    while (!list.empty()) {
        // A CR LF pair is cut at the CR; the LF then gives an empty line, which is skipped.
        std::size_t end = list.find_first_of("\r\n");
        std::string_view line = list.substr(0, end);
        list = end == std::string_view::npos ? std::string_view() : list.substr(end + 1);
        if (line.empty() || line[0] == '#')
            continue;
        constexpr std::string_view kLocal = "file://localhost/", kFile = "file://";
        std::string_view path;
        if (line.substr(0, kLocal.size()) == kLocal)
            path = line.substr(kLocal.size() - 1);
        else if (line.substr(0, kFile.size()) == kFile && line.size() > kFile.size() && line[kFile.size()] == '/')
            path = line.substr(kFile.size());
        else
            continue;
        names.push_back(PercentDecoded(path));
    }
    return names;
}

void DragAcceptFiles(HWND hwnd, BOOL accept)
{
    WindowRecord* w = FindWindowRecord(hwnd);
    if (!w)
        return;
    // Turning acceptance off clears the style alone. The frame may go on getting drag events, but
    // DropWindow then passes this window over.
    w->ExStyle = accept ? (w->ExStyle | WS_EX_ACCEPTFILES) : (w->ExStyle & ~WS_EX_ACCEPTFILES);
    // Qt delivers drag events to the frame widget of the top-level window, so that widget must
    // accept drops even when the caller is a child.
    WindowRecord* top = TopLevelRecord(hwnd);
    if (accept && top && top->Surface && top->Surface->Frame)
        top->Surface->Frame->setAcceptDrops(true);
}

UINT DragQueryFile(HDROP drop, UINT index, LPSTR buffer, UINT size)
{
    DropRecord* d = Drops().Find(drop);
    if (!d)
        return 0;
    // Both the 16-bit and the 32-bit form of -1 ask for the count.
    if (index == 0xFFFF || index == 0xFFFFFFFF)
        return static_cast<UINT>(d->Names.size());
    if (index >= d->Names.size())
        return 0;
    const std::string& name = d->Names[index];
    // The length leaves out the NUL, so a caller needs a buffer one byte larger than this.
    if (!buffer || size == 0)
        return static_cast<UINT>(name.size());
    return static_cast<UINT>(CopyTextToBuffer(name, buffer, static_cast<int>(size)));
}

BOOL DragQueryPoint(HDROP drop, POINT* point)
{
    DropRecord* d = Drops().Find(drop);
    if (!d || !point)
        return FALSE;
    *point = d->Point;
    // The point is filled in even when the answer is FALSE for a drop on the border or caption.
    return d->InClient;
}

void DragFinish(HDROP drop) { Drops().Remove(drop); }

bool RouteHostDrop(HWND window, QEvent* event)
{
    // Qt's drag enter and drag move events derive from QDropEvent, so this cast lets them through
    // along with the drop itself.
    auto* drop = dynamic_cast<QDropEvent*>(event);
    if (!drop)
        return false;
    QPoint global;
    if (WindowRecord* w = FindWindowRecord(window); w && w->Surface && w->Surface->Frame)
        global = w->Surface->Frame->mapToGlobal(drop->position().toPoint());
    POINT screen{global.x(), global.y()};
    HWND target = HasFiles(drop->mimeData()) ? DropWindow(screen, TopLevelWindowOf(window)) : 0;
    // While the drag is still moving, the answer just tells the desktop whether a drop here would
    // be taken; nothing is posted.
    if (event->type() != QEvent::Drop) {
        if (target)
            drop->acceptProposedAction();
        else
            drop->ignore();
        return true;
    }
    if (!target) {
        drop->ignore();
        return true;
    }
    QByteArray list = drop->mimeData()->data(QStringLiteral("text/uri-list"));
    // The target was found from the format alone; the list may still hold no local file, and then
    // the drop is refused here.
    if (!PostDrop(target, screen, FileNamesOfUriList(std::string_view(list.constData(), static_cast<std::size_t>(list.size()))))) {
        drop->ignore();
        return true;
    }
    drop->acceptProposedAction();
    return true;
}
