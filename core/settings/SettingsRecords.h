// The process-wide settings records and the one way to reach them.
//
// Convention: every settings record lives in the global `Settings`, one std::unique_ptr
// member per record, named exactly after the record's type (Settings.Preferences,
// Settings.ConfigurationSettings ...). The members own their records. A member is null until
// start-up allocates its record and again after FreeAllSettings, so code that may run before
// or after (boxes, the busy state, handlers) tests it before use. Each record's header gives
// New<Record>() (the record with its allocation defaults) and, where the record owns drawing
// objects or more, Free<Record>(); resetting the pointer frees the others. A dialog edits a
// copy and assigns it back on OK; only the conversion tables are replaced whole
// (ReplaceConversionTables), so nobody keeps their address.
// Records of the other settings areas (delimiters, LaTeX mode, spelling, menus, active
// strings, data-file tables) add their member here.
#pragma once

#include "core/delimiters/ActiveStrings.h"
#include "core/delimiters/DelimiterTable.h"
#include "core/delimiters/LaTeXModeSettings.h"
#include "core/settings/CommandLineBuffer.h"
#include "core/settings/ConfigurationSettings.h"
#include "core/text/ConversionTableSet.h"
#include "core/startup/DataFile.h"
#include "core/settings/EnumerateSettings.h"
#include "core/settings/FileTypeFilterSet.h"
#include "core/settings/FindSettings.h"
#include "core/settings/FontRecord.h"
#include "core/highlight/HighlightingSet.h"
#include "core/settings/InsertStringSettings.h"
#include "core/initfile/KeptInitSections.h"
#include "core/settings/LaTeXErrorSettings.h"
#include "core/settings/LayoutSettings.h"
#include "core/settings/MainConfiguration.h"
#include "core/menus/MenuModel.h"
#include "core/settings/PageHeaderSettings.h"
#include "core/settings/Preferences.h"
#include "core/settings/ProgramFiles.h"
#include "core/settings/ProjectSettings.h"
#include "core/settings/StatusBarFont.h"
#include "core/settings/StringParameterLists.h"
#include "core/settings/TabSettings.h"
#include "core/settings/TextModeColorTable.h"
#include "core/settings/ToolBarSettings.h"
#include "core/words/SpellingConfig.h"

#include <memory>

struct SettingsRecords {
    // Allocated first, before the initialization file's header is read.
    std::unique_ptr<::MainConfiguration> MainConfiguration;
    std::unique_ptr<::CommandLineBuffer> CommandLineBuffer;
    std::unique_ptr<::Preferences> Preferences;
    std::unique_ptr<::ConfigurationSettings> ConfigurationSettings;
    std::unique_ptr<::ProjectSettings> ProjectSettings;
    std::unique_ptr<::ProgramFiles> ProgramFiles;
    // Allocated after a good header.
    std::unique_ptr<::TabSettings> TabSettings;
    std::unique_ptr<::LayoutSettings> LayoutSettings;
    std::unique_ptr<::PageHeaderSettings> PageHeaderSettings;
    std::unique_ptr<FontRecord> EditorFont;  // the font of document text
    std::unique_ptr<::StatusBarFont> StatusBarFont;
    std::unique_ptr<::LaTeXErrorSettings> LaTeXErrorSettings;
    std::unique_ptr<::TextModeColorTable> TextModeColorTable;
    std::unique_ptr<::ToolBarSettings> ToolBarSettings;
    std::unique_ptr<::StringParameterLists> StringParameterLists;
    std::unique_ptr<::EnumerateSettings> EnumerateSettings;
    std::unique_ptr<::InsertStringSettings> InsertStringSettings;
    std::unique_ptr<::FindSettings> FindSettings;
    std::unique_ptr<::FileTypeFilterSet> FileTypeFilterSet;
    std::unique_ptr<::ConversionTableSet> ConversionTableSet;
    std::unique_ptr<::HighlightingSet> HighlightingSet;  // empty lists until sections 31-33 are read
    std::unique_ptr<::LaTeXModeSettings> LaTeXModeSettings;
    std::unique_ptr<::DelimiterTable> DelimiterTable;
    std::unique_ptr<::ActiveStringTable> ActiveStringTable;
    std::unique_ptr<::MenuModel> MenuModel;  // section 20; owns the user's popup menus
    std::unique_ptr<::KeptInitSections> KeptInitSections;  // replaced by each read of the file
    std::unique_ptr<::SpellingConfig> SpellingConfig;
    // Read from the data file after a faultless initialization file.
    std::unique_ptr<::DataFileTables> DataFileTables;
};

extern SettingsRecords Settings;

// The first records, then the rest, each with its allocation defaults (existing ones are
// freed first). The start-up code calls these in its own order.
void AllocateFirstSettingsRecords();
void AllocateRemainingSettingsRecords();
// Frees every record of this header with what it owns; each may already be null.
void FreeSettingsRecords();
