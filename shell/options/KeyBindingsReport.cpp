/*
 * Turns the menu model into a text report and writes it beside the initialization file.
 * WriteKeyBindingsReport derives the path, asks before replacing a foreign file, then writes what
 * KeyBindingsReportLines collects: shortcuts of the shown menu bar entries, sorted, and after them
 * each keyed popup with its items in menu order. The helpers depend on one line format:
 * ReportKeyName puts the key first, Padded aligns the text after it, and KeyOf cuts the key out
 * again for sorting. The first line also serves to recognize an earlier report.
 */
#include "shell/options/KeyBindingsReport.h"

#include "core/menus/ShortcutKeys.h"
#include "core/services/MessageBoxes.h"
#include "core/settings/SettingsRecords.h"
#include "winapi/kernel/TextFile.h"
#include "winapi/user/MessageBox.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace {
// IsEarlierReport compares a file's first line with this text, so after a change here reports
// already written count as foreign files and the user is asked about them.
constexpr std::string_view ReportHeading = "Tarnel Key Bindings";
constexpr std::string_view DoubleStrokeHeading = "Tarnel Double Stroke Key Bindings";
constexpr std::size_t KeyColumn = 25;
constexpr std::size_t SubmenuLevels = 15;

// The menu text as shown: "&&" is one "&", a single "&" (the access letter's mark) goes.
std::string WithoutAmpersands(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&') {
            // A doubled "&" gives one and the second is skipped, so "Save && E&xit" becomes "Save
            // & Exit". A single one at the very end is dropped as well.
            if (i + 1 < text.size() && text[i + 1] == '&')
                out.push_back('&'), ++i;
            continue;
        }
        out.push_back(text[i]);
    }
    return out;
}

std::string Padded(std::string text)
{
    // Text of 25 characters or more is kept whole, never cut.
    if (text.size() < KeyColumn)
        text.append(KeyColumn - text.size(), ' ');
    return text;
}

// Both the star in the shortcut list and the double-stroke part rest on this test, so a starred
// key has its popup listed below.
bool IsPopupWithKey(const PopupMenuDef& popup)
{
    return (popup.Flags & PopupInUse) && (popup.Flags & PopupEnabled) && IsShortcutKey(popup.Shortcut);
}

bool ArmsPopup(const MenuModel& model, ShortcutKey key)
{
    return std::any_of(model.Popups.begin(), model.Popups.end(),
                       [key](const PopupMenuDef& p) { return IsPopupWithKey(p) && p.Shortcut == key; });
}

bool IsBindable(const MenuItemDef& item)
{
    // Submenu marks and separators only give the menu its structure, so a shortcut value stored in
    // one is not reported.
    MenuItemKind kind = item.Kind();
    return IsShortcutKey(item.Shortcut) && kind != MenuItemKind::SubmenuBegin && kind != MenuItemKind::SubmenuEnd &&
           kind != MenuItemKind::Separator;
}

std::vector<std::string> ShortcutLines(const MenuModel& model)
{
    std::vector<std::string> lines;
    for (const MenuBarEntry& entry : model.Entries) {
        if (!(entry.Flags & MenuEntryInUse) || !(entry.Flags & MenuEntryShown))
            continue;
        std::string entryPath = WithoutAmpersands(entry.Caption) + "/";
        // The path keeps the first levels; items nested deeper show those levels only.
        std::vector<std::string> submenus;
        std::size_t depth = 0;
        for (const MenuItemDef& item : entry.Items) {
            // Depth counts every level, but only the first 15 add a name. A 16th submenu raises
            // depth to 16 and leaves the path as it is.
            if (item.Kind() == MenuItemKind::SubmenuBegin) {
                if (depth++ < SubmenuLevels)
                    submenus.push_back(WithoutAmpersands(item.MenuText) + "/");
                continue;
            }
            // The mirror of the step above: leaving level 16 removes no name, leaving level 15
            // removes the last one. An end without a beginning changes nothing.
            if (item.Kind() == MenuItemKind::SubmenuEnd) {
                if (depth > 0 && depth-- <= SubmenuLevels && !submenus.empty())
                    submenus.pop_back();
                continue;
            }
            if (!IsBindable(item))
                continue;
            std::string key = ReportKeyName(item.Shortcut);
            // The star marks a key that is also the shortcut of a popup menu in use and enabled.
            if (ArmsPopup(model, item.Shortcut))
                key += "*";
            std::string line = Padded(key) + entryPath;
            for (const std::string& s : submenus)
                line += s;
            lines.push_back(line + WithoutAmpersands(item.MenuText));
        }
    }
    std::sort(lines.begin(), lines.end(), KeyBindingLineBefore);
    return lines;
}

std::vector<std::string> DoubleStrokeLines(const MenuModel& model)
{
    std::vector<std::string> lines;
    for (const PopupMenuDef& popup : model.Popups) {
        if (!IsPopupWithKey(popup))
            continue;
        // An empty line sets each popup off from what precedes it.
        lines.emplace_back();
        lines.push_back(Padded(ReportKeyName(popup.Shortcut)) + WithoutAmpersands(popup.Name));
        for (const MenuItemDef& item : popup.Items)
            if (IsBindable(item))
                lines.push_back("    " + Padded(ReportKeyName(item.Shortcut)) + WithoutAmpersands(item.MenuText));
    }
    return lines;
}

