// The document layer of a document window, over the view layer: painting the text on the
// cell grid, the file name, and the Document Status dialog's record. The life-cycle layer
// (DocumentWindow) derives from it; typing, files and block operations add to it.
// The layer owns nothing beyond the view layer's buffer and scroller but its scratch line.
#pragma once

#include "core/services/DocumentRecords.h"
#include "editor/DelimiterToken.h"
#include "editor/EditorWindow.h"
#include "winapi/kernel/FileServices.h"
#include "winapi/user/Paint.h"

#include <array>
#include <cstdint>
#include <string>

// A typed character made ready for insertion.
enum class InputKind { Refused, Nothing, Char, Text };
struct PreparedInput {
    InputKind Kind = InputKind::Nothing;
    char Text[257] = {};
    LONG Length = 0;
    LONG StartCol = 0;  // the caret column when typing began
};

class EditorDocument : public EditorWindow {
public:
    EditorDocument(Window* parent, LPCSTR title);
    ~EditorDocument() override;

    bool ReadingOrSaving = false;
    bool CopyAsActive = false;
    bool FirstPaint = true;        // until the first paint
    bool PaintAfterFocus = true;   // taken by the next paint: the caret cell is repainted once
    DelimiterTokenStack DelimiterTokens;
    char ScratchLine[LineBufferSize] = {};
    LONG NulCharCount = 0, InputTabCount = 0;  // of the last read
    bool BackupPending = true;    // until the first save that made a backup
    bool CheckingFile = false;
    DWORD FileTime = 0;           // DOS date and time of the file when read or saved
    FileStamp FileStampKnown;     // modification time and size, what the change check compares
    DWORD LastFileCheckTick = 0;

    // Reads the file `source` (FileName when null): the whole file in place of the text,
    // or inserted before the caret line. 1 when the file cannot be opened, else 0.
    LRESULT ReadFile(DWORD status, bool insert, LPCSTR source = nullptr);
    // Saves to FileName, to the auto-save copy, or to copyTarget when CopyAsActive; 1 when the
    // save failed and the user chose Abort, else 0.
    LRESULT SaveFile(LPCSTR copyTarget);
    // Inserts the file before the caret line (splitting it at the caret) and selects it.
    void InsertFile(LPCSTR path);
    // Offers a reload when another program changed or removed the file.
    void CheckFileChanged();
    // Writes the leading lines to the macro output file, up to the marker or a blank line.
    void WriteToOutput(bool everyLine, LPCSTR marker);
    // Writes the selection to the macro output file.
    void WriteBlock();

    // Draws the visible lines that the update rectangle covers.
    virtual void Paint(HDC dc, const PAINTSTRUCT& paint);
    // Operations of later layers, in the order the window keeps them.
    virtual void CheckDelimitersInScope() {}
    // Counts the selection of mode 1, or else the whole text; false when the user cancelled.
    virtual bool ComputeStatistics(DocumentStatistics& statistics);
    virtual bool GetStatusData(DocumentStatusData& data);
    virtual bool SetStatusData(const DocumentStatusData& data);
    virtual void TransformSelectedLines(int) {}
    // Marks the delimiter typed at the column of the caret line and shows its partner
    // (editor/delimiters/DelimiterCommands.cpp).
    virtual void FlashMatchingDelimiter(LONG col);

    // Typing (Typing.cpp): one character as the typing handler prepares it, and the
    // replacement of an abbreviation that ends with the character at the column. advance
    // becomes the caret's advance; true when the line's length changed.
    PreparedInput PrepareTypedChar(char c) const;
    bool ExpandAbbreviation(LPSTR line, LONG& advance, LONG col);

    // Takes the name (when given) as FileName, ShortName and caption; repaints when the short
    // name changed (it decides the highlighting) and asked to. True when a name was given.
    bool SetFileName(LPCSTR name, bool repaintIfChanged, bool updateStatus);

    // The highlighting styles of count columns of the text from column col, as painted.
    void ScanStyles(LPCSTR text, LONG col, LONG count, HighlightStyle* styles) { ScanLineStyles(text, col, count, styles); }

    static const HandlerTable& ClassHandlers();
    const HandlerTable& Handlers() const override { return ClassHandlers(); }

protected:
    // The file dialogs of Insert File and Copy As: true with a path chosen.
    virtual bool ChooseFileToInsert(std::string&) { return false; }
    virtual bool ChooseCopyName(std::string&) { return false; }

    void RefreshWindowBrush();
    // A project without a main document takes this document's file as its main document.
    void FillMainFileName();
    void UMReadFile(Message& msg);
    void UMSaveFile(Message& msg);
    void UMCheckFileChanged(Message& msg);
    void UMWriteToOutput(Message& msg);
    void UMWriteBlock(Message& msg);
    void CMInsertFile(Message& msg);
    void CMCopyAs(Message& msg);
    void WMPaint(Message& msg);
    void UMAfterPaint(Message& msg);
    void WMChar(Message& msg);
    // The highlighting styles with the spelling marks over them (SpellAsYouType.cpp).
    void ScanLineStyles(LPCSTR text, LONG firstColumn, LONG count, HighlightStyle* styles) override;

private:
    void WrapAtMargin();
    void CorrectCapitals(char typed);
};
