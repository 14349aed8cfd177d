/*
 * Reads a file that either describes a dialog or lists macros, and acts on it. Run opens the file
 * and lets ReadHeader choose the way: statements fill a definition until "End." hands it to the
 * sink or to a dialog, or lines are executed as macros until one fails. The parsing methods share
 * one current line and column, each leaving the column behind what it consumed. An error opens the
 * file in the editor at the current line, makes the result false and sets ioError_, which stops
 * further reading.
 */
#include "shell/interface/InterfaceFile.h"

#include "core/services/Busy.h"
#include "core/services/FrameWindows.h"
#include "core/services/MessageBoxes.h"
#include "core/services/PrivateMessages.h"
#include "core/startup/DataFile.h"
#include "core/startup/DibFile.h"
#include "core/text/CharacterClasses.h"
#include "core/text/PathUtils.h"
#include "editor/DocumentWindow.h"
#include "platform/PathServices.h"
#include "shell/frame/MainFrameWindow.h"
#include "shell/interface/DialogDefinition.h"
#include "shell/interface/MacroDialogs.h"
#include "shell/macros/MacroInterpreter.h"
#include "winapi/gdi/Bitmap.h"
#include "winapi/gdi/Gdi.h"
#include "winapi/user/Focus.h"
#include "winapi/user/MessageBox.h"
#include "winapi/user/Queue.h"
#include "winapi/user/Window.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

namespace {
// Longer lines are cut to this length, and what lies beyond is not parsed.
constexpr std::size_t LineLimit = 1111;
constexpr std::size_t CaptionLimit = 286;
constexpr std::size_t ReportLimit = 2500;
// The message with its argument keeps at most this much, so the line with its marker fits.
constexpr std::size_t MessageLimit = ReportLimit - LineLimit - 16;
// Added to an error number to find its message: EmptyFile, 7, looks up message 23.
constexpr int InterfaceMessageBase = 16;
constexpr int SelectLineMode = 7;

// When set, it receives each finished definition in place of a dialog being opened.
DefinitionSink definitionSink;

enum InterfaceError {
    ClosingBracketMissing = 1, OpeningBracketExpected = 2, EndWhereBracketExpected = 3,
    SemicolonExpected = 4, EndWhereSemicolonExpected = 5, NotAnInterfaceOrMacroFile = 6, EmptyFile = 7,
    ParenthesisExpected = 8, EndWhereParenthesisExpected = 9, NumberOutOfRange = 10, DigitExpected = 11,
    EndAfterParenthesis = 12, OpeningParenthesisExpected = 13, TooManyItems = 14, BitmapNotLoaded = 15,
    UnknownKeyword = 16, IconSizesMissing = 17, FrameNotActive = 18, FileNotOpened = 20
};

// What may follow the "]" that closes a text, besides the end of the line. An item's text may be
// followed directly by the "[" of its macro.
enum class Stop { Semicolon, SemicolonOrBracket };

// One run over one file: the reading position, the first error, and the definition built.
class InterfaceReader {
public:
    explicit InterfaceReader(const std::string& path);
    bool Run();

private:
    bool ReadHeader(bool& isInterface);
    void ParseInterfaceDefinition();
    void RunMacroFile();
    bool ParseStatement();
    void OpenDialog();

    bool NextLine();
    // Skips blanks and line ends; false at the end of the file (or once reading stopped).
    bool SkipBlanks();
    bool AtKeyword(const char* keyword);
    bool ReadBracketed(std::string& out, Stop stop);
    bool ExpectSemicolon();
    bool ReadNumber(int minimum, int maximum, int& value);
    void LoadBitmap();

    void ReportInterfaceError(int n);
    void OpenInEditor();
    void Close();

