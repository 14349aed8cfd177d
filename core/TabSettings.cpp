/*
 * Creates a tab settings record holding its type's default values.
 */
#include "core/TabSettings.h"

std::unique_ptr<TabSettings> NewTabSettings() { return std::make_unique<TabSettings>(); }
