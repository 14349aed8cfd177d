// The main frame: the MDI frame window that owns the MDI client, the places of the status
// and tool bars and every document window. It completes start-up on its first size message,
// runs the auto-save timer, routes commands (menus, popups, keys, tool bar) to itself and the
// documents, keeps the condition mask that enables the user's menu items, and opens, saves
// and closes documents.
#pragma once

#include "core/settings/FileHistoryEntry.h"
#include "framework/MdiClient.h"
#include "framework/MdiFrame.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class DocumentWindow;
struct MenuItemDef;

constexpr UINT FrameTimerId = 1;
constexpr UINT FrameTimerMs = 666;
constexpr UINT CloseAfterStartTimerId = 2;  // scripted runs: close once painted

// The MDI client: keys that no document took go to the menu-key dispatcher.
class MdiClientWindow : public MdiClient {
public:
    explicit MdiClientWindow(Window* parent);
    static const HandlerTable& ClassHandlers();
    const HandlerTable& Handlers() const override { return ClassHandlers(); }

protected:
    void WMKey(Message& msg);
    void WMSysChar(Message& msg);
    void WMRButtonUp(Message& msg);
    void UMSync(Message& msg);
    void UMToFrame(Message& msg);
};

// The Open and Save As prompts the frame asks: by default the open and save dialogs, owned
// by the frame; tests put their own answers in.
class FilePrompts {
public:
    virtual ~FilePrompts() = default;
    // A name to open (and whether read-only was ticked); false on cancel.
    virtual bool AskOpenName(std::string& name, bool& readOnly);
    // A new name for the document's file, starting from `name`; false on cancel.
    virtual bool AskSaveName(std::string& name);
};

class MainFrameWindow : public MdiFrame {
public:
    MainFrameWindow(LPCSTR title, LPCSTR menuName);
    ~MainFrameWindow() override;

    std::uint64_t LastAutoSaveTime = 0;  // ms of the monotonic clock
    WORD NextUntitledNumber = 1;
    const char* PendingFileName = nullptr;
    HWND ActiveAtExit = 0;
    FilePrompts* Prompts = nullptr;  // the frame's own when null
    std::vector<std::string> PendingCommandLines;  // handed over before start-up was complete

    LPCSTR GetClassName() override;
    void GetWindowClass(WNDCLASS& wc) override;
    void SetupWindow() override;
    bool CanClose() override;
    MdiClient* InitClientWindow() override;
    MdiChild* InitChild() override;
    MdiChild* CreateChild() override;

    // Documents.
    std::vector<DocumentWindow*> Documents() const;
    DocumentWindow* GetActiveDocument() const;
    DocumentWindow* FindDocumentByFileName(const std::string& name) const;
    void BroadcastToDocuments(UINT message, WPARAM wParam, LPARAM lParam);
    void ActivateDocument(DocumentWindow* doc);

    // Opening and saving (flags < 0: no remembered state).
    std::string ResolveDocumentFileName(const std::string& name, bool keepAsTyped) const;
    bool ConfirmOpenCopy(const std::string& name, bool readWording, bool doNotAsk, bool activate);
    DocumentWindow* OpenDocument(const std::string& name, bool keepName, bool skipCopyCheck, bool resetFolder,
                                 bool readOnly, LONG caretLine, LONG caretCol, LONG scrollY, LONG scrollX,
                                 std::int32_t flags);
    int SaveDocument(int saveAs, int force, DocumentWindow* doc);  // 1 done, 2 cancelled
    void AutoSaveDocuments();
    void ReopenLastSession();
    // The start-up command line, then the lines handed over meanwhile.
    void ProcessStartUpCommandLine();
    void ProcessHandedOverLine(std::string line);
    void RefreshActiveDocumentStatus();

    // Remembered files.
    bool TakeFileHistoryEntry(const std::string& name, FileHistoryEntry& taken);
    void UpdateRecentFiles(HWND document, const FileHistoryEntry* entry);
    // "&" doubled, so that a path shows as written in a menu.
    static std::string MenuTextOfPath(const std::string& path);

    // Command conditions.
    void SetCommandConditions(DWORD bits, bool on);
    void UpdateCommandStates();
    bool SetTeXFileCondition();
    // Enables or greys every item of the menu bar from the mask (after a rebuild).
    void GradeAllItems();
    // Grades the items whose requirement meets the bits, touching only changed ones.
    void GradeItems(DWORD bits);
    // Items graded since the last rebuild (for the benchmark and tests).
    long GradeChanges = 0;

    // The bar places: 0 while a bar is absent, and for the tool bar while it shows no row.
    int StatusBarHeight() const;
    int ToolBarHeight() const;
    // The tool bar appearance dialog, while it is open.
    Window* ToolBarDialog = nullptr;

    void RunFrameTimer();

