// The open and save dialogs: a name edit, the files of the folder that match the chosen
// filter, the folder's sub-folders ("[name]", ".." for the parent), the filters and the
// read-only check box. Everything about a name is bytes: the lists hold the readdir bytes,
// the edit holds bytes, and lpstrFile gets the bytes back unchanged.
#include "winapi/comdlg/CommonDialogSupport.h"
#include "winapi/comdlg/CommonDialogs.h"
#include "winapi/controls/ControlStyles.h"
#include "winapi/dialog/Dialog.h"
#include "winapi/user/Focus.h"
#include "winapi/user/MessageBox.h"
#include "winapi/user/Queue.h"
#include "winapi/user/WindowScreen.h"
#include "winapi/user/Window.h"

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

namespace {
// Runs a modal file picker and writes the accepted path back into the caller's OPENFILENAME.
// RunFileDialog keeps the state on its stack and passes its address as the dialog parameter;
// FileDialogProc files it under the window handle, where later messages find it until
// WM_NCDESTROY. Init has to set the folder and the filters before it calls List, which reads both.
// Accept decides what the typed text means, and only when its checks pass does it store the path
// in Chosen and end the dialog with IDOK. RunFileDialog then saves a typed pattern and lets
// Deliver copy the path out.
struct FileDialogState {
    OPENFILENAME* Ofn = nullptr;
    bool Save = false;
    std::string Folder;                                       // bytes, no trailing "/" but "/"
    std::vector<std::pair<std::string, std::string>> Filters;  // description, patterns
    std::string Chosen;                                       // the accepted path
    std::string TypedPattern;                                 // a pattern typed into the name
};

// Maps a dialog window to state it does not own: the pointers lead into RunFileDialog's stack
// frame. The table is allocated once and never freed, so no destructor runs on it at exit.
std::unordered_map<HWND, FileDialogState*>& States()
{
    static auto* table = new std::unordered_map<HWND, FileDialogState*>();
    return *table;
}

std::string CurrentFolder()
{
    std::vector<char> buffer(4096);
    // A path longer than the buffer fails with ERANGE and is tried again at twice the size (4096,
    // 8192, ...). Other errors, such as a current folder that was deleted, fall back to the root.
    while (!getcwd(buffer.data(), buffer.size())) {
        if (errno != ERANGE)
            return "/";
        buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
}

// stat follows symbolic links, so a link to a folder counts as a folder. A path that cannot be
// examined counts as none.
bool IsFolder(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool Exists(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// An absolute name replaces the folder altogether. The root is handled apart because "/" + "/" +
// name would start with two slashes.
std::string Join(const std::string& folder, const std::string& name)
{
    if (!name.empty() && name[0] == '/')
        return name;
    return folder == "/" ? "/" + name : folder + "/" + name;
}

// Works on the text alone: ".." drops the part before it without asking the disk, even where that
// part is a symbolic link. "/a/./b/../c/" gives "/a/c", and ".." at the root is ignored. The
// result starts with "/" and ends with one only when it is the root, which Accept relies on when
// it splits off the name.
std::string Normalise(std::string path)
{
    std::vector<std::string> parts;
    std::size_t i = 0;
    // The index may equal the length after a trailing slash; substr then yields an empty part,
    // which is skipped.
    while (i <= path.size()) {
        std::size_t slash = path.find('/', i);
        std::string part = path.substr(i, slash == std::string::npos ? std::string::npos : slash - i);
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        if (slash == std::string::npos)
            break;
        i = slash + 1;
    }
    std::string out;
    for (const std::string& p : parts)
        out += "/" + p;
    return out.empty() ? "/" : out;
}

// The pairs of a NUL-separated filter list.
void ReadFilters(const char* list, std::vector<std::pair<std::string, std::string>>* out)
{
    // For "Text\0*.txt\0\0" the first turn stores the pair ("Text", "*.txt") and leaves the
    // pointer on the last NUL, which ends the loop. A null list adds nothing.
    while (list && *list) {
        std::string description = list;
        list += description.size() + 1;
        std::string pattern = list;
        list += pattern.size() + 1;
        out->emplace_back(description, pattern);
        // An empty pattern means the list ended right after a description. The pointer is now past
        // the final NUL, so another turn would read beyond the list.
        if (pattern.empty())
            break;
    }
}

// One hit among the ";"-separated patterns is enough, and case is ignored: "*.c; *.h" accepts
// "MAIN.C". FNM_PERIOD demands an explicit leading dot, so "*" leaves out ".profile" while ".*"
// finds it.
bool Matches(const std::string& name, const std::string& patterns)
{
    std::size_t i = 0;
    while (i <= patterns.size()) {
        std::size_t semi = patterns.find(';', i);
        std::string p = patterns.substr(i, semi == std::string::npos ? std::string::npos : semi - i);
        // For a blank piece find_first_not_of returns npos, so erase removes the whole piece and
        // the empty test below skips it.
        p.erase(0, p.find_first_not_of(' '));
        // fnmatch takes the dot in "*.*" literally and would leave out names such as "Makefile".
        if (p == "*.*")
            p = "*";
        if (!p.empty() && fnmatch(p.c_str(), name.c_str(), FNM_CASEFOLD | FNM_PERIOD) == 0)
            return true;
        if (semi == std::string::npos)
            break;
        i = semi + 1;
    }
    return false;
}

std::string CurrentPatterns(HWND dlg, FileDialogState& s)
{
    // The combo index doubles as the index into Filters. This holds because Init adds the entries
    // in the same order and the combo has no sort style. Without a selection the index is negative
    // and the pattern is "*".
    auto index = SendDlgItemMessage(dlg, kFilterCombo, CB_GETCURSEL, 0, 0);
    if (index < 0 || static_cast<std::size_t>(index) >= s.Filters.size())
        return "*";
    return s.Filters[static_cast<std::size_t>(index)].second;
}

// Refills both lists from the disk. The patterns apply to files only; folders appear whatever the
// filter, except those whose name starts with a dot. If the folder cannot be opened, the lists
// stay empty apart from "[..]", and the folder text is still updated.
void List(HWND dlg, FileDialogState& s, const std::string& patterns)
{
    HWND files = GetDlgItem(dlg, kFileList);
    HWND folders = GetDlgItem(dlg, kFolderList);
    SendMessage(files, LB_RESETCONTENT, 0, 0);
    SendMessage(folders, LB_RESETCONTENT, 0, 0);
    if (s.Folder != "/")
        SendMessage(folders, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("[..]"));
    if (DIR* dir = opendir(s.Folder.c_str())) {
        while (dirent* e = readdir(dir)) {
            std::string name = e->d_name;
            if (name == "." || name == "..")
                continue;
            // The entry is joined to the listed folder because a bare name would be looked up in
            // the process's current folder, which may be a different one.
            if (IsFolder(Join(s.Folder, name))) {
                if (name[0] != '.') {
                    std::string shown = "[" + name + "]";
                    SendMessage(folders, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(shown.c_str()));
                }
            } else if (Matches(name, patterns)) {
                SendMessage(files, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
            }
        }
        closedir(dir);
    }
    SetDlgItemText(dlg, kFolderText, s.Folder.c_str());
}

std::string ItemText(HWND list, int index)
{
    // A negative length is the list's error answer, as for index -1 when nothing is selected, and
    // becomes an empty string.
    LRESULT n = SendMessage(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    if (n < 0)
        return {};
    // One extra byte takes the NUL that LB_GETTEXT writes; the resize below cuts it off again.
    std::string text(static_cast<std::size_t>(n) + 1, '\0');
    SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(n));
    return text;
}

std::string EditText(HWND dlg)
{
    HWND edit = GetDlgItem(dlg, kFileNameEdit);
    std::string text(static_cast<std::size_t>(GetWindowTextLength(edit)) + 1, '\0');
    // GetWindowText returns the count without the NUL, so this resize drops the spare byte and
    // anything not filled.
    text.resize(static_cast<std::size_t>(GetWindowText(edit, text.data(), static_cast<int>(text.size()))));
    return text;
}

void EnterFolder(HWND dlg, FileDialogState& s, const std::string& folder)
{
    // This is where the parent entry takes effect: from "/home/user" the joined "/home/user/.."
    // becomes "/home".
    s.Folder = Normalise(folder);
    List(dlg, s, CurrentPatterns(dlg, s));
}

void Warn(HWND dlg, const std::string& text, const char* caption)
{
    MessageBox(dlg, text.c_str(), caption, MB_OK | MB_ICONEXCLAMATION);
    // Focus is set after the box has closed, since the box holds it while it is shown. The range 0
    // to 0xFFFF selects the whole name, so that the next key typed replaces it.
    SetFocus(GetDlgItem(dlg, kFileNameEdit));
    SendDlgItemMessage(dlg, kFileNameEdit, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
}

// A Yes/No question; after No the name is selected in its edit for another try.
bool Confirm(HWND dlg, const std::string& text, const char* caption, UINT icon)
{
    if (MessageBox(dlg, text.c_str(), caption, MB_YESNO | icon) == IDYES)
        return true;
    SetFocus(GetDlgItem(dlg, kFileNameEdit));
    SendDlgItemMessage(dlg, kFileNameEdit, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
    return false;
}

// OK: a pattern filters, a folder is entered, a name is checked against the flags.
void Accept(HWND dlg, FileDialogState& s)
{
    // An early return leaves the dialog open for another try; only the path through all checks
    // reaches EndDialog.
    OPENFILENAME& ofn = *s.Ofn;
    const char* caption = ofn.lpstrTitle ? ofn.lpstrTitle : (s.Save ? "Save As" : "Open");
    std::string typed = EditText(dlg);
    // Leading spaces go, trailing ones stay part of the name. Text of spaces alone becomes empty
    // and OK does nothing.
    typed.erase(0, typed.find_first_not_of(' '));
    if (typed.empty())
        return;
    // Tested before the disk is consulted, so text with "*" or "?" is always taken as a pattern.
    // It is kept in TypedPattern for the caller's custom filter, while the edit goes on showing
    // it.
    if (typed.find_first_of("*?") != std::string::npos) {
        s.TypedPattern = typed;
        List(dlg, s, typed);
        return;
    }
    // Relative text counts from the folder shown: "../a.txt" typed in "/home/user" becomes
    // "/home/a.txt". An absolute path stands by itself.
    std::string path = Normalise(Join(s.Folder, typed));
    if (IsFolder(path)) {
        s.Folder = path;
        List(dlg, s, CurrentPatterns(dlg, s));
        SetDlgItemText(dlg, kFileNameEdit, "");
        return;
    }
    // The normalised path has at least one slash, so rfind succeeds here.
    std::size_t slash = path.rfind('/');
    std::string name = path.substr(slash + 1);
    // With the default extension "txt", "notes" becomes "notes.txt", unless a file called just
    // "notes" exists or the name already has a dot. Only the end of the path grows, so slash stays
    // valid; name is taken again for the messages below.
    if (ofn.lpstrDefExt && *ofn.lpstrDefExt && name.find('.') == std::string::npos && !Exists(path)) {
        path += std::string(".") + ofn.lpstrDefExt;
        name = path.substr(slash + 1);
    }
    // For "/a.txt" the slash is at 0 and the cut would be empty, so the root is named outright.
    std::string folder = slash == 0 ? "/" : path.substr(0, slash);
    if ((ofn.Flags & (OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST)) && !IsFolder(folder)) {
        Warn(dlg, path + "\nPath does not exist.\nPlease verify the correct path was given.", caption);
        return;
    }
    // Looked up after the extension was added, so the checks and questions below concern the path
    // that will be returned.
    bool exists = Exists(path);
    if ((ofn.Flags & OFN_FILEMUSTEXIST) && !exists) {
        Warn(dlg, name + "\nFile not found.\nPlease verify the correct filename was given.", caption);
        return;
    }
    if (s.Save && exists && (ofn.Flags & OFN_OVERWRITEPROMPT) &&
        !Confirm(dlg, path + " already exists.\nDo you want to replace it?", caption, MB_ICONEXCLAMATION))
        return;
    // A missing file reaches this question only without OFN_FILEMUSTEXIST, because that check has
    // already returned.
    if (!s.Save && !exists && (ofn.Flags & OFN_CREATEPROMPT) &&
        !Confirm(dlg, path + "\nThis file does not exist.\nCreate the file?", caption, MB_ICONQUESTION))
        return;
    if (exists && (ofn.Flags & OFN_NOREADONLYRETURN) && access(path.c_str(), W_OK) != 0) {
        Warn(dlg, path + "\nThis file exists with Read Only attributes.\nPlease use a different file name.", caption);
        return;
    }
    s.Chosen = path;
    // With the check box hidden the user had no say, so the caller's OFN_READONLY bit is left as
    // it came.
    if (!(ofn.Flags & OFN_HIDEREADONLY)) {
        if (IsDlgButtonChecked(dlg, kReadOnlyCheck))
            ofn.Flags |= OFN_READONLY;
        else
            ofn.Flags &= ~OFN_READONLY;
    }
    EndDialog(dlg, IDOK);
}

void Command(HWND dlg, FileDialogState& s, int id, WORD code)
{
    switch (id) {
    case IDOK: Accept(dlg, s); break;
    case IDCANCEL: EndDialog(dlg, IDCANCEL); break;
    case kFileList:
        if (code == LBN_SELCHANGE) {
            HWND list = GetDlgItem(dlg, kFileList);
            SetDlgItemText(dlg, kFileNameEdit, ItemText(list, static_cast<int>(SendMessage(list, LB_GETCURSEL, 0, 0))).c_str());
        } else if (code == LBN_DBLCLK) {
            // Accept reads the edit and not the list, so a double-click accepts the name that
            // LBN_SELCHANGE copied there.
            Accept(dlg, s);
        }
        break;
    case kFolderList:
        if (code == LBN_DBLCLK) {
            HWND list = GetDlgItem(dlg, kFolderList);
            std::string item = ItemText(list, static_cast<int>(SendMessage(list, LB_GETCURSEL, 0, 0)));
            // Removes the brackets List put around the name: "[src]" gives "src" and "[..]" gives
            // "..". The length test drops the empty text that ItemText returns when nothing is
            // selected.
            if (item.size() > 2)
                EnterFolder(dlg, s, Join(s.Folder, item.substr(1, item.size() - 2)));
        }
        break;
    case kFilterCombo:
        if (code == CBN_SELCHANGE)
            List(dlg, s, CurrentPatterns(dlg, s));
        break;
    default: break;
    }
}

void Init(HWND dlg, FileDialogState& s)
{
    OPENFILENAME& ofn = *s.Ofn;
    if (ofn.lpstrTitle)
        SetWindowText(dlg, ofn.lpstrTitle);
    // A relative start folder is resolved against the process's current folder; Join leaves an
    // absolute one alone.
    s.Folder = ofn.lpstrInitialDir && *ofn.lpstrInitialDir ? Normalise(Join(CurrentFolder(), ofn.lpstrInitialDir))
                                                           : CurrentFolder();
    // The buffer's size bounds the search for the NUL, so a buffer without one is not read past
    // its end.
    std::string proposed = ofn.lpstrFile ? std::string(ofn.lpstrFile, strnlen(ofn.lpstrFile, ofn.nMaxFile)) : "";
    // A folder in the proposed name overrides the start folder if it exists; the edit gets the
    // bare name either way. The cut keeps the slash so that "/a.txt" yields "/" and not an empty
    // string.
    if (std::size_t slash = proposed.rfind('/'); slash != std::string::npos) {
        std::string folder = Normalise(Join(s.Folder, proposed.substr(0, slash + 1)));
        if (IsFolder(folder))
            s.Folder = folder;
        proposed = proposed.substr(slash + 1);
    }
    if (ofn.lpstrCustomFilter && ofn.nMaxCustFilter > 1) {
        // One pair; its description may be empty (the pattern the user typed last time).
        std::string description(ofn.lpstrCustomFilter, strnlen(ofn.lpstrCustomFilter, ofn.nMaxCustFilter));
        // The pattern begins after the description's NUL, at 1 when the description is empty. The
        // comparison with nMaxCustFilter keeps the second read inside the buffer.
        std::size_t at = description.size() + 1;
        std::string pattern = at < ofn.nMaxCustFilter
                                  ? std::string(ofn.lpstrCustomFilter + at, strnlen(ofn.lpstrCustomFilter + at, ofn.nMaxCustFilter - at))
                                  : std::string();
        if (!pattern.empty())
            s.Filters.emplace_back(description.empty() ? pattern : description, pattern);
    }
    // The caller's filters follow the custom one, which therefore has index 0 and is the one
    // selected below.
    ReadFilters(ofn.lpstrFilter, &s.Filters);
    for (const auto& f : s.Filters)
        SendDlgItemMessage(dlg, kFilterCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(f.first.c_str()));
    SendDlgItemMessage(dlg, kFilterCombo, CB_SETCURSEL, 0, 0);
    // Leaves room for the NUL: a buffer of 260 bytes allows 259 typed ones. The folder is added
    // later, so Deliver still has to check the full path.
    SendDlgItemMessage(dlg, kFileNameEdit, EM_LIMITTEXT, static_cast<WPARAM>(std::min<DWORD>(ofn.nMaxFile ? ofn.nMaxFile - 1 : 0, 0xFFFF)), 0);
    SetDlgItemText(dlg, kFileNameEdit, proposed.c_str());
    if (ofn.Flags & OFN_HIDEREADONLY)
        ShowWindow(GetDlgItem(dlg, kReadOnlyCheck), SW_HIDE);
    CheckDlgButton(dlg, kReadOnlyCheck, (ofn.Flags & OFN_READONLY) ? 1 : 0);
    List(dlg, s, CurrentPatterns(dlg, s));
}

BOOL FileDialogProc(HWND dlg, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        auto* s = reinterpret_cast<FileDialogState*>(lParam);
        // Stored before Init runs, so that notifications caused by Init's control messages already
        // find the state.
        States()[dlg] = s;
        Init(dlg, *s);
        return TRUE;
    }
    auto it = States().find(dlg);
    if (it == States().end())
        return FALSE;
    if (message == WM_COMMAND) {
        // Uses the 16-bit message layout: wParam is the control's id alone, and the notification
        // code sits in the high word of lParam.
        Command(dlg, *it->second, static_cast<int>(wParam), HIWORD(lParam));
        return TRUE;
    }
    // The state dies when RunFileDialog returns, so the entry must go with the window; a later
    // window with the same handle would otherwise find a dangling pointer.
    if (message == WM_NCDESTROY)
        States().erase(it);
    return FALSE;
}

// The order of the items is the tab order, and a label stands ahead of the control its underlined
// letter leads to, so new items cannot simply go at the end.
DialogTemplate FileTemplate(bool save)
{
    DialogTemplate dlg = CommonTemplate(save ? "Save File As" : "Open", 276, 134);
    AddItem(dlg, 1090, "Static", "File &Name:", SS_LEFT, 6, 6, 76, 9);
    AddItem(dlg, kFileNameEdit, "Edit", "", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 6, 16, 90, 12);
    AddItem(dlg, kFileList, "ListBox", "", LBS_SORT | LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP, 6, 32, 90, 68);
    AddItem(dlg, 1089, "Static", "&Directories:", SS_LEFT, 110, 6, 92, 9);
    AddItem(dlg, kFolderText, "Static", "", SS_LEFTNOWORDWRAP | SS_NOPREFIX, 110, 18, 92, 9);
    AddItem(dlg, kFolderList, "ListBox", "", LBS_SORT | LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP, 110, 32, 92, 68);
    AddItem(dlg, 1089 + 100, "Static", "List Files of &Type:", SS_LEFT, 6, 104, 90, 9);
    AddItem(dlg, kFilterCombo, "ComboBox", "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 6, 114, 90, 60);
    AddItem(dlg, IDOK, "Button", save ? "&Save" : "&Open", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 208, 6, 60, 14);
    AddItem(dlg, IDCANCEL, "Button", "Cancel", BS_PUSHBUTTON | WS_TABSTOP, 208, 24, 60, 14);
    AddItem(dlg, kReadOnlyCheck, "Button", "&Read Only", BS_AUTOCHECKBOX | WS_TABSTOP, 208, 68, 60, 12);
    return dlg;
}

// Writes the chosen path and its offsets; FALSE (FNERR_BUFFERTOOSMALL, the needed size in
// the first two bytes as Win16 does) when the caller's buffer cannot hold it.
BOOL Deliver(OPENFILENAME& ofn, const std::string& path)
{
    if (!ofn.lpstrFile || path.size() + 1 > ofn.nMaxFile) {
        if (ofn.lpstrFile && ofn.nMaxFile >= 2) {
            // The size includes the NUL, so "/a/b.txt" reports 9. It is capped at 0xFFFF to fit
            // two bytes, and memcpy is used because a char buffer need not be aligned for a WORD.
            auto need = static_cast<WORD>(std::min<std::size_t>(path.size() + 1, 0xFFFF));
            std::memcpy(ofn.lpstrFile, &need, sizeof need);
        }
        SetCommonDialogError(FNERR_BUFFERTOOSMALL);
        return FALSE;
    }
    std::memcpy(ofn.lpstrFile, path.c_str(), path.size() + 1);
    std::size_t slash = path.rfind('/');
    // For "/home/a.txt" the slash is at 5, the name at 6, the dot at 7 and the extension at 8.
    std::size_t nameAt = slash == std::string::npos ? 0 : slash + 1;
    std::size_t dot = path.rfind('.');
    // A dot ahead of the name belongs to a folder: "/a.d/readme" has no extension, and the offset
    // 11 points at the closing NUL.
    std::size_t extension = (dot == std::string::npos || dot < nameAt) ? path.size() : dot + 1;
    ofn.nFileOffset = static_cast<WORD>(std::min<std::size_t>(nameAt, 0xFFFF));
    ofn.nFileExtension = static_cast<WORD>(std::min<std::size_t>(extension, 0xFFFF));
    if (ofn.lpstrFileTitle && ofn.nMaxFileTitle) {
        std::string title = path.substr(nameAt);
        // A title that does not fit is cut short without an error, unlike the path above.
        std::size_t n = std::min<std::size_t>(title.size(), ofn.nMaxFileTitle - 1);
        std::memcpy(ofn.lpstrFileTitle, title.data(), n);
        ofn.lpstrFileTitle[n] = '\0';
    }
    // chdir acts on the whole process, and the next dialog without a start folder opens there. For
    // "/home/a.txt" the first nameAt - 1 = 5 bytes give "/home".
    if (!(ofn.Flags & OFN_NOCHANGEDIR)) {
        std::string folder = nameAt <= 1 ? "/" : path.substr(0, nameAt - 1);
        if (chdir(folder.c_str()) != 0) {
            // The folder was just listed; a failure here leaves the current folder as it was.
        }
    }
    return TRUE;
}

BOOL RunFileDialog(OPENFILENAME* ofn, bool save)
{
    // Cleared first so that a caller who gets FALSE can tell a cancel, which leaves 0, from a
    // failure.
    SetCommonDialogError(0);
    if (!ofn || ofn->lStructSize < sizeof(DWORD)) {
        SetCommonDialogError(CDERR_STRUCTSIZE);
        return FALSE;
    }
    // The state can live on the stack because the modal call below returns only after the dialog
    // has ended.
    FileDialogState state;
    state.Ofn = ofn;
    state.Save = save;
    int result = DialogBoxIndirectParam(ofn->hInstance, FileTemplate(save), ofn->hwndOwner, FileDialogProc,
                                        reinterpret_cast<LPARAM>(&state));
    if (result == -1) {
        SetCommonDialogError(CDERR_INITIALIZATION);
        return FALSE;
    }
    if (result != IDOK)
        return FALSE;
    // The custom filter keeps the pattern the user typed, after an empty description.
    if (!state.TypedPattern.empty() && ofn->lpstrCustomFilter && state.TypedPattern.size() + 3 <= ofn->nMaxCustFilter) {
        ofn->lpstrCustomFilter[0] = '\0';
        // The room asked for is the pattern plus three NULs: "*.txt" takes 8 bytes, with NULs at
        // 0, 6 and 7 and the text at 1 to 5. Init reads the same layout back next time. A smaller
        // buffer is left unchanged.
        std::memcpy(ofn->lpstrCustomFilter + 1, state.TypedPattern.c_str(), state.TypedPattern.size() + 1);
        ofn->lpstrCustomFilter[state.TypedPattern.size() + 2] = '\0';
    }
    return Deliver(*ofn, state.Chosen);
}
}

// Opening and saving share one path; the flag changes only the captions, the button's label and
// which question Accept may ask.
BOOL GetOpenFileName(OPENFILENAME* ofn) { return RunFileDialog(ofn, false); }
BOOL GetSaveFileName(OPENFILENAME* ofn) { return RunFileDialog(ofn, true); }
