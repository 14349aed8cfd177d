/*
 * Runs the Find and Replace forms, which share one class, and the small prompt asked for a single
 * replacement. The settings record feeds the form: the check states go through a transfer array,
 * the texts through history lists that get the seed text pushed in as the window is set up.
 * Closing with OK stores the histories and then the checks. After either way of closing, the
 * search and replacement texts for the run are derived from the settings, so that step has to come
 * last. The prompt keeps its answer in a member instead of the dialog result.
 */
#include "dialogs/editing/FindReplaceDialogs.h"

#include "core/startup/HelpTopics.h"
#include "core/text/CharacterClasses.h"
#include "winapi/dialog/Dialog.h"
#include "winapi/user/Window.h"

#include <algorithm>

namespace {
constexpr int HelpId = 998;
constexpr int FindComboId = 110, ReplaceComboId = 116;
constexpr int SearchTextLength = 255;
constexpr int HistoryLimit = 9;          // older entries kept on OK: ten texts in all
constexpr std::size_t SeedKeep = 255;    // older entries kept when the seed text is pushed
constexpr std::size_t StatementLength = 511;

// The check controls in the order their states are exchanged; the Find form takes the
// first nine.
constexpr int CheckIds[12] = {119, 120, 121, 112, 113, 114, 115, 111, 122, 118, 117, 123};
constexpr int FindFormChecks = 9;

// Maps a position in CheckIds to its setting, so both arrays must keep the same order: position 3
// is control 112 and LineStart, position 7 is control 111 and CaseSensitive. The index must be 0
// to 11; it isn't checked.
Boolean16* CheckField(FindSettings& s, int i)
{
    Boolean16* fields[12] = {&s.Forward,       &s.Backward,      &s.AllDocuments,   &s.LineStart,
                             &s.LineEnd,       &s.WordStart,     &s.WordEnd,        &s.CaseSensitive,
                             &s.WholeDocument, &s.PromptOnReplace, &s.ReplaceAll, &s.RespectCapitalization};
    return fields[i];
}

bool HasLetter(const std::string& text)
{
    return std::any_of(text.begin(), text.end(), [](char c) { return IsLetter(c); });
}

// Cuts the text to 509 characters so that it is at most 511 long with both quotes.
std::string Quoted(const std::string& text) { return "'" + text.substr(0, StatementLength - 2) + "'"; }
}  // namespace

// The first two controls are radio buttons for the direction, the rest check boxes. Creation order
// is transfer order, so control i belongs to checks_[i]. The Find form fills only the first nine
// entries.
FindReplaceDialog::FindReplaceDialog(Window* parent, FindSettings& settings, bool replaceForm)
    : Dialog(parent, replaceForm ? ReplaceTextDialogId : FindTextDialogId), settings_(settings), replaceForm_(replaceForm)
{
    int count = replaceForm ? 12 : FindFormChecks;
    for (int i = 0; i < count; ++i) {
        if (i < 2)
            MakeChild<RadioButtonControl>(CheckIds[i]);
        else
            MakeChild<CheckBoxControl>(CheckIds[i]);
        checks_[i] = *CheckField(settings, i);
    }
    find_ = MakeChild<HistoryComboBox>(FindComboId, SearchTextLength);
    // Made only for the Replace form; the other methods test replace_ to tell whether there is a
    // replacement text to handle.
    if (replaceForm)
        replace_ = MakeChild<HistoryComboBox>(ReplaceComboId, SearchTextLength);
    // The array holds check states only. The texts of the combo boxes travel through SetHistory
    // and RememberText instead.
    TransferBuffer = checks_;
}

// The base call comes first because the lists are put into controls that must already exist. The
// seed goes into the settings' own histories, not into a copy, so it remains there after Cancel
// too.
void FindReplaceDialog::SetupWindow()
{
    Dialog::SetupWindow();
    const std::string& seed = settings_.SeedString;
    settings_.FindHistory = PushHistoryText(settings_.FindHistory, seed, SeedKeep);
    find_->SetHistory(settings_.FindHistory, 0);
    if (replace_) {
        settings_.ReplacementHistory = PushHistoryText(settings_.ReplacementHistory, seed, SeedKeep);
        replace_->SetHistory(settings_.ReplacementHistory, 0);
    }
}

// If the base class refuses to close, the histories stay as they were. Otherwise the typed texts
// are remembered here, while the controls still exist.
bool FindReplaceDialog::CanClose()
{
    if (!Dialog::CanClose())
        return false;
    settings_.FindHistory = find_->RememberText(HistoryLimit);
    if (replace_)
        settings_.ReplacementHistory = replace_->RememberText(HistoryLimit);
    return true;
}

