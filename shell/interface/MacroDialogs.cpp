/*
 * Carries a macro dialog from opening to closing. The constructor reports it to the active
 * document, SetupWindow registers its handle, and Release takes both back once, whether EndAs,
 * WM_DESTROY or the destructor reaches it first. Ok, Cancel and WM_CLOSE all lead to EndAs, which
 * runs the exit or cancel macro before the window goes. Macros can end the dialog themselves, so
 * strings are copied before they run and the dialog's state is tested again afterwards.
 */
#include "shell/interface/MacroDialogs.h"

#include "core/services/CurrentItemText.h"
#include "core/services/FrameWindows.h"
#include "core/services/PrivateMessages.h"
#include "core/startup/HelpTopics.h"
#include "framework/Application.h"
#include "shell/frame/MainFrameWindow.h"
#include "shell/interface/IconDialog.h"
#include "shell/interface/ListDialog.h"
#include "shell/macros/MacroInterpreter.h"
#include "winapi/base/Rect.h"
#include "winapi/dialog/Dialog.h"
#include "winapi/user/MessageBox.h"
#include "winapi/user/Queue.h"
#include "winapi/user/Window.h"
#include "winapi/user/WindowScreen.h"

#include <algorithm>

namespace {
constexpr int IdHelp = 998;
constexpr WPARAM StateCheck = 0, StateOpened = 1, StateClosed = 2;

// Track counts 1 and Group 2, so a definition with both gives 3. The same bits go out with the
// opened and the closed state.
LPARAM StateBits(const DialogDefinition& d) { return (d.Track ? 1 : 0) | (d.Group ? 2 : 0); }
}

MacroDialog::MacroDialog(Window* parent, int resource, std::unique_ptr<DialogDefinition>&& definition, int helpTopic)
    : Dialog(parent, resource), definition_(std::move(definition)), helpTopic_(helpTopic)
{
    AutoCreate = false;
    CurrentItemText.clear();
    if (CheckDocument()) {
        // Remembered so that the closing message goes to the document that got the opening one,
        // even if another has become active since.
        stateDocument_ = ActiveDocumentHandle;
        SendMessage(stateDocument_, UM_MACRO_DIALOG_STATE, StateOpened, StateBits(*definition_));
    }
}

// Covers a dialog that was never ended, for instance when Create failed. The derived part is
// already destroyed here, so an override of Release in a derived class is not reached.
MacroDialog::~MacroDialog() { Release(); }

const HandlerTable& MacroDialog::ClassHandlers()
{
    static const HandlerTable table(Dialog::ClassHandlers(), {
        On(WM_CLOSE, &MacroDialog::WMClose, "as Cancel"),
        On(WM_DESTROY, &MacroDialog::WMDestroy, "gone with its parent: the closing steps without macros"),
        On(NotificationKey(IdHelp), &MacroDialog::HelpClicked, "help"),
    });
    return table;
}

void MacroDialog::SetupWindow()
{
    Dialog::SetupWindow();
    MacroDialogWindow = Handle;
    SetWindowText(Handle, definition_->Caption.c_str());
    if (!IsModal()) {
        Application* app = Application::Current();
        // An entry made by another modeless dialog is left alone; modelessRegistered_ records
        // whether this one took the place, and Release clears it on that condition.
        if (app && !app->ModelessDialog) {
            app->ModelessDialog = Handle;
            modelessRegistered_ = true;
        }
    }
}

bool MacroDialog::CheckDocument()
{
    const HWND document = ActiveDocumentHandle;
    if (!document || !IsWindow(document) || IsIconic(document))
        return false;
    // The global itself carries the answer: it is cleared, and the document counts as answering if
    // its own handle is back there when SendMessage returns.
    ActiveDocumentHandle = 0;
    SendMessage(document, UM_MACRO_DIALOG_STATE, StateCheck, static_cast<LPARAM>(Handle));
    if (ActiveDocumentHandle == document)
        return true;
    // A document that did not answer is still the active one for the frame's commands.
    ActiveDocumentHandle = document;
    return false;
}

void MacroDialog::RunItem(int k)
{
    if (k < 0 || static_cast<std::size_t>(k) >= definition_->Items.size())
        return;
    const InterfaceItem& item = definition_->Items[static_cast<std::size_t>(k)];
    // A macro takes precedence over the text. An item with neither does nothing.
    if (!item.Macro.empty()) {
        // The item may be gone once its macro ran: a copy runs.
        std::string macro = item.Macro;
        ExpandAndExecuteMacro(macro);
    } else if (!item.Text.empty() && CheckDocument()) {
        std::string text = item.Text;
        // The length passed in WPARAM is capped at 65535, so a text of 70000 characters is
        // announced as 65535.
        SendMessage(ActiveDocumentHandle, UM_INSERT_ITEM_TEXT, static_cast<WPARAM>(std::min<std::size_t>(text.size(), 0xFFFF)),
                    reinterpret_cast<LPARAM>(text.c_str()));
    }
}

