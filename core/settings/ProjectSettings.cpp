/*
 * Creates the project record and moves it to and from its section of the initialization file. The
 * section begins with the window title, which belongs to Preferences, so reading and writing need
 * both records and do nothing without them.
 */
#include "core/settings/ProjectSettings.h"

#include "core/initfile/InitFileReader.h"
#include "core/initfile/InitFileWriter.h"
#include "core/settings/SettingsRecords.h"

std::unique_ptr<ProjectSettings> NewProjectSettings() { return std::make_unique<ProjectSettings>(); }

void ReadProjectSection(InitFileReader& reader)
{
    if (!Settings.ProjectSettings || !Settings.Preferences)
        return;
    ProjectSettings& p = *Settings.ProjectSettings;
    reader.String(Settings.Preferences->WindowTitle);
    reader.Boolean(p.EnableMainFile);
    reader.Boolean(p.SaveAll);
    // A format 0 section ends after SaveAll; KeepMainFile and MainFile then keep their values.
    if (reader.Format() > 0) {
        reader.Boolean(p.KeepMainFile);
        reader.Path(p.MainFile);
    }
}

void WriteProjectSection(InitFileWriter& writer)
{
    if (!Settings.ProjectSettings || !Settings.Preferences)
        return;
    const ProjectSettings& p = *Settings.ProjectSettings;
    writer.String(Settings.Preferences->WindowTitle);
    writer.Boolean(p.EnableMainFile);
    writer.Boolean(p.SaveAll);
    writer.Boolean(p.KeepMainFile);
    // When the main file is not to be kept, an empty string takes its place, so the section has
    // the same number of values either way.
    writer.String(p.KeepMainFile ? p.MainFile : std::string());
}
