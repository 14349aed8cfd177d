/*
 * Supplies the prompt, macro and clipboard services through three pointers that start null. The
 * Current functions look at their pointer on every call, so a replacement takes effect at the next
 * call and a null pointer falls back to a static default object. The default prompts share one
 * dialog helper, the default runner forwards to the global functions of the same names, and the
 * default clipboard joins the document's lines into one CF_TEXT block.
 */
#include "shell/tools/ToolServices.h"

#include "core/services/FrameWindows.h"
#include "dialogs/prompts/InputDialogs.h"
#include "editor/DocumentWindow.h"
#include "editor/TextBuffer.h"
#include "shell/interface/InterfaceFile.h"
#include "shell/macros/MacroInterpreter.h"
#include "winapi/kernel/GlobalMemory.h"
#include "winapi/user/Clipboard.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {
ToolPrompts standInPrompts;
MacroRunner standInRunner;
DocumentClipboard standInClipboard;
ToolPrompts* prompts = nullptr;
MacroRunner* runner = nullptr;
DocumentClipboard* clipboard = nullptr;

const char* LineEndText(WORD mode)
{
    switch (mode) {
    case 1: return "\n\r";
    case 2: return "\r";
    case 3: return "\n";
    default: return "\r\n";
    }
}
}

namespace {
// The text prompt on its template with the text as its default; the text changes only on OK.
bool AskText(int resourceId, const char* caption, const std::string& prompt, std::string& text, std::size_t limit)
{
    // The extra zeroed byte ends the string, since copy writes no terminator. With limit 3,
    // "abcdef" goes in as "abc" and a zero.
    std::vector<char> buffer(limit + 1, 0);
    text.copy(buffer.data(), std::min(text.size(), limit));
    if (!RunInputDialog(FrameHandle, static_cast<int>(limit + 1), caption, prompt, buffer.data(), resourceId))
        return false;
    text = buffer.data();
    return true;
}
}

bool ToolPrompts::AskParameter(const std::string& prompt, std::string& text, std::size_t limit)
{
    return AskText(2002, "Application Parameters", prompt, text, limit);
}

bool ToolPrompts::ConfirmCommandLine(std::string& line, std::size_t limit)
{
    return AskText(2001, "Confirm a Command Line", "Enter Additional Parameters if Necessary:", line, limit);
}

void MacroRunner::ExecuteMacro(const std::string& text) { ::ExecuteMacro(text); }
void MacroRunner::RunInterfaceFile(const std::string& path) { ::RunInterfaceFile(path); }

void DocumentClipboard::CopyAllToClipboard(DocumentWindow& document)
{
    TextBuffer& b = document.Buffer;
    std::string text;
    const char* end = LineEndText(b.GetLineEndMode());
    for (LONG n = 0; n <= b.LineCount; ++n) {
        if (n > 0)
            text += end;
        if (const char* line = b.GetLineText(n))
            text += line;
    }
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, static_cast<DWORD>(text.size() + 1));
    char* data = block ? static_cast<char*>(GlobalLock(block)) : nullptr;
    if (!data) {
        if (block)
            GlobalFree(block);
        return;
    }
    std::memcpy(data, text.c_str(), text.size() + 1);
    GlobalUnlock(block);
    if (!OpenClipboard(document.Handle)) {
        // The clipboard has not taken the block yet, so it is still this function's to free.
        GlobalFree(block);
        return;
    }
    // Emptying also makes the document's window the clipboard owner, so it has to come between
    // opening and setting the data.
    EmptyClipboard();
    SetClipboardData(CF_TEXT, block);
    CloseClipboard();
}

ToolPrompts& CurrentToolPrompts() { return prompts ? *prompts : standInPrompts; }
MacroRunner& CurrentMacroRunner() { return runner ? *runner : standInRunner; }
DocumentClipboard& CurrentDocumentClipboard() { return clipboard ? *clipboard : standInClipboard; }
void SetToolPrompts(ToolPrompts* p) { prompts = p; }
void SetMacroRunner(MacroRunner* r) { runner = r; }
void SetDocumentClipboard(DocumentClipboard* c) { clipboard = c; }
