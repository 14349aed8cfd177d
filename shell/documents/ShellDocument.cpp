#include "shell/documents/ShellDocument.h"

#include "shell/frame/MainFrameWindow.h"

ShellDocument::ShellDocument(Window* parent, WORD untitledNumber, LPCSTR fileName)
    : DocumentWindow(parent, untitledNumber, fileName)
{
}

const HandlerTable& ShellDocument::ClassHandlers()
{
    static const HandlerTable table(DocumentWindow::ClassHandlers(), {});
    return table;
}

bool ShellDocument::RunSaveFileDialog()
{
    MainFrameWindow* frame = TheFrame();
    std::string name = FileName;
    if (!frame || !frame->Prompts || !frame->Prompts->AskSaveName(name))
        return false;
    SetFileName(name.c_str(), true, true);
    return true;
}