    static const HandlerTable& ClassHandlers();
    const HandlerTable& Handlers() const override { return ClassHandlers(); }

protected:
    void WMSize(Message& msg);
    void WMCommand(Message& msg);
    void WMTimer(Message& msg);
    void WMDropFiles(Message& msg);
    void WMDestroy(Message& msg);
    void WMMenuSelect(Message& msg);
    void UMRepaint(Message& msg);
    void UMSync(Message& msg);
    void UMDlg32Done(Message& msg);
    void UMStatusModes(Message& msg);
    void UMStatusClipboard(Message& msg);
    void UMStatusUndo(Message& msg);
    void UMStatusForward(Message& msg);
    void UMUpdateCommands(Message& msg);
    void UMDocumentClosed(Message& msg);
    void UMUpdateRecentFiles(Message& msg);
    void UMTbButton(Message& msg);
    void UMExpandParameters(Message& msg);
    void UMRunCommandLine(Message& msg);
    void UMRunActiveString(Message& msg);
    void CmRunParameterMacro(Message& msg);
    void UMPassCommandLine(Message& msg);
    void UMCommandLineChunk(Message& msg);
    void UMCommandLineEnd(Message& msg);
    void UMOpenNamedFile(Message& msg);
    void WMLButtonDown(Message& msg);
    void WMRButtonUp(Message& msg);
    void WMFocusChange(Message& msg);
    void CmToolBarSetup(Message& msg);
    // DDE (shell/dde): every WM_DDE_* message, and the macro commands' client requests.
    void WMDde(Message& msg);
    void UMDdeClient(Message& msg);
    // General option dialogs, and the frame placement the Preferences dialog asks for.
    void CmPreferences(Message& msg);
    void CmConfiguration(Message& msg);
    void CmStringParameters(Message& msg);
    void CmFileTypeFilters(Message& msg);
    void UMMoveFrame(Message& msg);
    void UMSizeFrame(Message& msg);
    // The menu option dialogs: Menu Bar and Popup Menus, the menus rebuilt when confirmed.
    void CmMenuSetup(Message& msg);
    void CmPopupMenus(Message& msg);

    void CmArrangeIcons(Message& msg);
    void CmTile(Message& msg);
    void CmCascade(Message& msg);
    void CmCloseAll(Message& msg);
    void CmFitAll(Message& msg);
    void CmTileHorizontally(Message& msg);
    void CmNew(Message& msg);
    void CmOpen(Message& msg);
    void CmRevert(Message& msg);
    void CmSave(Message& msg);
    void CmSaveAs(Message& msg);
    void CmSaveAll(Message& msg);
    void CmClose(Message& msg);
    void CmExit(Message& msg);
    void CmShowDirectory(Message& msg);
    void CmSetDirectory(Message& msg);
    void CmNextLogError(Message& msg);
    void UMSearchNextDocument(Message& msg);
    // Check Word Spelling with no word and no file, when no document has the focus.
    void CmSpellCheck(Message& msg);
    // Print (and UM_PRINT): the active document, or the printer setup.
    void CmPrint(Message& msg);
    // The TeX setup, conversion and active-string dialogs (shell/options/TeXOptionCommands.cpp).
    void CmDelimitersSetup(Message& msg);
    void CmLaTeXMode(Message& msg);
    void CmLaTeXErrorsSetup(Message& msg);
    void CmConversionTables(Message& msg);
    void CmActiveStrings(Message& msg);

    // Font and page dialogs, the main document, help, Save Settings As, the key-bindings
    // report (shell/options/FrameDialogCommands.cpp).
    void CmFontSelection(Message& msg);
    void CmPageLayout(Message& msg);
    void CmSetMainDocument(Message& msg);
    void CmClearMainDocument(Message& msg);
    void CmHelpContents(Message& msg);
    void CmHelpSearch(Message& msg);
    void CmHelpOnHelp(Message& msg);
    void CmHelpTopic(Message& msg);
    void CmSaveInitFileAs(Message& msg);
    void CmListKeyBindings(Message& msg);

    // Spelling and highlighting options (shell/options).
    void CmDictionaryManager(Message& msg);
    void CmSyntaxHighlighting(Message& msg);

private:
    void LayOutBars();
    // A click on the status bar's box at x: its command, when the options allow it.
    void StatusBarClick(int x);
    void CompleteStartUp();
    void CloseAfterStart();
    void EnlargeDocuments(bool all);
    void RouteUserItem(Message& msg, const MenuItemDef& item);
    void SetMaskBits(DWORD bits, bool on);
    // A copy of the remembered list, taken before documents are asked to close.
    struct HistoryBackup {
        bool Taken = false;
        std::int16_t Count = 0;
        std::vector<FileHistoryEntry> Entries;
        std::vector<bool> Present;
    };
    HistoryBackup BackUpHistory();
    void RestoreHistory(const HistoryBackup& backup);
    // Whether every document agreed to close; closes them when they all did.
    bool CloseAllDocuments(bool restoreOnRefusal);
    FilePrompts defaultPrompts_;
    std::array<signed char, 1112> graded_{};  // 1 enabled, 0 greyed, -1 not yet graded
};

// The frame's window handle and object once it exists.
MainFrameWindow* TheFrame();
