// The document window the frame creates: the life-cycle layer with the Save As prompt asked
// through the frame, and the window's side of the LaTeX log navigation.
#pragma once

#include "editor/DocumentWindow.h"
#include "shell/log/FrameLogHost.h"

#include <string>

class ShellDocument : public DocumentWindow {
public:
    ShellDocument(Window* parent, WORD untitledNumber, LPCSTR fileName);

    DocumentNavigation Navigation{*this};

    static const HandlerTable& ClassHandlers();
    const HandlerTable& Handlers() const override { return ClassHandlers(); }

protected:
    bool RunSaveFileDialog() override;
    void WMDestroy(Message& msg);
};
