/*
 * Edits the LaTeX error patterns and the ESC and C++-style options beside them in a modal dialog.
 * SetupWindow copies the caller's record into the controls, and Ok copies the controls back once
 * the delay has been accepted. The dialog works on a reference to that record, so nothing may be
 * written before the check passes. A pattern's type number also carries its switch: positive when
 * the type is checked, negative when it is not.
 */
#include "core/text/StringUtils.h"
#include "dialogs/tex/SetupDialog.h"
#include "dialogs/tex/TexSetupDialogs.h"
#include "winapi/dialog/Dialog.h"
#include "winapi/user/MessageBox.h"
#include "winapi/user/Queue.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {
constexpr int EscCharId = 110, EscDelayId = 111, CppStyleId = 120, CppAfterId = 121, QuickModeId = 122;
constexpr int FirstTypeCheckId = 112;  // 112..115: types I..IV
constexpr int FirstTypeEditId = 116;   // 116..119
constexpr std::size_t PatternBoxSize = 4444;

class LaTeXErrorsDialog : public SetupDialog {
public:
    LaTeXErrorsDialog(Window* parent, LaTeXErrorSettings& settings)
        : SetupDialog(parent, LaTeXErrorsDialogId, 21), settings_(settings)
    {
    }

    void SetupWindow() override
    {
        SetupDialog::SetupWindow();
        LimitEdit(EscCharId, 1);
        LimitEdit(EscDelayId, 4);
        LimitEdit(CppAfterId, CppStyleAfterLength);
        // A zero character is shown as an empty box, and Ok turns an empty box back into zero.
        SetItemText(EscCharId, settings_.EscChar ? std::string(1, settings_.EscChar) : std::string());
        SetItemText(EscDelayId, std::to_string(settings_.EscDelay));
        SetItemText(CppAfterId, settings_.CppStyleAfter);
        SetChecked(CppStyleId, settings_.CppStyle != 0);
        SetChecked(QuickModeId, settings_.QuickMode != 0);
        for (int type = 1; type <= 4; ++type) {
            // The ids run in step with the types: type 3 uses check box 114 and edit 118.
            SetChecked(FirstTypeCheckId + type - 1, ErrorTypeEnabled(settings_, type));
            // Every pattern is shown, however long the box's text grows, so that editing
            // the box can lose none of them.
            FillEdit(FirstTypeEditId + type - 1, JoinLines(PatternsOf(type)), PatternBoxSize);
        }
    }

protected:
    void Ok(Message&) override
    {
        LONG delay = 0;
        // Checked before the first write to settings_, so a refused delay leaves the record
        // untouched and the dialog open.
        if (!ParseLongInRange(ItemText(EscDelayId).c_str(), 0, MaxSlowModeDelay, delay)) {
            Refuse("Enter ESC Delay in the Specified Range  (0..9999  sec/1000)  or Cancel the Dialog!");
            return;
        }
        settings_.CppStyleAfter = ItemText(CppAfterId).substr(0, CppStyleAfterLength);
        settings_.CppStyle = Checked(CppStyleId) ? 1 : 0;
        settings_.QuickMode = Checked(QuickModeId) ? 1 : 0;
        settings_.EscDelay = static_cast<std::int16_t>(delay);
        std::string esc = ItemText(EscCharId);
        settings_.EscChar = esc.empty() ? '\0' : esc[0];
        // The new list comes out grouped by type, with the order inside each type kept: stored
        // types 2, 1, 2 become 1, 2, 2.
        std::vector<ErrorPattern> patterns;
        for (int type = 1; type <= 4; ++type) {
            // Unchecking type 3 gives all its patterns the type -3, so their texts stay stored
            // while it is off.
            auto sign = static_cast<std::int16_t>(Checked(FirstTypeCheckId + type - 1) ? type : -type);
            int edit = FirstTypeEditId + type - 1;
            // Only an edited box is parsed and cut to ListEntryLength. An untouched one takes its
            // texts from the record unchanged, and just the sign follows the check box.
            if (ItemModified(edit)) {
                for (std::string& line : NonEmptyLines(ItemText(edit)))
                    patterns.push_back({sign, line.substr(0, ListEntryLength)});
            } else {
                for (const ErrorPattern& p : settings_.ErrorPatterns)
                    if (std::abs(p.Type) == type)
                        patterns.push_back({sign, p.Text});
            }
        }
        // Replaced only after the loop, because untouched types are still read from the old list
        // there.
        settings_.ErrorPatterns = std::move(patterns);
        CloseWindow(IDOK);
    }

private:
    // Matches on the absolute value, so patterns of a type that is switched off are listed too.
    std::vector<std::string> PatternsOf(int type) const
    {
        std::vector<std::string> texts;
        for (const ErrorPattern& p : settings_.ErrorPatterns)
            if (std::abs(p.Type) == type)
                texts.push_back(p.Text);
        return texts;
    }

    LaTeXErrorSettings& settings_;
};
}  // namespace

bool RunLaTeXErrorsDialog(HWND parent, LaTeXErrorSettings& settings)
{
    LaTeXErrorsDialog dialog(Window::FromHandle(parent), settings);
    return dialog.Execute() == IDOK;
}
