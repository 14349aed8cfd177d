// What running a tool asks of other parts: the two prompts (an application parameter for %I
// and %i, the confirmation of a command line), the macro interpreter, and copying a
// document's whole text to the clipboard. Each is an interface with a default; the macro
// interpreter and the editor's clipboard transfer replace theirs; tests install their own.
#pragma once

#include <string>

class DocumentWindow;

class ToolPrompts {
public:
    virtual ~ToolPrompts() = default;
    // The "Application Parameters" prompt (dialog 2002, "Enter %I:" or "Enter %i:") with
    // `text` as its default, at most `limit` characters; false on Cancel.
    virtual bool AskParameter(const std::string& prompt, std::string& text, std::size_t limit);
    // "Confirm a Command Line": the line shown for editing, at most `limit` characters; false
    // on Cancel. The stand-in answers OK with the line unchanged.
    virtual bool ConfirmCommandLine(std::string& line, std::size_t limit);
};

class MacroRunner {
public:
    virtual ~MacroRunner() = default;
    // Runs a macro text (it begins with "[" or "{").
    virtual void ExecuteMacro(const std::string& text);
    // Runs a macro or Interface file found on disk.
    virtual void RunInterfaceFile(const std::string& path);
};

class DocumentClipboard {
public:
    virtual ~DocumentClipboard() = default;
    // The document's whole text to the clipboard, its lines separated by its line end.
    virtual void CopyAllToClipboard(DocumentWindow& document);
};

ToolPrompts& CurrentToolPrompts();
MacroRunner& CurrentMacroRunner();
DocumentClipboard& CurrentDocumentClipboard();
// Null puts the stand-in back; the caller keeps what it installs alive while installed.
void SetToolPrompts(ToolPrompts* prompts);
void SetMacroRunner(MacroRunner* runner);
void SetDocumentClipboard(DocumentClipboard* clipboard);
