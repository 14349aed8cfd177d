// The text and the place of the Insert String command (Insert String dialog), section 37.
// One process-wide record, reached through Settings.InsertStringSettings.
#pragma once

#include "core/settings/SettingsFields.h"

#include <memory>
#include <string>

class InitFileReader;
class InitFileWriter;

struct InsertStringSettings {
    std::string Text;  // at most StringFieldLength
    // One of two: before or after the line's text.
    Boolean16 Insert = 0;
    Boolean16 Append = 0;
};

std::unique_ptr<InsertStringSettings> NewInsertStringSettings();

// Section 37.
void ReadInsertStringSection(InitFileReader& reader);
void WriteInsertStringSection(InitFileWriter& writer);
