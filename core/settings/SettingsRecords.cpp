/*
 * Owns the process-wide set of settings records, creates them in two groups and frees them
 * together. Replacing a record through its pointer destroys the old one but not system objects
 * held as plain handles, so records with such objects go through their own release function first.
 * The allocating functions can therefore run again over existing records. The section readers and
 * writers reach their records through Settings and return when the pointer they need is null.
 */
#include "core/settings/SettingsRecords.h"

#include "core/menus/MenuBar.h"

SettingsRecords Settings;

void AllocateFirstSettingsRecords()
{
    // Deletes the pens and the bitmap of an earlier record, which the assignment below would leave
    // behind. On the first call the pointer is null and nothing happens.
    FreeMainConfiguration(Settings.MainConfiguration);
    Settings.MainConfiguration = NewMainConfiguration();
    Settings.CommandLineBuffer = NewCommandLineBuffer();
    Settings.Preferences = NewPreferences();
    Settings.ConfigurationSettings = NewConfigurationSettings();
    Settings.ProjectSettings = NewProjectSettings();
    Settings.ProgramFiles = NewProgramFiles();
}

void AllocateRemainingSettingsRecords()
{
    Settings.TabSettings = NewTabSettings();
    // The same order holds for the records below that own fonts or other resources: release the
    // old one, then assign the new one.
    FreeLayoutSettings(Settings.LayoutSettings);
    Settings.LayoutSettings = NewLayoutSettings();
    FreePageHeaderSettings(Settings.PageHeaderSettings);
    Settings.PageHeaderSettings = NewPageHeaderSettings();
    // The editor font is a bare FontRecord without a release function of its own, so its objects
    // are deleted here; the test keeps a null pointer from being dereferenced.
    if (Settings.EditorFont)
        DeleteFontObjects(*Settings.EditorFont);
    Settings.EditorFont = std::make_unique<FontRecord>();
    FreeStatusBarFont(Settings.StatusBarFont);
    Settings.StatusBarFont = NewStatusBarFont();
    Settings.LaTeXErrorSettings = NewLaTeXErrorSettings();
    FreeTextModeColorTable(Settings.TextModeColorTable);
    Settings.TextModeColorTable = NewTextModeColorTable();
    Settings.ToolBarSettings = NewToolBarSettings();
    Settings.StringParameterLists = NewStringParameterLists();
    Settings.EnumerateSettings = NewEnumerateSettings();
    Settings.InsertStringSettings = NewInsertStringSettings();
    Settings.FindSettings = NewFindSettings();
    Settings.FileTypeFilterSet = NewFileTypeFilterSet();
    FreeConversionTables(Settings.ConversionTableSet);
    Settings.ConversionTableSet = NewConversionTableSet();
    // FreeHighlightingSet takes the set itself, not the pointer, hence the test; the assignment
    // then destroys the old set.
    if (Settings.HighlightingSet)
        FreeHighlightingSet(*Settings.HighlightingSet);
    Settings.HighlightingSet = std::make_unique<HighlightingSet>();
    Settings.LaTeXModeSettings = NewLaTeXModeSettings();
    Settings.DelimiterTable = NewDelimiterTable();
    Settings.ActiveStringTable = NewActiveStringTable();
    FreeMenuModel(Settings.MenuModel);
    Settings.MenuModel = NewMenuModel();
    Settings.KeptInitSections = std::make_unique<KeptInitSections>();
    Settings.SpellingConfig = NewSpellingConfig();
}

// Leaves the pointers it resets null, so code that tests them sees that the records are gone.
void FreeSettingsRecords()
{
    if (Settings.HighlightingSet)
        FreeHighlightingSet(*Settings.HighlightingSet);
    Settings.HighlightingSet.reset();
    Settings.LaTeXModeSettings.reset();
    Settings.DelimiterTable.reset();
    Settings.ActiveStringTable.reset();
    Settings.KeptInitSections.reset();
    FreeSpellingConfig(Settings.SpellingConfig);
    FreeMenuModel(Settings.MenuModel);
    FreeConversionTables(Settings.ConversionTableSet);
    // The patterns are reached through the record, so they have to be freed before the reset.
    if (Settings.LaTeXErrorSettings)
        FreeErrorPatterns(Settings.LaTeXErrorSettings->ErrorPatterns);
    Settings.LaTeXErrorSettings.reset();
    FreeTextModeColorTable(Settings.TextModeColorTable);
    if (Settings.EditorFont)
        DeleteFontObjects(*Settings.EditorFont);
    Settings.EditorFont.reset();
    FreeStatusBarFont(Settings.StatusBarFont);
    Settings.StringParameterLists.reset();
    // This function and the next delete the record's font objects and reset the pointer
    // themselves, so no reset follows.
    FreeLayoutSettings(Settings.LayoutSettings);
    FreePageHeaderSettings(Settings.PageHeaderSettings);
    Settings.CommandLineBuffer.reset();
    Settings.TabSettings.reset();
    Settings.ToolBarSettings.reset();
    Settings.Preferences.reset();
    Settings.EnumerateSettings.reset();
    Settings.InsertStringSettings.reset();
    Settings.FindSettings.reset();
    Settings.ProjectSettings.reset();
    Settings.ProgramFiles.reset();
    Settings.FileTypeFilterSet.reset();
    Settings.ConfigurationSettings.reset();
    // Neither allocating function above creates this record; resetting a null pointer does
    // nothing.
    Settings.DataFileTables.reset();
    // Comes last, so the shared pens and the default button bitmap outlive the other records freed
    // here.
    FreeMainConfiguration(Settings.MainConfiguration);
}
