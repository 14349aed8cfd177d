/*
 * Opens five option dialogs in turn on prepared settings and checks, for each, the help topic its
 * Help button asks for, its picture and its tab order. One table holds the expected values
 * together with a function that runs the dialog, and both tests loop over it. The settings have to
 * be filled before a dialog runs, because the table's functions read the global Settings only when
 * they are called.
 */
#include "tests/dialogs/options/OptionDialogsFixture.h"

#include "core/settings/MainConfiguration.h"
#include "core/settings/SettingsRecords.h"
#include "core/startup/DataFile.h"
#include "dialogs/options/ConfigurationDialog.h"
#include "dialogs/options/FileTypeFiltersDialog.h"
#include "dialogs/options/PreferencesDialog.h"
#include "dialogs/options/StringParametersDialog.h"
#include "platform/PlatformFlags.h"
#include "tests/support/Screenshot.h"

#include <gmock/gmock.h>

#include <functional>

namespace {
using ::testing::ElementsAreArray;

class OptionDialogsLayoutTest : public OptionDialogsFixture {
protected:
    void SetUp() override
    {
        // The records dereferenced below must exist by now; the only one allocated here is
        // DataFileTables.
        OptionDialogsFixture::SetUp();
        ResetPlatformFlags();
        Settings.DataFileTables = std::make_unique<DataFileTables>();
        // Each topic from 0 to 49 gets a keyword of its own, so a button that asks for the wrong
        // topic yields a different text: topic 33 gives "topic-33", topic 34 "topic-34".
        for (int topic = 0; topic < 50; ++topic)
            Settings.DataFileTables->HelpKeywords[static_cast<std::size_t>(topic)] = "topic-" + std::to_string(topic);
        FileTypeFilterSet& f = *Settings.FileTypeFilterSet;
        f.DefaultName = "All Files (*.*)";
        f.DefaultTypes = "*.*";
        f.CustomNames[0] = "TeX Files";
        f.CustomTypes[0] = "*.tex;*.ltx;*.sty;*.cls";
        f.CustomNames[1] = "BibTeX Files";
        f.CustomTypes[1] = "*.bib";
        f.CustomNames[2] = "Log Files";
        f.CustomTypes[2] = "*.log";
        ConfigurationSettings& c = *Settings.ConfigurationSettings;
        c.InitFilePath = "/home/author/.config/tarnel/tarnel.ini";
        c.FileMenuLength = 9;
        c.FileListLength = 999;
        c.AutoSaveMinutes = 999;
        c.IdleSaveMinutes = 999;
        c.ExtraYieldLevel = 99;
        c.FileMenuLengthOn = c.FileListLengthOn = c.AutoSaveOn = 1;
        Preferences& p = *Settings.Preferences;
        p.WindowTitle = "Tarnel";
        // Exactly one of the three dimension choices is on; the dialog treats them as
        // alternatives.
        p.UseCustomDimensions = p.UseDeviceDimensions = 0;
        p.UseDefaultDimensions = 1;
        p.MinimalMemory = 1000000000;
        p.UndoBufferSize = 1000000000;
        p.ReadonlyUndoBuffer = 100000;
        p.LeftMargin = 999;
        // These lie one step inside -1000 and 10000, which the preferences tests show being
        // refused.
        p.CustomX = -999, p.CustomY = -999, p.CustomDX = 9999, p.CustomDY = 9999;
        p.CurrentX = 40, p.CurrentY = 30, p.CurrentDX = 1024, p.CurrentDY = 768;
        p.BackupExtension = ".bak";
        p.ErrorSrcFiles = "*.tex;*.ltx";
        p.ErrorLogFile = "*.log";
        // RunAdvancedOptionsDialog is given no record; it shows the characters of the global
        // MainConfiguration, so they are set to known values here.
        SetDefaultCharacterBlock(*Settings.MainConfiguration);
        // List 0 belongs to the parameter that the string parameters dialog shows first, so its
        // history has two rows in the picture.
        Settings.StringParameterLists->Lists[0] = {"thesis", "chapter1"};
    }
};

struct Opened {
    const char* Shot;
    // Index into the HelpKeywords filled by SetUp, so it must stay below 50.
    int Topic;
    WORD HelpKey;               // the Help button's mnemonic
    std::vector<int> TabOrder;  // from the first focus, once round
    std::function<void()> Run;
};

std::vector<Opened> EveryDialog()
{
    // Each order ends with the id it began with, which shows that the round closes. The first
    // focus need not be the lowest id: the file type filters start at 115 and reach 110 later.
    return {
        {"dialog-2024-filetype-filters", 32, 'H', {115, 116, 119, 117, 118, 110, 111, 112, 113, 1, 2, 998, 115},
         [] { RunFileTypeFiltersDialog(0, *Settings.FileTypeFilterSet); }},
        {"dialog-2023-configuration", 33, 'H',
         {111, 112, 113, 114, 115, 116, 117, 118, 124, 125, 126, 127, 128, 129, 119, 122, 123, 130, 131, 1, 2, 998, 111},
         [] { RunConfigurationDialog(0, *Settings.ConfigurationSettings); }},
        {"dialog-2010-preferences", 34, 'L',
         {111, 112, 113, 120, 114, 115, 116, 117, 118, 119, 124, 125, 126, 127, 128, 142, 143, 144, 129, 130, 133, 135,
          134, 136, 146, 145, 121, 123, 122, 141, 147, 1, 2, 998, 111},
         [] { RunPreferencesDialog(0, *Settings.Preferences); }},
        {"dialog-2041-advanced-options", 41, 'H',
         {111, 112, 114, 113, 115, 116, 117, 118, 123, 124, 119, 120, 121, 122, 1, 2, 998, 111},
         [] { RunAdvancedOptionsDialog(0); }},
        {"dialog-2028-string-parameters", 35, 'H', {111, 112, 113, 1, 2, 998, 111},
         [] { RunStringParametersDialog(0, *Settings.StringParameterLists); }},
    };
}

// Every Help button (by its mnemonic) asks for its dialog's topic and leaves the dialog open.
TEST_F(OptionDialogsLayoutTest, EachHelpButtonShowsItsDialogsTopic)
{
    // Both tests share their checking helper among the dialogs, so the trace names the one that
    // failed.
    for (const Opened& dialog : EveryDialog()) {
        SCOPED_TRACE(dialog.Shot);
        ExpectHelpShowsTopic(dialog.Run, dialog.Topic, dialog.HelpKey);
    }
}

// The pictures for review, and the tab order a user meets: down each column, then the buttons.
TEST_F(OptionDialogsLayoutTest, PicturesAndTabOrder)
{
    for (const Opened& dialog : EveryDialog()) {
        SCOPED_TRACE(dialog.Shot);
        ExpectPictureAndTabOrder(dialog.Run, dialog.Shot, dialog.TabOrder);
    }
}
}  // namespace
