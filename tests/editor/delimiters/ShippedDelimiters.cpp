/*
 * Loads the shipped settings into the global records and checks whole texts with them, the buffer
 * getting its name and text before the stretch to check is chosen from it.
 */
#include "tests/editor/delimiters/ShippedDelimiters.h"

#include "core/initfile/InitFile.h"
#include "core/settings/SettingsRecords.h"
#include "core/text/CharacterClasses.h"
#include "editor/delimiters/CheckScope.h"
#include "tests/editor/EditorTestSupport.h"

#include <fstream>
#include <sstream>

bool LoadShippedSettings()
{
    // Frees first, so a repeated call starts from new records.
    FreeSettingsRecords();
    AllocateFirstSettingsRecords();
    AllocateRemainingSettingsRecords();
    const std::string path = std::string(TARNEL_SOURCE_DIR) + "/data/tarnel.ini";
    // The file is loaded only when its header passes; the character classes are built in either
    // case.
    bool ok = CheckInitFileHeader(path, {}) && LoadInitFile(path);
    BuildCharClasses();
    return ok;
}

void FreeShippedSettings() { FreeSettingsRecords(); }

std::string ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

DelimiterCheckResult CheckWholeText(TextBuffer& buffer, std::string_view text, WORD flags, const char* fileName)
{
    buffer.FileNameRef = fileName;
    LoadDocument(buffer, text);
    DelimiterCheckView view;
    CheckStretch stretch = ChooseCheckStretch(buffer, flags, 40);
    DelimiterChecker checker(buffer, view);
    return checker.Check(stretch.Flags, stretch.Earlier, stretch.Later);
}
