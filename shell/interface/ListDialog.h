// The list dialog of an Interface file: the file's items and, after them, the items that the
// active document gathers with the file's Gather macro. Choosing an item runs it (its macro,
// or its text typed at the caret); Follow shows a gathered item's place as it is selected.
#pragma once

#include "shell/interface/MacroDialogs.h"

#include <cstddef>

class ListBoxControl;

class ListDialog : public MacroDialog {
public:
    ListDialog(Window* parent, std::unique_ptr<DialogDefinition> definition);
    void SetupWindow() override;

    // The template of a size class: Small 2036, normal 2034, Large 2035.
    static int ResourceFor(SizeClass size);
    std::size_t FileItemCount() const { return fileItems_; }

    static const HandlerTable& ClassHandlers();
    const HandlerTable& Handlers() const override { return ClassHandlers(); }

protected:
    void ListNotification(Message& msg);
    void UMGatherBegin(Message& msg);
    void UMGatherItems(Message& msg);
    void UMGatherEnd(Message& msg);
    void Ok(Message& msg) override;

private:
    void LayOut();
    void UpdateItemText(int selected);
    bool IsFileItem(int s) const { return s >= 0 && static_cast<std::size_t>(s) < fileItems_; }
    bool IsGathered(int s) const;

    ListBoxControl* list_ = nullptr;
    std::size_t fileItems_ = 0;
    bool itemRun_ = false;
};
