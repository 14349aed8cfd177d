// The document window the frame creates: the life-cycle layer with the Save As prompt asked
// through the frame.
#pragma once

#include "editor/DocumentWindow.h"

#include <string>

class ShellDocument : public DocumentWindow {
public:
    ShellDocument(Window* parent, WORD untitledNumber, LPCSTR fileName);

    static const HandlerTable& ClassHandlers();
    const HandlerTable& Handlers() const override { return ClassHandlers(); }

protected:
    bool RunSaveFileDialog() override;
};

