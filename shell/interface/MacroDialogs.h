// What the icon and the list dialog of an Interface file share: the definition they own, the
// check that the active document still answers, running an item (its macro, or its text typed
// at the document's caret), the event macros, the placement beside the frame, and the dialog
// state that the document holds while the dialog is open. The open macro dialog owns the
// program's message boxes.
#pragma once

#include "framework/Dialog.h"
#include "shell/interface/DialogDefinition.h"

#include <memory>

class MacroDialog : public Dialog {
public:
    MacroDialog(Window* parent, int resource, std::unique_ptr<DialogDefinition>&& definition, int helpTopic);
    ~MacroDialog() override;
    void SetupWindow() override;

    const DialogDefinition& Definition() const { return *definition_; }

    static const HandlerTable& ClassHandlers();
    const HandlerTable& Handlers() const override { return ClassHandlers(); }

protected:
    // The active document answers (it is not iconic and takes the dialog's handle); the
    // handle of the active document is the same afterwards whatever the answer.
    bool CheckDocument();
    // Item k (only an item the definition holds): its macro, else its text at the caret.
    void RunItem(int k);
    void RunEventMacro(const std::string& macro);
    // MoveUp / MoveDown beside the frame's right edge, then MoveX / MoveY.
    void Place();
    // Ends the dialog: the cancel or exit macro, the document's state, the registrations.
    void EndAs(int result);
    // The closing steps without the event macros (also when the dialog goes with its parent).
    virtual void Release();

    void Ok(Message& msg) override;
    void Cancel(Message& msg) override;
    void WMClose(Message& msg);
    void WMDestroy(Message& msg);
    void HelpClicked(Message& msg);

    std::unique_ptr<DialogDefinition> definition_;
    bool cancelled_ = false;

private:
    int helpTopic_;
    bool released_ = false;
    bool modelessRegistered_ = false;
    HWND stateDocument_ = 0;  // the document told of the dialog's state, 0 when none
};

// Opens the icon dialog (a definition with a bitmap) or the list dialog on the definition,
// with the frame as parent: modeless with Stay (the frame owns it), else modally.
void OpenMacroDialog(std::unique_ptr<DialogDefinition> definition);
