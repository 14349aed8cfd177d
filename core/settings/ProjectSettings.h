// The project: the title in effect and the main file (Project Setup dialog), section 28.
// One process-wide record, reached through Settings.ProjectSettings.
#pragma once

#include "core/settings/SettingsFields.h"

#include <memory>
#include <string>

class InitFileReader;
class InitFileWriter;

struct ProjectSettings {
    Boolean16 KeepMainFile = 0;
    Boolean16 EnableMainFile = 0;
    Boolean16 SaveAll = 0;
    // The title in effect: the frame's caption, the DDE service name and the key of the
    // single-instance search. From header line 3 unless the command line gave one.
    std::string InstanceTitle;
    std::string MainFile;  // a path
    // Transient: the Project Setup dialog edits these options of ConfigurationSettings here.
    Boolean16 EditIncludeReadonlyFiles = 0;
    Boolean16 EditSaveCaretPosition = 0;
    Boolean16 EditSaveChildLayout = 0;
    Boolean16 EditRestoreOpenedDocuments = 0;
};

std::unique_ptr<ProjectSettings> NewProjectSettings();

// Section 28: the window title of Preferences, then the project.
void ReadProjectSection(InitFileReader& reader);
void WriteProjectSection(InitFileWriter& writer);
