// The document option and information dialogs the frame opens: Tabs Setup, Screen Layout and
// Project Setup on their settings records, Word Count on a document's counts, Document Status
// on a document's status record, and the About box. Each works on a copy and writes back only
// when closed with OK; each run answers true for OK. A refused number keeps the dialog open
// with a box owned by the dialog.
#pragma once

#include "core/services/DocumentRecords.h"
#include "core/settings/LayoutSettings.h"
#include "core/settings/ProgramFiles.h"
#include "core/settings/ProjectSettings.h"
#include "core/settings/TabSettings.h"
#include "framework/Dialog.h"

#include <functional>
#include <string>

constexpr int AboutDialogId = 2005;
constexpr int WordCountDialogId = 2006;
constexpr int DocumentStatusDialogId = 2007;
constexpr int ProjectSetupDialogId = 2009;
constexpr int TabsSetupDialogId = 2011;
constexpr int ScreenLayoutDialogId = 2012;

inline constexpr char TabLengthRangeMessage[] = "Enter Tab Length in the Specified Range or Cancel the Input!";
inline constexpr char RightMarginRangeMessage[] = "Enter Numeric Values in the Specified Range or Cancel the Input!";
inline constexpr char MainFileBrowseTitle[] = "Locating the Main Document";
inline constexpr char AboutCaption[] = "About  Tarnel   [Version: 1.41-e]";
inline constexpr char NotAvailableText[] = "  *** Not Available";

bool RunTabsSetupDialog(HWND owner, TabSettings& settings);
bool RunAboutDialog(HWND owner, const ProgramFiles& files);
bool RunWordCountDialog(HWND owner, const DocumentStatistics& statistics);
// The display texts are filled from the record's values before the dialog opens.
bool RunDocumentStatusDialog(HWND owner, DocumentStatusData& data);
// WindowColumns and WindowLines are shown (negative: not available), not edited.
bool RunScreenLayoutDialog(HWND owner, LayoutSettings& settings);
// Also edits the four file-list options of ConfigurationSettings and may reset the list of
// remembered files (its count becomes 0 on OK). "Open Main File" hands the path to
// openMainFile while the dialog stays open; without one the button opens nothing. The
// frame is told to recompute its command states when the dialog closes.
bool RunProjectSetupDialog(HWND owner, ProjectSettings& settings,
                           std::function<void(const std::string&)> openMainFile = {});

// Texts the dialogs show, made from the records.
std::string ScreenLayoutWindowSizeText(int columns, int lines);
std::string AboutMemoryText(bool known, unsigned long long bytes);
// The display texts of the record from its values.
void FillStatusDisplayTexts(DocumentStatusData& data);

// A dialog of this family: its Help button (998) shows the dialog's topic.
class DocumentOptionDialog : public Dialog {
public:
    DocumentOptionDialog(Window* parent, int resourceId, int helpTopic) : Dialog(parent, resourceId), helpTopic_(helpTopic) {}
    static const HandlerTable& ClassHandlers();
    const HandlerTable& Handlers() const override { return ClassHandlers(); }

protected:
    void CmHelp(Message& msg);
    // The box of a refused value, owned by the dialog; the field gets the focus with its
    // text selected.
    void RefuseField(int id, const char* message);

private:
    int helpTopic_;
};
