/*
 * Fills the list box with the file's items, asks the active document for more, and runs an item on
 * a double click or Ok. Both kinds of item sit in definition_->Items in the order in which they
 * were added to the list, with fileItems_ as the border between them, so a list index is used
 * directly as an item index. Notifications keep CurrentItemText in step with the selection before
 * a macro runs. A macro may close the dialog while it runs, so the handlers test Handle again
 * before they go on.
 */
#include "shell/interface/ListDialog.h"

#include "core/services/CurrentItemText.h"
#include "core/services/FrameWindows.h"
#include "core/services/PrivateMessages.h"
#include "editor/DocumentRequests.h"
#include "framework/Controls.h"
#include "winapi/base/Rect.h"
#include "winapi/controls/ControlStyles.h"
#include "winapi/user/MessageBox.h"
#include "winapi/user/Queue.h"
#include "winapi/user/Window.h"
#include "winapi/user/WindowScreen.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr int HelpTopic = 38;
constexpr int IdList = 111, IdOk = 1, IdCancel = 2, IdHelp = 998;
constexpr int Gap = 9;
constexpr WPARAM FollowMode = 2;
// The longest gathered text taken: a whole line of the document.
constexpr std::size_t GatheredTextLimit = 11111;

// The result is in the dialog's client coordinates, as MoveWindow expects for a child. A missing
// child gives an empty rectangle at 0, 0.
RECT ChildRect(HWND dialog, int id)
{
    RECT r{};
    if (HWND child = GetDlgItem(dialog, id)) {
        GetWindowRect(child, &r);
        POINT a{r.left, r.top}, b{r.right, r.bottom};
        ScreenToClient(dialog, &a);
        ScreenToClient(dialog, &b);
        r = RECT{a.x, a.y, b.x, b.y};
    }
    return r;
}

// Sizes below 1 are raised to 1, because a small SizeX can make the list's width negative: width
// 80 with buttons 70 wide gives 80 - 70 - 19 = -9.
void MoveChild(HWND dialog, int id, int x, int y, int w, int h)
{
    if (HWND child = GetDlgItem(dialog, id))
        MoveWindow(child, x, y, std::max(w, 1), std::max(h, 1), TRUE);
}
}

int ListDialog::ResourceFor(SizeClass size)
{
    switch (size) {
    case SizeClass::Small: return 2036;
    case SizeClass::Large: return 2035;
    default: return 2034;
    }
}

// MacroDialog takes the definition by rvalue reference, so std::move is just a cast here and
// definition->Size can be read in the same argument list. With a parameter taken by value, the
// order of evaluation would matter.
ListDialog::ListDialog(Window* parent, std::unique_ptr<DialogDefinition> definition)
    : MacroDialog(parent, ResourceFor(definition->Size), std::move(definition), HelpTopic)
{
    list_ = MakeChild<ListBoxControl>(IdList);
}

const HandlerTable& ListDialog::ClassHandlers()
{
    static const HandlerTable table(MacroDialog::ClassHandlers(), {
        On(NotificationKey(IdList), &ListDialog::ListNotification, "selection and double click"),
        On(UM_GATHER_BEGIN, &ListDialog::UMGatherBegin, "the list waits"),
        On(UM_GATHER_ITEMS, &ListDialog::UMGatherItems, "one gathered item"),
        On(UM_GATHER_END, &ListDialog::UMGatherEnd, "the list is back"),
    });
    return table;
}

void ListDialog::SetupWindow()
{
    MacroDialog::SetupWindow();
    DialogDefinition& d = *definition_;
    for (const InterfaceItem& item : d.Items)
        list_->AddString(item.Text);
    // Counted before the gathering starts, because UMGatherItems appends to the same vector;
    // indices from here on belong to gathered items.
    fileItems_ = d.Items.size();
    list_->SetSelIndex(0);
    if (d.GatherMode != 0 && CheckDocument()) {
        std::string gather = d.Gather;
        SendMessage(ActiveDocumentHandle, UM_GATHER_ITEMS, static_cast<WPARAM>(d.GatherMode),
                    reinterpret_cast<LPARAM>(gather.c_str()));
    }
    // A list of gathered items alone starts on its first one, as a list of the file's does.
    if (list_->GetSelIndex() < 0 && list_->GetCount() > 0)
        list_->SetSelIndex(0);
    if (d.SizeX != NotGiven || d.SizeY != NotGiven)
        LayOut();
    // Placed after LayOut, since the position is worked out from the window's final width and
    // height.
    Place();
    RunEventMacro(d.Start);
}