// The key ends at the first "-" or blank: "A-Ctrl+Shift" followed by padding gives "A", and "F5"
// followed by padding gives "F5".
std::string_view KeyOf(std::string_view line) { return line.substr(0, line.find_first_of("- ")); }

// The groups in report order: 0 for one character, 1 for "F" and a digit, 2 for the rest. The
// letter F alone has size 1 and so falls in group 0.
int KeyGroup(std::string_view key)
{
    if (key.size() == 1)
        return 0;
    if (key.size() >= 2 && key[0] == 'F' && std::isdigit(static_cast<unsigned char>(key[1])))
        return 1;
    return 2;
}

// An existing file that the report may replace without asking: an earlier report.
bool IsEarlierReport(const std::string& path)
{
    TextFile file;
    if (!file.OpenRead(path.c_str()))
        return false;
    std::string first;
    return file.ReadLine(first, 256) && first == ReportHeading;
}

bool FileExists(const std::string& path)
{
    TextFile file;
    return file.OpenRead(path.c_str());
}
}  // namespace

std::string KeyBindingsReportPath(const std::string& initFilePath)
{
    // Only a dot after the last slash and past the name's first character counts: "/etc.d/tarnel"
    // gets ".log" appended, while "/etc.d/tarnel.ini" becomes "/etc.d/tarnel.log".
    std::size_t slash = initFilePath.rfind('/');
    std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    std::size_t dot = initFilePath.rfind('.');
    // A dot that begins the name ("~/.tarnelrc") marks a hidden file, not an extension.
    if (dot == std::string::npos || dot <= nameStart)
        return initFilePath + ".log";
    return initFilePath.substr(0, dot) + ".log";
}

std::string ReportKeyName(int key)
{
    std::string name = FormatKeyName(key);
    std::string modifiers;
    // One pass takes the prefixes off the front in this order. "Ctrl+Shift+A" loses "Ctrl+", then
    // "Shift+", which leaves "A" as the key.
    for (std::string_view prefix : {"Alt+", "Ctrl+", "Shift+"}) {
        if (name.compare(0, prefix.size(), prefix) == 0) {
            modifiers += prefix;
            name.erase(0, prefix.size());
        }
    }
    if (modifiers.empty())
        return name;
    modifiers.pop_back();  // the "+" after the last modifier
    return name + "-" + modifiers + " ";
}

bool KeyBindingLineBefore(const std::string& a, const std::string& b)
{
    std::string_view ka = KeyOf(a), kb = KeyOf(b);
    int ga = KeyGroup(ka), gb = KeyGroup(kb);
    if (ga != gb)
        return ga < gb;
    if (ga == 0 && ka[0] != kb[0])
        return static_cast<unsigned char>(ka[0]) < static_cast<unsigned char>(kb[0]);
    // Length decides before the text does, so F2 comes before F10, which a plain comparison would
    // put first.
    if (ga == 1 && ka.size() != kb.size())
        return ka.size() < kb.size();
    return a < b;
}

std::vector<std::string> KeyBindingsReportLines(const MenuModel& model)
{
    // The rules are as long as their headings, 19 characters here and 33 below, and must follow a
    // change of the texts.
    std::vector<std::string> lines = {std::string(ReportHeading), std::string(19, '='), ""};
    for (std::string& line : ShortcutLines(model))
        lines.push_back(std::move(line));
    lines.emplace_back();
    lines.emplace_back();
    lines.emplace_back(DoubleStrokeHeading);
    lines.push_back(std::string(33, '='));
    for (std::string& line : DoubleStrokeLines(model))
        lines.push_back(std::move(line));
    return lines;
}

bool WriteKeyBindingsReport(const MenuModel& model, const std::string& initFilePath)
{
    std::string path = KeyBindingsReportPath(initFilePath);
    if (FileExists(path) && !IsEarlierReport(path)) {
        std::string question = "The file \"" + path + "\" exists and is no key bindings report.\r\nReplace it?";
        // No is the default button, so a plain Enter keeps the file. Any answer but Yes ends here
        // without a further message.
        if (RunMessageBox(GetMessageOwnerWindow(), question.c_str(), CaptionPlain,
                          MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
            return false;
    }
    TextFile file;
    bool written = file.CreateReplacing(path.c_str());
    // The first failed write ends the loop. The file is closed even then, because Close stands
    // before the test of the earlier result.
    for (const std::string& line : KeyBindingsReportLines(model)) {
        if (!written)
            break;
        written = file.WriteLine(line);
    }
    // Closing puts the new file in place; a failure anywhere leaves the old one as it was.
    written = file.Close() && written;
    std::string text = (written ? "Key Bindings written in \"" : "Error writing on \"") + path + "\".";
    ShowInfo(text.c_str());
    return written;
}

bool WriteKeyBindingsReport()
{
    // Returns without telling the user anything when either record is absent.
    if (!Settings.MenuModel || !Settings.ConfigurationSettings)
        return false;
    return WriteKeyBindingsReport(*Settings.MenuModel, Settings.ConfigurationSettings->InitFilePath);
}