    std::ifstream file_;
    bool closed_ = true;
    // Not 0 once reading must stop, after a read error or a reported one; a plain end of file
    // leaves it 0.
    int ioError_ = 0;
    std::string line_;
    // The next character to read; equal to the line's length when the line is used up.
    std::size_t column_ = 0;
    // Counts the lines read, so it is the current line's number from 1, or 0 before the first.
    long lineNumber_ = 0;
    std::string path_;
    // Replaces each "?" in an error message, so it is set before the report is made.
    std::string argument_;
    // Keeps the file from being opened in the editor more than once in a run.
    bool openedInEditor_ = false;
    bool result_ = true;
    std::unique_ptr<DialogDefinition> definition_;
};

InterfaceReader::InterfaceReader(const std::string& path) : path_(path), definition_(std::make_unique<DialogDefinition>())
{
    // The error jump opens the file by this name whatever folder documents resolve against.
    std::error_code error;
    // This overload reports failure through the error code instead of throwing; the path then
    // stays as given.
    std::filesystem::path absolute = std::filesystem::absolute(path, error);
    if (!error)
        path_ = absolute.lexically_normal().string();
}

bool InterfaceReader::Run()
{
    file_.open(path_, std::ios::binary);
    if (!file_) {
        // Nothing to show in the editor either.
        openedInEditor_ = true;
        argument_ = ToLongPathName(path_);
        ReportInterfaceError(FileNotOpened);
        return result_;
    }
    closed_ = false;
    bool isInterface = false;
    if (ReadHeader(isInterface)) {
        if (isInterface)
            ParseInterfaceDefinition();
        else
            RunMacroFile();
    }
    // OpenDialog or an error may have closed the file already; Close can be repeated.
    Close();
    return result_;
}

void InterfaceReader::Close()
{
    if (!closed_)
        file_.close();
    closed_ = true;
}

// Loads the next line and puts the column at its start. On failure the old line is kept, with the
// column at its end.
bool InterfaceReader::NextLine()
{
    if (ioError_ != 0 || closed_)
        return false;
    std::string next;
    if (!std::getline(file_, next)) {
        // The end of the file, or a read error, which stops reading the same way. The last
        // line stays the current one, so that a report shows where the file ended.
        ioError_ = file_.eof() ? 0 : -1;
        column_ = line_.size();
        return false;
    }
    line_ = std::move(next);
    // The file is opened in binary mode, so a Windows line end leaves its carriage return here.
    if (!line_.empty() && line_.back() == '\r')
        line_.pop_back();
    if (line_.size() > LineLimit)
        line_.resize(LineLimit);
    column_ = 0;
    ++lineNumber_;
    return true;
}

// On success the column stands on a character that is not a blank, so callers index the line
// without a check. Only spaces are skipped; a tab counts as text.
bool InterfaceReader::SkipBlanks()
{
    if (ioError_ != 0)
        return false;
    for (;;) {
        while (column_ < line_.size() && line_[column_] == ' ')
            ++column_;
        if (column_ < line_.size())
            return true;
        if (!NextLine())
            return false;
    }
}

// Compares without regard to case and moves the column only on a match. It does not look at what
// follows, so a keyword that begins another one must be tried after the longer one.
bool InterfaceReader::AtKeyword(const char* keyword)
{
    const auto& upper = CharClasses().UpperCase;
    std::size_t k = 0;
    for (; keyword[k]; ++k) {
        std::size_t at = column_ + k;
        if (at >= line_.size() ||
            upper[static_cast<unsigned char>(line_[at])] != upper[static_cast<unsigned char>(keyword[k])])
            return false;
    }
    column_ += k;
    return true;
}

// The opening bracket may come on a later line, but the text must end on the line where it starts.
// A "]" closes it only before the end of the line, ";" or, if allowed, "["; elsewhere it is text,
// and a pair stands for one. So "[a]b];" gives "a]b" and "[x]]];" gives "x]".
bool InterfaceReader::ReadBracketed(std::string& out, Stop stop)
{
    if (!SkipBlanks()) {
        argument_ = "[";
        ReportInterfaceError(EndWhereBracketExpected);
        return false;
    }
    if (line_[column_] != '[') {
        argument_ = "[";
        ReportInterfaceError(OpeningBracketExpected);
        return false;
    }
    out.clear();
    for (std::size_t at = column_ + 1; at < line_.size(); ++at) {
        char c = line_[at];
        if (c != ']') {
            out += c;
            continue;
        }
        char next = at + 1 < line_.size() ? line_[at + 1] : '\0';
        if (next == '\0' || next == ';' || (stop == Stop::SemicolonOrBracket && next == '[')) {
            column_ = at + 1;
            return true;
        }
        out += ']';
        // Skips the second bracket of a pair, which would otherwise be examined as a closing one.
        if (next == ']')
            ++at;
    }
    // Puts the report's marker at the end of the line, where the bracket was missed.
    column_ = line_.size();
    argument_ = "]";
    ReportInterfaceError(ClosingBracketMissing);
    return false;
}

// The semicolon may follow after blanks or on a later line, since SkipBlanks crosses line ends.
bool InterfaceReader::ExpectSemicolon()
{
    if (!SkipBlanks()) {
        argument_ = ";";
        ReportInterfaceError(EndWhereSemicolonExpected);
        return false;
    }
    if (line_[column_] != ';') {
        argument_ = ";";
        ReportInterfaceError(SemicolonExpected);
        return false;
    }
    ++column_;
    return true;
}

// The "(" must follow the keyword directly; blanks are accepted only after it. The value is stored
// once the closing ";" has been read, so a faulty statement leaves the field unchanged.
bool InterfaceReader::ReadNumber(int minimum, int maximum, int& value)
{
    if (column_ >= line_.size() || line_[column_] != '(') {
        ReportInterfaceError(OpeningParenthesisExpected);
        return false;
    }
    ++column_;
    if (!SkipBlanks()) {
        ReportInterfaceError(EndAfterParenthesis);
        return false;
    }
    if (line_[column_] < '0' || line_[column_] > '9') {
        ReportInterfaceError(DigitExpected);
        return false;
    }
    long long number = 0;
    for (; column_ < line_.size() && line_[column_] >= '0' && line_[column_] <= '9'; ++column_)
        if (number <= maximum)
            number = number * 10 + (line_[column_] - '0');
    if (number < minimum || number > maximum) {
        argument_ = std::to_string(minimum) + " ... " + std::to_string(maximum);
        ReportInterfaceError(NumberOutOfRange);
        return false;
    }
    if (!SkipBlanks()) {
        ReportInterfaceError(EndWhereParenthesisExpected);
        return false;
    }
    if (line_[column_] != ')') {
        ReportInterfaceError(ParenthesisExpected);
        return false;
    }
    ++column_;
    if (!ExpectSemicolon())
        return false;
    value = static_cast<int>(number);
    return true;
}

bool InterfaceReader::ReadHeader(bool& isInterface)
{
    if (!SkipBlanks()) {
        // A read error also ends up here, and must not be reported as an empty file.
        if (ioError_ == 0)
            ReportInterfaceError(EmptyFile);
        return false;
    }
    std::string caption;
    // For a macro file the flag keeps the false that Run gave it.
    if (AtKeyword("Interface"))
        isInterface = true;
    else if (!AtKeyword("Macro")) {
        ReportInterfaceError(NotAnInterfaceOrMacroFile);
        return false;
    }
    if (!ReadBracketed(caption, Stop::Semicolon) || !ExpectSemicolon())
        return false;
    if (caption.size() > CaptionLimit)
        caption.resize(CaptionLimit);
    definition_->Caption = caption;
    return true;
}

void InterfaceReader::ParseInterfaceDefinition()
{
    while (ioError_ == 0 && SkipBlanks())
        if (!ParseStatement())
            return;
    // Without "End." nothing opens.
}

// One statement; false once reading ends (End. or an error).
bool InterfaceReader::ParseStatement()
{
    DialogDefinition& d = *definition_;
    int number = 0;
    if (AtKeyword("Item")) {
        // Tested before the item is parsed: 2501 items are accepted and the next one is refused.
        if (d.Items.size() >= static_cast<std::size_t>(DefinitionItemLimit)) {
            ReportInterfaceError(TooManyItems);
            return false;
        }
        InterfaceItem item;
        if (!ReadBracketed(item.Text, Stop::SemicolonOrBracket))
            return false;
        // Looks ahead for the optional macro without moving the column. It stays on this line,
        // because ReadBracketed would cross line ends and report an error where no bracket
        // follows.
        std::size_t at = column_;
        while (at < line_.size() && line_[at] == ' ')
            ++at;
        if (at < line_.size() && line_[at] == '[' && !ReadBracketed(item.Macro, Stop::Semicolon))
            return false;
        if (!ExpectSemicolon())
            return false;
        // The item is added only when the whole statement was read.
        d.Items.push_back(std::move(item));
        return true;
    }
    if (AtKeyword("//")) {
        // Drops the rest of the line; a comment needs no semicolon.
        column_ = line_.size();
        return true;
    }
    struct MacroStatement {
        const char* Keyword;
        std::string* Macro;
        int GatherMode;
    };
    // "Gather*" has to stand before "Gather", which would match its first six letters and leave
    // the star where a bracket is expected. The -1 entries leave the gather mode alone.
    const MacroStatement macros[] = {
        {"Gather*", &d.Gather, 1}, {"Gather", &d.Gather, 2}, {"_Start", &d.Start, -1},
        {"_Exit", &d.Exit, -1},    {"_Cancel", &d.Cancel, -1}, {"_DblClick", &d.DblClick, -1},
    };
    for (const MacroStatement& m : macros) {
        if (!AtKeyword(m.Keyword))
            continue;
        if (!ReadBracketed(*m.Macro, Stop::Semicolon) || !ExpectSemicolon())
            return false;
        if (m.GatherMode > 0)
            d.GatherMode = m.GatherMode;
        return true;
    }
    if (AtKeyword("End.")) {
        // The definition may have been handed over when this returns, so d must not be used
        // afterwards; returning false ends the parsing loop.
        OpenDialog();
        return false;
    }
    struct NumberStatement {
        const char* Keyword;
        int* Field;
        int Minimum, Maximum;
    };
    const NumberStatement numbers[] = {
        {"Rows", &d.Rows, 1, 256},     {"Columns", &d.Columns, 1, 256}, {"Width", &d.Width, 1, 999},
        {"Height", &d.Height, 1, 999}, {"MoveX", &d.MoveX, 0, 9999},   {"MoveY", &d.MoveY, 0, 9999},
        {"SizeX", &d.SizeX, 1, 9999},  {"SizeY", &d.SizeY, 1, 9999},
    };
    // Both limits are inclusive, and a repeated statement overwrites the earlier value.
    for (const NumberStatement& n : numbers) {
        if (!AtKeyword(n.Keyword))
            continue;
        if (!ReadNumber(n.Minimum, n.Maximum, number))
            return false;
        *n.Field = number;
        return true;
    }
    struct FlagStatement {
        const char* Keyword;
        std::function<void()> Set;
    };
    // The setters run only after the semicolon was found. MoveUp and MoveDown write the same
    // field, as do Small and Large, so the last one given counts.
    const FlagStatement flags[] = {
        {"Follow", [&] { d.Follow = true; }},
        {"MoveUp", [&] { d.Placement = VerticalPlacement::MoveUp; }},
        {"MoveDown", [&] { d.Placement = VerticalPlacement::MoveDown; }},
        {"Group", [&] { d.Group = true; }},
        {"Track", [&] { d.Track = true; }},
        {"Stay", [&] { d.Stay = true; }},
        {"NoExit", [&] { d.NoExit = true; }},
        {"Small", [&] { d.Size = SizeClass::Small; }},
        {"Large", [&] { d.Size = SizeClass::Large; }},
    };
    for (const FlagStatement& f : flags) {
        if (!AtKeyword(f.Keyword))
            continue;
        if (!ExpectSemicolon())
            return false;
        f.Set();
        return true;
    }
    if (AtKeyword("Bitmap")) {
        if (!ExpectSemicolon())
            return false;
        LoadBitmap();
        // LoadBitmap returns nothing; its failure shows in the error state.
        return ioError_ == 0;
    }
    if (AtKeyword(";"))
        return ExpectSemicolon();
    ReportInterfaceError(UnknownKeyword);
    return false;
}

// Takes the size from the loaded bitmap and gives the bitmap to the definition, which frees it. A
// failed load leaves an earlier bitmap in place.
void InterfaceReader::LoadBitmap()
{
    DialogDefinition& d = *definition_;
    std::string path = InterfaceBitmapPath(path_);
    // Read on its own: the tool bar's icon strip stays as it is.
    HBITMAP bitmap = LoadDibFileBitmap(path.c_str());
    if (!bitmap) {
        argument_ = ToLongPathName(path);
        ReportInterfaceError(BitmapNotLoaded);
        return;
    }
    // A repeated Bitmap statement replaces the first bitmap, which nothing else would free.
    if (d.Bitmap)
        DeleteObject(d.Bitmap);
    BITMAP size{};
    GetObject(bitmap, sizeof size, &size);
    d.Bitmap = bitmap;
    d.BitmapWidth = size.bmWidth;
    d.BitmapHeight = size.bmHeight;
}

void InterfaceReader::OpenDialog()
{
    // Closed first, so the file is not held open while the dialog is at work. The current line
    // stays available for reports.
    Close();
    DialogDefinition& d = *definition_;
    // An icon dialog divides by its rows and columns, so none of the four sizes may be missing;
    // without a bitmap they are not required.
    if (d.Bitmap && (d.Rows <= 0 || d.Columns <= 0 || d.Width <= 0 || d.Height <= 0)) {
        ReportInterfaceError(IconSizesMissing);
        return;
    }
    // Comes before the frame test, so a sink gets definitions even when no frame is active.
    if (definitionSink) {
        definitionSink(std::move(definition_));
        return;
    }
    if (!FrameAlive || !FrameHandle || GetActiveWindow() != FrameHandle) {
        ReportInterfaceError(FrameNotActive);
        return;
    }
    OpenMacroDialog(std::move(definition_));
}

// Executes each line from its first non-blank character, starting with anything left on the header
// line after its semicolon. Cancelling ends the loop with the last macro's success, so it does not
// count as a failure.
void InterfaceReader::RunMacroFile()
{
    bool last = true;
    {
        // Lives in its own block, so it is gone before a failing file opens in the editor.
        BusyPhase busy;
        while (last && SkipBlanks() && !PollCancel()) {
            if (AtKeyword("End."))
                break;
            std::string macro = line_.substr(column_);
            // Uses up the line before the macro runs, so the next round reads a new one; after a
            // failure the line number still names the failing line.
            column_ = line_.size();
            last = ExpandAndExecuteMacro(macro);
        }
    }
    result_ = last;
    // The interpreter has reported the error; the file shows where it stopped.
    if (!last)
        OpenInEditor();
}

void InterfaceReader::ReportInterfaceError(int n)
{
    result_ = false;
    // Comes before the warning, so the user sees the file behind the message. It closes the file
    // but leaves the line and column for the text below.
    OpenInEditor();
    const char* message = FindMacroMessage(n + InterfaceMessageBase);
    std::string report;
    for (const char* p = message ? message : "???"; *p; ++p) {
        if (*p == '?')
            report += argument_;
        else
            report += *p;
    }
    // A long argument (a path) is cut, so that the line and its marker always show.
    if (report.size() > MessageLimit)
        report = report.substr(0, MessageLimit - 3) + "...";
    // The marker goes where reading stopped: "Rows(0);" is out of range and shows as "Rows(0
    // ^^^);".
    std::size_t at = std::min(column_, line_.size());
    report += "\r\n\r\n";
    report.append(line_, 0, at);
    report += " ^^^";
    report.append(line_, at, std::string::npos);
    ShowWarning(report.c_str());
    // Ends reading for the loops and for callers that test only this value.
    ioError_ = -1;
}

void InterfaceReader::OpenInEditor()
{
    if (openedInEditor_)
        return;
    openedInEditor_ = true;
    // The reader lets go of the file before the editor opens it.
    Close();
    MainFrameWindow* frame = TheFrame();
    if (!FrameAlive || !frame)
        return;
    // The document operations themselves, not a macro built from the path: a path may hold
    // "%", quotes or ";".
    frame->OpenDocument(path_, true, false, false, false, 0, 0, 0, 0, -1);
    // Looks the document up by name, as opening it may have failed.
    DocumentWindow* doc = frame->FindDocumentByFileName(path_);
    if (!doc || !IsWindow(doc->Handle))
        return;
    frame->ActivateDocument(doc);
    // An empty file has no line read, and its number 0 becomes 1.
    const LPARAM line = std::max<long>(lineNumber_, 1);
    SendMessage(doc->Handle, UM_SET_SELECTION_MODE, 0, 0);
    SendMessage(doc->Handle, UM_GOTO_COLUMN, 0, 1);
    SendMessage(doc->Handle, UM_GOTO_LINE, 0, line);
    SendMessage(doc->Handle, UM_SELECT_LINE, 0, SelectLineMode);
    SendMessage(doc->Handle, UM_POSITION_CARET_LINE, 0, 0);
}
}

// The bitmap is expected beside the file under the same name: "tools.txt" leads to "tools.bmp".
std::string InterfaceBitmapPath(const std::string& path) { return ReplaceExtension(path, ".bmp"); }

// An empty sink brings back the opening of dialogs.
void SetDefinitionSink(DefinitionSink sink) { definitionSink = std::move(sink); }

// Uses a fresh reader for each file, so no position or error carries over. False means a reported
// error or a failed macro; an interface file that merely lacks "End." gives true.
bool RunInterfaceFile(const std::string& path)
{
    InterfaceReader reader(path);
    return reader.Run();
}
