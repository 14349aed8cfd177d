/*
 * Brings the program's frame up for a test and takes it down again. SetUp fills new settings
 * records from the shipped initialization file and then overrides some of them; StartFrame builds
 * the application and its window from these, so a test changes settings between the two. The
 * helpers that act on the frame post a message and run the loop until idle, so the effects are
 * there when they return. The handles and records are global, which is why TearDown clears them
 * one by one.
 */
#include "tests/shell/ShellFixture.h"

#include "core/initfile/InitFile.h"
#include "core/menus/MenuBar.h"
#include "core/services/CommandIds.h"
#include "core/services/CommandRequirements.h"
#include "core/services/FrameWindows.h"
#include "core/services/MessageBoxes.h"
#include "core/settings/CommandLineBuffer.h"
#include "core/settings/SettingsRecords.h"
#include "editor/BufferSettings.h"
#include "editor/TextBuffer.h"
#include "shell/frame/ShellState.h"
#include "tests/support/MessageLoop.h"
#include "winapi/menu/Menu.h"
#include "winapi/transport/LocalTransport.h"
#include "winapi/user/Queue.h"
#include "winapi/user/Window.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {
const std::string ShippedFile = std::string(TARNEL_SOURCE_DIR) + "/data/tarnel.ini";
}

void ShellFixture::SetUp()
{
    WindowsTest::SetUp();
    // Records left from before are freed first, and the new ones must exist before the file is
    // loaded into them.
    FreeSettingsRecords();
    AllocateFirstSettingsRecords();
    AllocateRemainingSettingsRecords();
    ASSERT_TRUE(CheckInitFileHeader(ShippedFile, {}));
    ASSERT_TRUE(LoadInitFile(ShippedFile));
    BufferSettings = TextBufferSettings();
    InitTextBufferUnit();
    ConditionMask = 0;
    // These values are set after the load, so that they stand and not those of the shipped file.
    ConfigurationSettings& config = *Settings.ConfigurationSettings;
    config.SaveSettingsOnExit = 0;
    config.FileListLengthOn = 1;
    config.FileListLength = 20;
    config.FileMenuLengthOn = 1;
    config.FileMenuLength = 9;
    config.AutoSaveOn = 0;
    config.IdleSaveOn = 0;
    Settings.ProjectSettings->EditRestoreOpenedDocuments = 0;
    Settings.ProjectSettings->EditSaveCaretPosition = 1;
    Settings.ProjectSettings->EnableMainFile = 0;
    Settings.Preferences->MaximizeEditWindows = 0;
    Settings.Preferences->MaximizeMainWindow = 0;
}

void ShellFixture::TearDown()
{
    // There is no application if the test never started a frame. The window goes first, while the
    // application object still exists.
    if (app) {
        app->MainWindow.reset();
        app.reset();
    }
    // Messages left by the closing windows are handled before the handles are zeroed and the
    // settings freed.
    RunUntilIdle();
    frame = nullptr;
    FrameAlive = false;
    FrameHandle = 0;
    MdiClientHandle = 0;
    ActiveDocumentHandle = 0;
    DocumentClassName.clear();
    ResetShellState();
    FreeSettingsRecords();
    CloseTransport();
    WindowsTest::TearDown();
}

void ShellFixture::StartFrame(const std::vector<std::string>& words)
{
    Settings.CommandLineBuffer->Text.clear();
    for (const std::string& w : words)
        AppendCommandLineWord(*Settings.CommandLineBuffer, w);
    ResetShellState();
    app = std::make_unique<EditorApplication>("Tarnel");
    app->InitMainWindow();
    // The application owns the window and this pointer only borrows it, so it must not be used
    // after the application is reset.
    frame = static_cast<MainFrameWindow*>(app->MainWindow.get());
    // A fixed place and size, set before Create, give the tests the same layout on each run.
    frame->Attr.X = frame->Attr.Y = 0;
    frame->Attr.W = 1000;
    frame->Attr.H = 720;
    // A failed ASSERT leaves this function only; the calling test goes on.
    ASSERT_TRUE(frame->Create());
    RunUntilIdle();
}

void ShellFixture::CloseFrame()
{
    PostMessage(frame->Handle, WM_CLOSE, 0, 0);
    RunUntilIdle();
}

std::string ShellFixture::WriteTexFile(const std::string& name, const std::string& text)
{
    std::string path = folder / name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

void ShellFixture::Choose(WORD menuId)
{
    // MenuIdOfCommand gives 0 when no menu item runs the command, and that shows up here.
    EXPECT_NE(menuId, 0) << "the shipped menus run the command";
    PostMessage(frame->Handle, WM_COMMAND, menuId, 0);
    RunUntilIdle();
}

WORD ShellFixture::MenuIdOfCommand(int command) const
{
    const MenuModel& model = *Settings.MenuModel;
    // Items are counted from 1, and a slot may be null.
    for (int i = 1; i <= model.LastItemIndex; ++i)
        if (const MenuItemDef* item = model.Items[static_cast<std::size_t>(i)];
            item && item->Kind() == MenuItemKind::Command && item->Command == command)
            return MenuItemId(*item, i);
    return 0;
}

std::vector<std::string> ShellFixture::FileMenuTexts() const
{
    std::vector<std::string> texts;
    HMENU bar = GetMenu(frame->Handle);
    // The File menu is found by the exit command and not by its caption or a fixed position.
    HMENU file = GetSubMenu(bar, FindMenuBarPosition(bar, CM_EXIT));
    for (int i = 0; i < GetMenuItemCount(file); ++i) {
        // The zeroed buffer gives an empty string for an item without text, so positions in the
        // result match those in the menu.
        char text[400] = {};
        GetMenuString(file, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        texts.emplace_back(text);
    }
    return texts;
}
