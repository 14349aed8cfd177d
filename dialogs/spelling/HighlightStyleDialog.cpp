/*
 * Edits a copy of one highlighting style and hands it back only on OK. Each click goes through
 * WMCommand, where StyleAfterClick works out the new style; Refresh then sets the boxes and the
 * sample from Working, and CanClose copies Working to the caller's style, which must outlive the
 * dialog.
 */
#include "dialogs/spelling/HighlightStyleDialog.h"

#include "core/startup/HelpTopics.h"
#include "dialogs/controls/ColorSwatchButton.h"
#include "dialogs/controls/SampleControls.h"
#include "dialogs/highlight/StyleEditing.h"
#include "winapi/controls/ControlStyles.h"
#include "winapi/dialog/Dialog.h"
#include "winapi/user/MessageBox.h"
#include "winapi/user/Window.h"

namespace {
constexpr int SampleId = 111, DefaultFontId = 112, UnderlinedId = 113, ItalicId = 114, BoldId = 115,
              DefaultColorId = 116, FirstSwatchId = 117, HelpId = 998;
constexpr int HelpTopic = 40;
constexpr StyleControlIds Ids{DefaultColorId, DefaultFontId, UnderlinedId, ItalicId, BoldId, FirstSwatchId};
}  // namespace

bool RunHighlightStyleDialog(HWND parent, HighlightStyle& style, const std::string& sampleText)
{
    Window* owner = parent ? Window::FromHandle(parent) : nullptr;
    HighlightStyleDialog dialog(owner, style, sampleText);
    return dialog.Execute() == IDOK;
}

HighlightStyleDialog::HighlightStyleDialog(Window* parent, HighlightStyle& style, std::string sampleText)
    : Dialog(parent, HighlightStyleDialogResource), Working(style), target_(style), text_(std::move(sampleText))
{
    sample_ = MakeChild<StyleSample>(EditorSampleFont(), SampleId, NormalTextColor(), NormalBackgroundColor());
    // The swatches are told apart by an index from 0 to 15, counted from the same FirstSwatchId
    // that Ids gives to StyleAfterClick.
    for (int i = 0; i < 16; ++i)
        MakeChild<ColorSwatchButton>(FirstSwatchId, i);
}

const HandlerTable& HighlightStyleDialog::ClassHandlers()
{
    static const HandlerTable table(Dialog::ClassHandlers(), {
        On(WM_COMMAND, &HighlightStyleDialog::WMCommand, "style boxes, colours and help"),
    });
    return table;
}

void HighlightStyleDialog::SetupWindow()
{
    Dialog::SetupWindow();
    Refresh();
}

void HighlightStyleDialog::Refresh()
{
    ShowStyleChecks(Handle, Ids, Working);
    sample_->SetStyle(text_.c_str(), Working);
}

void HighlightStyleDialog::WMCommand(Message& msg)
{
    int id = static_cast<int>(msg.WParam);
    // BN_CLICKED is 0, as is the high word of a menu command, so the low word must be tested too:
    // it is nonzero only when a control sent the message.
    if (msg.LParamLo() && msg.LParamHi() == BN_CLICKED) {
        if (id == HelpId) {
            ShowHelpTopic(Handle, HelpTopic);
            return;
        }
        HighlightStyle after = StyleAfterClick(Ids, Working, id, IsDlgButtonChecked(Handle, id) != 0);
        // "Default Color" refreshes even when the style is unchanged, since the click may have
        // altered the box's own mark.
        if (after != Working || id == DefaultColorId) {
            Working = after;
            Refresh();
            return;
        }
    }
    WMCommandFromControls(msg);
}

bool HighlightStyleDialog::CanClose()
{
    target_ = Working;
    return true;
}
