// The Filetype Filters dialog (template 2024): the default filter of the open and save
// dialogs and up to ten custom filters, each a name and its file types, edited on a working
// copy with a one-filter clipboard. OK writes the copy back and rebuilds the filter texts.
#pragma once

#include "core/settings/FileTypeFilterSet.h"
#include "dialogs/options/OptionDialog.h"
#include "framework/Controls.h"

#include <string>
#include <vector>

constexpr int FileTypeFiltersDialogId = 2024;

// True when confirmed; the set is changed only then.
bool RunFileTypeFiltersDialog(HWND parent, FileTypeFilterSet& set);

class FileTypeFiltersDialog : public OptionDialog {
public:
    FileTypeFiltersDialog(Window* parent, const FileTypeFilterSet& set);
    void SetupWindow() override;

    struct Filter {
        std::string Name;
        std::string Types;
    };
    // The working copy, as OK leaves it.
    std::string DefaultName, DefaultTypes;
    std::vector<Filter> Custom;

    static const HandlerTable& ClassHandlers();
    const HandlerTable& Handlers() const override { return ClassHandlers(); }

protected:
    void Ok(Message& msg) override;

private:
    void CmUpdate(Message& msg);
    void CmInsert(Message& msg);
    void CmDelete(Message& msg);
    void CmCopy(Message& msg);
    void CmPaste(Message& msg);
    void ListNotified(Message& msg);

    // Takes the edits into the copy; false, with the message, when a text is empty.
    bool Store();
    // The current custom filter in its edits (empty without one), after the enabling.
    void ShowCurrent();
    void InsertFilter(const Filter& filter);
    void UpdateEnabling();

    ListBoxControl* list_;
    EditControl* defaultName_;
    EditControl* defaultTypes_;
    EditControl* customName_;
    EditControl* customTypes_;
    Filter clipboard_;
    bool clipboardFull_ = false;
    int current_ = 0;
};
