// The delimiter checker: reads a stretch of a document line by line, keeps the open
// delimiters on a stack of 100 entries, stops at the first error with its box, and at the end
// reports the open ones, or closes them by inserting their right delimiters at the caret.
// It works on a text buffer it only observes; a view (the document window) shows the steps.
#pragma once

#include "editor/TextBuffer.h"
#include "editor/delimiters/DelimiterScanner.h"

#include <array>
#include <memory>
#include <string>

enum DelimiterCheckFlag : WORD {
    CheckInsertMissing = 0x01,
    CheckSummary = 0x02,
    CheckPlain = 0x08,
    CheckSlow = 0x10,
    CheckFollow = 0x40,
};

// The commands' codes in the first parameter of their message, and the flags they ask for.
constexpr int TraceCode = 31313, TraceSlowCode = 31315, CloseCode = 31312, CloseSlowCode = 31314;
WORD CheckFlagsOfCode(int code);

constexpr int DelimiterStackCapacity = DelimiterStackSize;

// Text modes the checker selects in.
constexpr LONG ScopeTextMode = 3, StackTextMode = 4, ComparedTextMode = 5, TokenTextMode = 6, ErrorTextMode = 7;

// What the check shows on the way. The defaults show nothing, never cancel, and give the
// boxes as the standard warning and information boxes.
class DelimiterCheckView {
public:
    virtual ~DelimiterCheckView() = default;
    virtual void Repaint(LONG /*col*/, LONG /*line*/, LONG /*length*/, bool /*now*/) {}
    virtual void RepaintAll() {}
    virtual void CaretChanged() {}
    virtual void Level(int /*depth*/) {}
    virtual void Pause(WORD /*ms*/) {}
    virtual bool Cancelled() { return false; }
    virtual void BringSelectionIntoView() {}
    virtual void Warn(const std::string& text);
    virtual void Inform(const std::string& text);
};

struct TextPosition {
    LONG Col = 0;
    LONG Line = 0;
};

struct DelimiterCheckResult {
    bool Completed = false;   // ran to the end of the stretch
    bool Cancelled = false;
    bool Error = false;       // stopped at an error (its box was shown)
    std::string Message;      // the box shown, if any
    TextPosition StoppedAt;   // where the scan stood when it stopped or ended
    int ClosedPairs = 0;
    int MaxDepth = 0;
    int OpenAtEnd = 0;
};

class DelimiterChecker {
public:
    // The stack is the document window's (painting reads it), or the checker's own.
    DelimiterChecker(TextBuffer& buffer, DelimiterCheckView& view, DelimiterTokenStack* stack = nullptr);

    // Checks from `earlier` to `later` with the check flags.
    DelimiterCheckResult Check(WORD flags, TextPosition earlier, TextPosition later);

    // The stack while a check runs: Stack[1..Depth]; Depth is 0 when no check runs.
    std::unique_ptr<DelimiterTokenStack> OwnStack;
    DelimiterTokenStack& Tokens;
    std::array<DelimiterToken, DelimiterStackSize + 1>& Stack;
    LONG& Depth;
    int MessageDelay() const;

private:
    bool ProcessToken(DelimiterToken& token, LONG& scan, LONG& end);
    bool Push(const DelimiterToken& token);
    bool Match(DelimiterToken& token, LONG& scan, LONG& end);
    bool InsertEndName(const DelimiterToken& token, const DelimiterToken& top, LONG& scan, LONG& end);
    bool LineLimitsHold(LONG line);
    void Fail(const std::string& message, const DelimiterToken& token, LONG caretCol);
    void Select(const DelimiterToken& token, LONG textMode, LONG caretCol);
    void Flash(const DelimiterToken& entry);
    void ReportOpen();
    void CloseOpen();
    void InsertAtCaret(const std::string& text);
    std::string_view LineText(LONG line) const;

    TextBuffer& buffer_;
    DelimiterCheckView& view_;
    DelimiterRules rules_;
    WORD flags_ = 0;
    TextPosition caret_;
    TextPosition later_;
    DelimiterCheckResult result_;
};
