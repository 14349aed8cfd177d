/*
 * Creates a project settings record holding its type's default values.
 */
#include "core/ProjectSettings.h"

std::unique_ptr<ProjectSettings> NewProjectSettings() { return std::make_unique<ProjectSettings>(); }
