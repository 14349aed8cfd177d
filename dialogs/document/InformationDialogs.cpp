// The information dialogs: About (what the program is, the memory free for it), Word Count
// (a document's counts) and Document Status (a document's status, which OK hands back).
#include "dialogs/document/DocumentDialogs.h"

#include "framework/Controls.h"
#include "winapi/dialog/Dialog.h"
#include "winapi/kernel/Process.h"
#include "winapi/user/MessageBox.h"
#include "winapi/user/Queue.h"
#include "winapi/user/Window.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {
// ---- About ----------------------------------------------------------------------------------

class AboutDialog : public DocumentOptionDialog {
public:
    // Only a reference to the record is kept, so the record must outlive the dialog.
    // RunAboutDialog satisfies this because Execute returns before its argument can go away.
    AboutDialog(Window* parent, const ProgramFiles& files) : DocumentOptionDialog(parent, AboutDialogId, 12), files_(files) {}

    void SetupWindow() override
    {
        DocumentOptionDialog::SetupWindow();
        SetWindowText(Handle, AboutCaption);
        std::uint64_t bytes = 0;
        bool known = QueryAvailableMemory(bytes);
        SetDlgItemText(Handle, 110, AboutMemoryText(known, bytes).c_str());
        // Linux gives no figure for the largest free block of the heap.
        SetDlgItemText(Handle, 111, NotAvailableText);
        // With an empty path, control 102 keeps the text it already has instead of being blanked.
        if (!files_.ProgramPath.empty())
            SetDlgItemText(Handle, 102, files_.ProgramPath.c_str());
    }

private:
    const ProgramFiles& files_;
};

// ---- Word Count -----------------------------------------------------------------------------

std::string Left(DWORD n) { return "  " + std::to_string(n); }
std::string Share(DWORD n) { return " " + std::to_string(n) + "%"; }
// A nonzero count of open items adds a question mark to the share: share 12 with 2 open gives "
// 12%   ?", with 0 open just " 12%".
std::string Unclosed(DWORD share, DWORD open) { return Share(share) + (open ? "   ?" : ""); }

// From this many lines on, the line row carries the same question mark as the rows with unclosed
// items.
constexpr DWORD LineCountDoubt = 16000000;

class WordCountDialog : public DocumentOptionDialog {
public:
    WordCountDialog(Window* parent, const DocumentStatistics& s) : DocumentOptionDialog(parent, WordCountDialogId, 13), s_(s) {}

    void SetupWindow() override
    {
        DocumentOptionDialog::SetupWindow();
        const DocumentStatistics& s = s_;
        // The name may fill its array without a terminating zero, so strnlen stops at the array's
        // end and the temporary string supplies the zero that SetDlgItemText needs.
        SetDlgItemText(Handle, 111, std::string(s.FileName, strnlen(s.FileName, sizeof s.FileName)).c_str());
        struct Row {
            int LeftId, RightId;
            std::string LeftText, RightText;
        };
        // Each row pairs a count on the left with its share on the right, the right id being the
        // left id plus 20. The first row differs: 120 lines with 7 blank ones show as "  120" and
        // " 7 empty".
        const Row rows[] = {
            {112, 132, Left(s.Lines), " " + std::to_string(s.BlankLines) + " empty" + (s.Lines >= LineCountDoubt ? "   ?" : "")},
            {113, 133, Left(s.Paragraphs), Share(s.TextShare)},
            {114, 134, Left(s.Words), Share(s.WordShare)},
            {116, 136, Left(s.Numbers), Share(s.NumberShare)},
            {117, 137, Left(s.Punctuation), Share(s.PunctuationShare)},
            {115, 135, Left(s.Symbols), Share(s.SymbolShare)},
            {120, 140, Left(s.Commands), Share(s.CommandShare)},
            {121, 141, Left(s.Comments), Share(s.CommentShare)},
            {118, 138, Left(s.DisplayedMath), Unclosed(s.DisplayedMathShare, s.DisplayedMathErrors)},
            {119, 139, Left(s.TextEquations), Unclosed(s.TextEquationShare, s.TextEquationErrors)},
            {122, 142, Left(s.TextQuotes), Unclosed(s.QuoteShare, s.OpenQuotes)},
        };
        for (const Row& row : rows) {
            SetDlgItemText(Handle, row.LeftId, row.LeftText.c_str());
            SetDlgItemText(Handle, row.RightId, row.RightText.c_str());
        }
    }

private:
    const DocumentStatistics& s_;
};

