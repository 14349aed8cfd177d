// The options, texts and histories of Find and Replace (Find Text and Replace Text dialogs),
// section 29 for the options; the search state that follows them is the editor's.
// One process-wide record, reached through Settings.FindSettings.
#pragma once

#include "core/settings/SettingsFields.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class InitFileReader;
class InitFileWriter;

struct FindSettings {
    // Check states, in the order the dialogs exchange them.
    Boolean16 Forward = 1;
    Boolean16 Backward = 0;
    Boolean16 AllDocuments = 0;
    Boolean16 LineStart = 0;
    Boolean16 LineEnd = 0;
    Boolean16 WordStart = 0;
    Boolean16 WordEnd = 0;
    Boolean16 CaseSensitive = 0;
    Boolean16 WholeDocument = 0;
    Boolean16 PromptOnReplace = 1;
    Boolean16 ReplaceAll = 0;
    Boolean16 RespectCapitalization = 1;
    // The editor's search state.
    WORD CapitalizationApplies = 0;
    Boolean8 ReplaceMode = 0;
    std::string SearchText;   // at most StringFieldLength
    std::string ReplaceText;
    std::vector<std::string> FindHistory;         // newest first
    std::vector<std::string> ReplacementHistory;  // newest first
    HWND StartWindow = 0;
    std::int32_t FoundCount = 0;
    Boolean8 SearchReady = 0;
    Boolean8 PromptThisRun = 0;
    std::string SeedString;
};

// Forward, prompt on replace and respect capitalization on; everything else off and empty.
std::unique_ptr<FindSettings> NewFindSettings();

// Section 29: the options that persist.
void ReadFindSection(InitFileReader& reader);
void WriteFindSection(InitFileWriter& writer);
