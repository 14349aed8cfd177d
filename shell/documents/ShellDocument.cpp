/*
 * Ties a document window to the frame and to the log navigation: Save As asks for its name through
 * the frame's prompts, and other code reaches a window's navigation through NavigationOf.
 */
#include "shell/documents/ShellDocument.h"

#include "shell/frame/MainFrameWindow.h"

ShellDocument::ShellDocument(Window* parent, WORD untitledNumber, LPCSTR fileName)
    : DocumentWindow(parent, untitledNumber, fileName)
{
    // The editor asks the navigator which window holds the log it works on.
    LogDocumentWindow = &NavigatedLogWindow;
}

const HandlerTable& ShellDocument::ClassHandlers()
{
    static const HandlerTable table(DocumentWindow::ClassHandlers(), {
        On(WM_DESTROY, &ShellDocument::WMDestroy, "the log navigation forgets the window"),
    });
    return table;
}

// False means that no name was given and the old one stays.
bool ShellDocument::RunSaveFileDialog()
{
    MainFrameWindow* frame = TheFrame();
    std::string name = FileName;
    if (!frame || !frame->Prompts || !frame->Prompts->AskSaveName(name))
        return false;
    SetFileName(name.c_str(), true, true);
    return true;
}

void ShellDocument::WMDestroy(Message& msg)
{
    // The navigation must let go before the base class takes the window down.
    Navigation.Forget();
    DocumentWindow::WMDestroy(msg);
}

DocumentNavigation* NavigationOf(DocumentWindow* window)
{
    auto* document = dynamic_cast<ShellDocument*>(window);
    return document ? &document->Navigation : nullptr;
}
