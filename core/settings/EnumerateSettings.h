// How the Enumerate Lines command numbers lines (Enumerate Lines dialog), section 40.
// One process-wide record, reached through Settings.EnumerateSettings.
#pragma once

#include "core/settings/SettingsFields.h"

#include <cstdint>
#include <memory>
#include <string>

class InitFileReader;
class InitFileWriter;

struct EnumerateSettings {
    Boolean16 LeadingZeros = 1;
    Boolean16 AutoLength = 1;
    std::string Before;       // inserted before the number, at most StringFieldLength
    std::string After = " ";  // inserted after it
    std::int32_t FirstLine = 1;  // 1..999,999,999
    std::int32_t Increment = 1;  // 1..999,999
    std::int32_t Length = 0;     // digits, 0..99; 0 with AutoLength
};

std::unique_ptr<EnumerateSettings> NewEnumerateSettings();

// Section 40.
void ReadEnumerateSection(InitFileReader& reader);
void WriteEnumerateSection(InitFileWriter& writer);
