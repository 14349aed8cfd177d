#include "shell/tools/ToolServices.h"

#include "editor/DocumentWindow.h"
#include "editor/TextBuffer.h"
#include "winapi/kernel/GlobalMemory.h"
#include "winapi/user/Clipboard.h"

#include <cstring>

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

bool ToolPrompts::AskParameter(const std::string&, std::string&, std::size_t) { return false; }
bool ToolPrompts::ConfirmCommandLine(std::string&, std::size_t) { return false; }

// Until the macro interpreter exists a macro item does nothing.
void MacroRunner::ExecuteMacro(const std::string&) {}
void MacroRunner::RunInterfaceFile(const std::string&) {}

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
        GlobalFree(block);
        return;
    }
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
