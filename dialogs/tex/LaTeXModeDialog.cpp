/*
 * Edits the LaTeX mode record: its switches, its short strings and four lists shown one item per
 * line. SetupWindow fills the controls from the record and Ok writes them back, both walking the
 * same id tables so that each control meets the same field in both directions. The lists go
 * through Lists(), which gives access to the record's own vectors. Nothing is written until Ok
 * runs, and Ok refuses no input.
 */
#include "core/settings/SettingsFields.h"
#include "dialogs/tex/SetupDialog.h"
#include "dialogs/tex/TexSetupDialogs.h"
#include "winapi/dialog/Dialog.h"
#include "winapi/user/MessageBox.h"
#include "winapi/user/Queue.h"

#include <array>
#include <string>
#include <vector>

namespace {
// The switch boxes in the order of the record's switches.
constexpr std::array<int, LaTeXModeOptionCount> SwitchIds = {110, 111, 113, 112, 114, 115, 116, 117, 124, 125, 123, 126};
constexpr int BreakCharactersId = 122, CommentStringId = 127;
// The filter edits in the order of the record's filters.
constexpr std::array<int, LaTeXModeFilterCount> FilterIds = {128, 133, 129, 130, 131, 132};
constexpr int MathEnvironmentsId = 118, OpenDirectivesId = 119, ParagraphBreaksId = 120, ParagraphExceptionsId = 121;
constexpr std::size_t StringLength = 254;
constexpr std::size_t ListBoxSize = 6666;

class LaTeXModeDialog : public SetupDialog {
public:
    LaTeXModeDialog(Window* parent, LaTeXModeSettings& settings)
        : SetupDialog(parent, LaTeXModeDialogId, 22), settings_(settings)
    {
    }

    void SetupWindow() override
    {
        SetupDialog::SetupWindow();
        // The ids do not follow the index: Options[2] belongs to box 113 and Options[3] to box
        // 112. A switch added to the record needs its box at the same position in SwitchIds.
        for (int i = 0; i < LaTeXModeOptionCount; ++i)
            SetChecked(SwitchIds[static_cast<std::size_t>(i)], settings_.Options[static_cast<std::size_t>(i)] != 0);
        FillString(BreakCharactersId, settings_.BreakCharacters);
        FillString(CommentStringId, settings_.CommentString);
        for (std::size_t i = 0; i < FilterIds.size(); ++i)
            FillString(FilterIds[i], settings_.Filters[i]);
        // Every item is shown, however long the box's text grows, so that editing the box
        // can lose none of them.
        for (auto [id, list] : Lists())
            FillEdit(id, JoinLines(*list), ListBoxSize);
    }

protected:
    void Ok(Message&) override
    {
        for (int i = 0; i < LaTeXModeOptionCount; ++i)
            settings_.Options[static_cast<std::size_t>(i)] = Checked(SwitchIds[static_cast<std::size_t>(i)]) ? 1 : 0;
        settings_.BreakCharacters = ItemText(BreakCharactersId);
        settings_.CommentString = ItemText(CommentStringId);
        for (std::size_t i = 0; i < FilterIds.size(); ++i)
            settings_.Filters[i] = ItemText(FilterIds[i]);
        // Must follow the assignment of BreakCharacters, since it works from the record and would
        // otherwise see the old characters.
        RebuildBreakCharSet(settings_);
        for (auto [id, list] : Lists()) {
            // An untouched list is left alone, so its stored items are neither split again nor cut
            // to ListEntryLength.
            if (!ItemModified(id))
                continue;
            // The new lines come from the control, not from the list, so it can be emptied first.
            list->clear();
            for (std::string& line : NonEmptyLines(ItemText(id)))
                list->push_back(line.substr(0, ListEntryLength));
        }
        CloseWindow(IDOK);
    }

private:
    // The limit binds what the user types, not text set by the program: a stored string longer
    // than 254 characters is still shown whole.
    void FillString(int id, const std::string& text)
    {
        LimitEdit(id, StringLength);
        SetItemText(id, text);
    }

    // Pairs each box with a pointer into settings_. The loops copy the pairs, but clearing or
    // appending through the pointer still changes the record itself.
    std::array<std::pair<int, std::vector<std::string>*>, 4> Lists()
    {
        return {{{MathEnvironmentsId, &settings_.MathEnvironments},
                 {OpenDirectivesId, &settings_.OpenDirectives},
                 {ParagraphBreaksId, &settings_.ParagraphBreaks},
                 {ParagraphExceptionsId, &settings_.ParagraphExceptions}}};
    }

    LaTeXModeSettings& settings_;
};
}  // namespace

bool RunLaTeXModeDialog(HWND parent, LaTeXModeSettings& settings)
{
    LaTeXModeDialog dialog(Window::FromHandle(parent), settings);
    return dialog.Execute() == IDOK;
}