void MacroDialog::RunEventMacro(const std::string& macro)
{
    if (!macro.empty()) {
        // The argument is usually a string inside definition_, which may be destroyed if the macro
        // closes the dialog; the copy lives on.
        std::string copy = macro;
        ExpandAndExecuteMacro(copy);
    }
}

void MacroDialog::Place()
{
    if (!FrameHandle || !Handle)
        return;
    RECT frame{}, dialog{};
    GetWindowRect(FrameHandle, &frame);
    GetWindowRect(Handle, &dialog);
    const int w = dialog.right - dialog.left, h = dialog.bottom - dialog.top;
    int x = dialog.left, y = dialog.top;
    const DialogDefinition& d = *definition_;
    // A dialog as large as the frame in either direction stays where it is, unless MoveX or MoveY
    // is given.
    if (d.Placement != VerticalPlacement::None && w < frame.right - frame.left && h < frame.bottom - frame.top) {
        // How far the frame reaches beyond the top and left of the screen, as a maximized one may.
        // With a frame from -4 to 804 and a dialog 200 wide, l is 4 and x is 804 - 200 - 4 - 1 =
        // 599, so the dialog ends at 799.
        const int t = std::max<int>(0, -frame.top), l = std::max<int>(0, -frame.left);
        x = frame.right - w - l - 1;
        y = d.Placement == VerticalPlacement::MoveUp ? frame.top + t : frame.bottom - h - t - 1;
    }
    if (d.MoveX != NotGiven)
        x = d.MoveX;
    if (d.MoveY != NotGiven)
        y = d.MoveY;
    if (x != dialog.left || y != dialog.top)
        MoveWindow(Handle, x, y, w, h, TRUE);
}

void MacroDialog::EndAs(int result)
{
    if (released_ || !Handle)
        return;
    // CanClose can hold back an Ok but is not asked on Cancel.
    if (result == IDOK && !CanClose())
        return;
    RunEventMacro(cancelled_ ? definition_->Cancel : definition_->Exit);
    // The macro may have closed the dialog through a nested call, in which case the closing steps
    // are already done.
    if (released_ || !Handle)
        return;
    // Must come before the window is destroyed, because Release compares Handle with the
    // registered handles.
    Release();
    if (IsModal())
        ::EndDialog(Handle, result);
    else
        ShutDownWindow();
}

void MacroDialog::Release()
{
    if (released_)
        return;
    // Set before the message below, so that a call coming back here while the document handles it
    // returns at once.
    released_ = true;
    if (stateDocument_ && IsWindow(stateDocument_))
        SendMessage(stateDocument_, UM_MACRO_DIALOG_STATE, StateClosed, StateBits(*definition_));
    stateDocument_ = 0;
    if (Handle && MacroDialogWindow == Handle)
        MacroDialogWindow = 0;
    if (modelessRegistered_) {
        Application* app = Application::Current();
        if (app && app->ModelessDialog == Handle)
            app->ModelessDialog = 0;
        modelessRegistered_ = false;
    }
    CurrentItemText.clear();
}

void MacroDialog::Ok(Message&) { EndAs(IDOK); }

void MacroDialog::Cancel(Message&)
{
    cancelled_ = true;
    EndAs(IDCANCEL);
}

void MacroDialog::WMClose(Message& msg) { Cancel(msg); }

void MacroDialog::WMDestroy(Message& msg)
{
    Release();
    Window::WMDestroy(msg);
}

void MacroDialog::HelpClicked(Message&) { ShowHelpTopic(Handle, helpTopic_); }

void OpenMacroDialog(std::unique_ptr<DialogDefinition> definition)
{
    MainFrameWindow* frame = TheFrame();
    if (!frame || !definition)
        return;
    // Read now, because the definition is moved into the dialog below.
    const bool stay = definition->Stay;
    std::unique_ptr<MacroDialog> dialog;
    if (definition->Bitmap)
        dialog = std::make_unique<IconDialog>(frame, std::move(definition));
    else
        dialog = std::make_unique<ListDialog>(frame, std::move(definition));
    if (!stay) {
        dialog->Execute();
        return;
    }
    // From here the frame owns the dialog, so a failed Create has to take it out of the frame
    // again.
    auto* shown = static_cast<MacroDialog*>(frame->AddChild(std::move(dialog)));
    if (!shown->Create()) {
        frame->RemoveChild(shown);
        return;
    }
    shown->Show(SW_SHOW);
}