// ---- Document Status ------------------------------------------------------------------------

// The record is the transfer layout: twelve words of check boxes and radio buttons, the file
// name for the static and the eight display texts for the disabled edits.
class DocumentStatusDialog : public DocumentOptionDialog {
public:
    // The children are matched to the record by position, not by id, so the order of creation must
    // follow the order of the fields. That is why 127 comes before 126 and 138 before 137; sorting
    // the ids would swap values between controls.
    DocumentStatusDialog(Window* parent, const DocumentStatusData& data)
        : DocumentOptionDialog(parent, DocumentStatusDialogId, 14), Copy(data)
    {
        for (int id : {120, 121, 122, 123, 124, 125, 127, 126})
            MakeChild<CheckBoxControl>(id);
        for (int id : {128, 129, 130, 131})
            MakeChild<RadioButtonControl>(id);
        MakeChild<StaticControl>(132, FileNameLength);
        for (int id : {133, 134, 135, 136, 138, 137, 139, 140})
            MakeChild<EditControl>(id, static_cast<int>(sizeof Copy.DisplayTexts[0]));
        // The buffer is the dialog's own member, so the controls never write into the caller's
        // record. RunDocumentStatusDialog picks out what goes back.
        TransferBuffer = &Copy;
    }
    DocumentStatusData Copy;
};
// Eight check boxes and four radio buttons take 12 words, or 24 bytes, so the file name must start
// at byte 24 and the display texts right behind it. Padding or a new field in between would shift
// what each control gets, and these checks stop the build instead.
static_assert(offsetof(DocumentStatusData, FileName) == 12 * sizeof(WORD));
static_assert(offsetof(DocumentStatusData, DisplayTexts) == 12 * sizeof(WORD) + FileNameLength);
}  // namespace

std::string AboutMemoryText(bool known, unsigned long long bytes)
{
    if (!known)
        return NotAvailableText;
    char text[40];
    // The number is right-aligned in eight places: 4096 gives "    4096 bytes ". Even the largest
    // 64-bit value has 20 digits, so 40 characters are enough.
    std::snprintf(text, sizeof text, "%8llu bytes ", bytes);
    return text;
}

void FillStatusDisplayTexts(DocumentStatusData& data)
{
    // Clearing the whole field first removes the rest of a longer earlier text. std::string::copy
    // adds no terminator, so the copy stops one character short of the field and leaves a zero at
    // the end.
    auto put = [&data](int slot, const std::string& text) {
        char* field = data.DisplayTexts[slot];
        std::memset(field, 0, sizeof data.DisplayTexts[slot]);
        text.copy(field, std::min(text.size(), sizeof data.DisplayTexts[slot] - 1));
    };
    for (int i = 0; i < 7; ++i)
        put(i, std::to_string(data.Values[static_cast<std::size_t>(i)]));
    // The last slot joins two values: 35 in Values[7] gives "35%", and a nonzero Values[8] makes
    // it "35% (*)".
    put(7, std::to_string(data.Values[7]) + "%" + (data.Values[8] ? " (*)" : ""));
}

bool RunAboutDialog(HWND owner, const ProgramFiles& files)
{
    AboutDialog dialog(Window::FromHandle(owner), files);
    return dialog.Execute() == IDOK;
}

bool RunWordCountDialog(HWND owner, const DocumentStatistics& statistics)
{
    WordCountDialog dialog(Window::FromHandle(owner), statistics);
    return dialog.Execute() == IDOK;
}

bool RunDocumentStatusDialog(HWND owner, DocumentStatusData& data)
{
    // This must come before the dialog is constructed, because the constructor copies the record
    // and would miss later texts. It writes to the caller's record, so the display texts are
    // refreshed there even after Cancel.
    FillStatusDisplayTexts(data);
    DocumentStatusDialog dialog(Window::FromHandle(owner), data);
    if (dialog.Execute() != IDOK)
        return false;
    // Only the flags return to the caller; the name and the texts in the copy are for display and
    // are dropped with the dialog.
    data.Flags = dialog.Copy.Flags;
    return true;
}