void ListDialog::LayOut()
{
    const DialogDefinition& d = *definition_;
    RECT window{};
    GetWindowRect(Handle, &window);
    const int width = d.SizeX != NotGiven ? d.SizeX : window.right - window.left;
    const int height = d.SizeY != NotGiven ? d.SizeY : window.bottom - window.top;
    MoveWindow(Handle, window.left, window.top, width, height, TRUE);
    const RECT ok = ChildRect(Handle, IdOk), help = ChildRect(Handle, IdHelp);
    const int bw = ok.right - ok.left, bh = ok.bottom - ok.top;
    // Ok and Help with the same left edge mean a template with its buttons stacked at the right;
    // otherwise they stand in a row at the bottom. Stacked, with width 300 and buttons 60 wide,
    // the buttons start at 231 and the list runs from 5 to 226.
    if (ok.left == help.left) {
        const int x = width - bw - Gap;
        MoveChild(Handle, IdOk, x, 5, bw, bh);
        MoveChild(Handle, IdCancel, x, 5 + bh + Gap, bw, bh);
        MoveChild(Handle, IdHelp, x, 5 + 2 * (bh + Gap), bw, bh);
        MoveChild(Handle, IdList, 5, 5, width - bw - 19, height - 33);
    } else {
        const int y = height - bh - 27;
        int x = width - bw - Gap;
        // The row is filled from the right, hence Help first: with width 300 and buttons 60 wide
        // the left edges are 231, 162 and 93.
        for (int id : {IdHelp, IdCancel, IdOk}) {
            MoveChild(Handle, id, x, y, bw, bh);
            x -= bw + Gap;
        }
        MoveChild(Handle, IdList, 5, 5, width - 15, height - bh - 40);
    }
}

bool ListDialog::IsGathered(int s) const
{
    // The sign is tested before the casts, because a negative index (no selection) would turn into
    // a huge size_t.
    return s >= 0 && static_cast<std::size_t>(s) >= fileItems_ && static_cast<std::size_t>(s) < definition_->Items.size();
}

void ListDialog::UpdateItemText(int selected)
{
    // Read by its length: a gathered line may be far longer than any fixed buffer.
    if (selected >= 0)
        CurrentItemText = list_->GetString(selected);
    else
        CurrentItemText.clear();
}

void ListDialog::ListNotification(Message& msg)
{
    const int s = list_->GetSelIndex();
    UpdateItemText(s);
    const WORD code = msg.LParamHi();
    const DialogDefinition& d = *definition_;
    if (code == LBN_SELCHANGE && IsGathered(s)) {
        DefaultProcessing(msg);
        if (d.Follow && CheckDocument())
            SendMessage(ActiveDocumentHandle, UM_FOLLOW_ITEM, FollowMode, d.Items[static_cast<std::size_t>(s)].Data);
        return;
    }
    if (code == LBN_DBLCLK && (IsGathered(s) || IsFileItem(s))) {
        // Set before the macro runs, so that an Ok arriving meanwhile, or after CanClose refused
        // the closing, does not run the item a second time.
        itemRun_ = true;
        if (IsGathered(s)) {
            // A gathered item has no macro of its own and uses DblClick. A file item prefers its
            // own macro; one with text alone is typed when DblClick is empty, else DblClick runs
            // in its place.
            RunEventMacro(d.DblClick);
        } else if (d.DblClick.empty() || !d.Items[static_cast<std::size_t>(s)].Macro.empty()) {
            RunItem(s);
        } else {
            RunEventMacro(d.DblClick);
        }
        if (!Handle)
            return;
        DefaultProcessing(msg);
        if (!definition_->NoExit)
            EndAs(IDOK);
        return;
    }
    DefaultProcessing(msg);
}

void ListDialog::Ok(Message& msg)
{
    // Asked before the item runs, so a refused closing has no side effects; EndAs asks again
    // later.
    if (!CanClose())
        return;
    const int s = list_->GetSelIndex();
    // The exit macro's %? is the item chosen, however the selection was made.
    UpdateItemText(s);
    // A gathered item is not run by Ok; the exit macro can still use its text through
    // CurrentItemText.
    if (!itemRun_ && !definition_->NoExit && IsFileItem(s)) {
        itemRun_ = true;
        RunItem(s);
        if (!Handle)
            return;
    }
    MacroDialog::Ok(msg);
}

void ListDialog::UMGatherBegin(Message& msg)
{
    EnableWindow(list_->Handle, FALSE);
    msg.Result = 0;
}

void ListDialog::UMGatherEnd(Message& msg)
{
    EnableWindow(list_->Handle, TRUE);
    msg.Result = 0;
}

void ListDialog::UMGatherItems(Message& msg)
{
    msg.Result = 0;
    DialogDefinition& d = *definition_;
    const auto* record = reinterpret_cast<const GatheredItem*>(msg.LParam);
    // Items beyond ListItemLimit are dropped without a message, and the file's own items count
    // towards that limit.
    if (!record || d.Items.size() >= static_cast<std::size_t>(ListItemLimit))
        return;
    InterfaceItem item;
    if (record->Text)
        item.Text.assign(record->Text, strnlen(record->Text, GatheredTextLimit));
    item.Data = record->Line;
    // The list and the vector grow together; adding to one alone would shift every later index.
    list_->AddString(item.Text);
    d.Items.push_back(std::move(item));
}
