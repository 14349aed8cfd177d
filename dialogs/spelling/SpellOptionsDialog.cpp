/*
 * Copies the spelling options between the caller's record and a modal dialog's controls. The
 * constructor binds the controls, SetupWindow fills them from the record, and CanClose checks the
 * input and writes it back. The dialog holds a reference to the record and no copy of it, so the
 * record has to outlive the run.
 */
#include "dialogs/spelling/SpellOptionsDialog.h"

#include "core/services/MessageBoxes.h"
#include "core/startup/HelpTopics.h"
#include "core/text/StringUtils.h"
#include "core/words/SpellingConfig.h"
#include "framework/Controls.h"
#include "winapi/user/Focus.h"
#include "winapi/user/MessageBox.h"
#include "winapi/user/Window.h"

namespace {
constexpr int FirstCheckId = 111, PrecededId = 119, FollowedId = 120, ContainingId = 121, EnvironmentsId = 122,
              MinimalLengthId = 123, AutoCheckId = 124, DontCheckId = 125, HelpId = 998;
constexpr int HelpTopic = 46;
constexpr int StringLimit = 287;
constexpr int EnvironmentsLimit = static_cast<int>(EnvironmentsTextLength) + 1;
constexpr int MinimalLengthLimit = 4;

// The position in this table is the link between box and option: entry i belongs to the control
// with id 111 + i, so IgnorePrecededBy at index 4 is box 115. Reordering either side alone would
// swap options silently.
Boolean16 SpellingConfig::*const Flags[8] = {
    &SpellingConfig::AutoCheckFiles,     &SpellingConfig::DontCheckFiles,   &SpellingConfig::IgnoreUncompletedWord,
    &SpellingConfig::QuickCorrectCapitals, &SpellingConfig::IgnorePrecededBy, &SpellingConfig::IgnoreFollowedBy,
    &SpellingConfig::IgnoreContaining,   &SpellingConfig::IgnoreEnvironments,
};
}  // namespace

bool RunSpellOptionsDialog(HWND parent, SpellingConfig& config)
{
    // A null parent gives a dialog without an owner; FromHandle is asked only for a real handle.
    Window* owner = parent ? Window::FromHandle(parent) : nullptr;
    SpellOptionsDialog dialog(owner, config);
    return dialog.Execute() == IDOK;
}

SpellOptionsDialog::SpellOptionsDialog(Window* parent, SpellingConfig& config)
    : Dialog(parent, SpellOptionsDialogResource), config_(config)
{
    for (int i = 0; i < 8; ++i)
        checks_[i] = MakeChild<CheckBoxControl>(FirstCheckId + i);
    preceded_ = MakeChild<EditControl>(PrecededId, StringLimit);
    followed_ = MakeChild<EditControl>(FollowedId, StringLimit);
    containing_ = MakeChild<EditControl>(ContainingId, StringLimit);
    environments_ = MakeChild<EditControl>(EnvironmentsId, EnvironmentsLimit);
    autoCheck_ = MakeChild<EditControl>(AutoCheckId, StringLimit);
    dontCheck_ = MakeChild<EditControl>(DontCheckId, StringLimit);
    minimalLength_ = MakeChild<EditControl>(MinimalLengthId, MinimalLengthLimit);
}

const HandlerTable& SpellOptionsDialog::ClassHandlers()
{
    static const HandlerTable table(Dialog::ClassHandlers(), {
        On(NotificationKey(HelpId), &SpellOptionsDialog::CmHelp, "help"),
    });
    return table;
}

void SpellOptionsDialog::SetupWindow()
{
    Dialog::SetupWindow();
    for (int i = 0; i < 8; ++i)
        checks_[i]->SetCheck(config_.*Flags[i] ? 1 : 0);
    preceded_->SetText(config_.PrecededByChars);
    followed_->SetText(config_.FollowedByChars);
    containing_->SetText(config_.ContainingChars);
    // Cut to EnvironmentsTextLength here and again when stored, so a longer text in the record
    // loses its tail once the dialog is confirmed.
    environments_->SetText(config_.Environments.substr(0, EnvironmentsTextLength));
    autoCheck_->SetText(config_.AutoCheckTypes);
    dontCheck_->SetText(config_.DontCheckTypes);
    minimalLength_->SetText(std::to_string(config_.MinimalWordLength));
}

void SpellOptionsDialog::CmHelp(Message&) { ShowHelpTopic(Handle, HelpTopic); }

bool SpellOptionsDialog::CanClose()
{
    // The length is the one input that can be refused, so it is parsed before anything is written:
    // "256" or "abc" shows the message, returns the focus to the field and leaves the whole record
    // unchanged.
    std::string lengthText = minimalLength_->GetText();
    LONG length = 0;
    if (!ParseLongInRange(lengthText.c_str(), 0, 255, length)) {
        RunMessageBox(Handle, "Enter Minimal Word Length in the admissible Range [0..255] or Cancel the Input!",
                      CaptionPlain, MB_OK | MB_ICONEXCLAMATION);
        SetFocus(minimalLength_->Handle);
        return false;
    }
    for (int i = 0; i < 8; ++i)
        config_.*Flags[i] = checks_[i]->GetCheck() ? 1 : 0;
    config_.PrecededByChars = preceded_->GetText();
    config_.FollowedByChars = followed_->GetText();
    config_.ContainingChars = containing_->GetText();
    config_.Environments = environments_->GetText().substr(0, EnvironmentsTextLength);
    config_.AutoCheckTypes = autoCheck_->GetText();
    config_.DontCheckTypes = dontCheck_->GetText();
    // The typed text is kept beside the parsed number; both have to be set together to stay in
    // step.
    config_.MinimalWordLengthText = lengthText;
    config_.MinimalWordLength = length;
    return true;
}
