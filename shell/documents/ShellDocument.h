// The document window the frame creates: the life-cycle layer with the file reading and
// writing of this program, and the Save As prompt asked through the frame.
#pragma once

#include "editor/DocumentWindow.h"

#include <string>

class ShellDocument : public DocumentWindow {
public:
    ShellDocument(Window* parent, WORD untitledNumber, LPCSTR fileName);

    // Reads the file into the text; false when it cannot be read (the text stays as it was).
    bool ReadFile(const std::string& name, bool readOnly);
    // Writes the text to the file through a temporary file in the same folder, then takes it
    // as the file; false when that failed (the old file stays whole).
    bool WriteFile();

    static const HandlerTable& ClassHandlers();
    const HandlerTable& Handlers() const override { return ClassHandlers(); }

protected:
    bool RunSaveFileDialog() override;
    void UMReadFile(Message& msg);
    void UMSaveFile(Message& msg);
    void WMChar(Message& msg);
    void CmEditKey(Message& msg);
    void CmCaretKey(Message& msg);

private:
    void AfterEdit(bool wholeText);
};

// Writes the bytes to the path without ever leaving it half written: a temporary file beside
// the target (a symbolic link's target), flushed to disk, then renamed over it with the old
// file's permissions. False, with errno set, when any step failed.
bool WriteFileSafely(const std::string& path, const std::string& bytes);