// Reads the front entries of the histories, or empty texts if a history is empty.
// CapitalizationApplies needs both the option and a letter in the replacement: with the option on,
// "Word" gives 1 and "123" gives 0.
void FindReplaceDialog::TakeClosingTexts()
{
    FindSettings& s = settings_;
    s.PromptThisRun = s.PromptOnReplace ? 1 : 0;
    s.SearchText = s.FindHistory.empty() ? std::string() : s.FindHistory.front();
    s.ReplaceText = s.ReplacementHistory.empty() ? std::string() : s.ReplacementHistory.front();
    s.CapitalizationApplies = s.RespectCapitalization && HasLetter(s.ReplaceText) ? 1 : 0;
}

void FindReplaceDialog::CmHelp(Message&) { ShowHelpTopic(Handle, replaceForm_ ? 9 : 8); }

const HandlerTable& FindReplaceDialog::ClassHandlers()
{
    static const HandlerTable table{Dialog::ClassHandlers(),
                                    {On(NotificationKey(HelpId), &FindReplaceDialog::CmHelp, "help topic")}};
    return table;
}

namespace {
bool RunFindReplace(HWND parent, FindSettings& settings, bool replaceForm)
{
    FindReplaceDialog dialog(Window::FromHandle(parent), settings, replaceForm);
    bool ok = dialog.Execute() == IDOK;
    if (ok) {
        // The checks are copied to the settings only after OK. On the Find form the loop stops
        // after nine, so the three options of the Replace form keep their values.
        const auto* checks = static_cast<const WORD*>(dialog.TransferBuffer);
        for (int i = 0; i < (replaceForm ? 12 : FindFormChecks); ++i)
            *CheckField(settings, i) = checks[i] ? 1 : 0;
    }
    // Must follow the loop above, since it reads PromptOnReplace and RespectCapitalization from
    // the settings. It runs after Cancel as well, then with the unchanged options.
    dialog.TakeClosingTexts();
    return ok;
}
}  // namespace

bool RunFindDialog(HWND parent, FindSettings& settings) { return RunFindReplace(parent, settings, false); }
bool RunReplaceDialog(HWND parent, FindSettings& settings) { return RunFindReplace(parent, settings, true); }

// ---- Replace prompt --------------------------------------------------------------------------

ReplacePromptDialog::ReplacePromptDialog(Window* parent, BYTE& promptFlag, const std::string& first,
                                         const std::string& second, const std::string& caption)
    : Dialog(parent, ReplacePromptDialogId), flag_(promptFlag), first_(Quoted(first)), second_(Quoted(second))
{
    Title = caption;
}

void ReplacePromptDialog::SetupWindow()
{
    Dialog::SetupWindow();
    CheckDlgButton(Handle, 103, flag_ ? 1 : 0);
    SetDlgItemText(Handle, 101, first_.c_str());
    SetDlgItemText(Handle, 102, second_.c_str());
}

// Both answers close the dialog with IDOK, so Yes and No differ only in Answer. The check box is
// read before CloseWindow, while the window is still there.
void ReplacePromptDialog::Close(int answer)
{
    Answer = answer;
    flag_ = IsDlgButtonChecked(Handle, 103) ? 1 : 0;
    CloseWindow(IDOK);
}

void ReplacePromptDialog::CmYes(Message&) { Close(IDYES); }
void ReplacePromptDialog::CmNo(Message&) { Close(IDNO); }
void ReplacePromptDialog::CmHelp(Message&) { ShowHelpTopic(Handle, 42); }
// Enter without a default button of its own answers Yes.
void ReplacePromptDialog::Ok(Message&) { Close(IDYES); }

const HandlerTable& ReplacePromptDialog::ClassHandlers()
{
    static const HandlerTable table{Dialog::ClassHandlers(),
                                    {
                                        On(NotificationKey(104), &ReplacePromptDialog::CmYes, "replace this one"),
                                        On(NotificationKey(105), &ReplacePromptDialog::CmNo, "leave this one"),
                                        On(NotificationKey(HelpId), &ReplacePromptDialog::CmHelp, "help topic"),
                                    }};
    return table;
}

int AskReplace(HWND parent, BYTE& promptFlag, const std::string& first, const std::string& second,
               const std::string& caption)
{
    ReplacePromptDialog dialog(Window::FromHandle(parent), promptFlag, first, second, caption);
    // The result of Execute is ignored because it cannot tell Yes from No. If the dialog closes
    // without passing through Close, Answer keeps its initial value.
    dialog.Execute();
    return dialog.Answer;
}
