#include "core/startup/DataFile.h"

#include "core/initfile/InitFileReader.h"
#include "core/services/MessageBoxes.h"
#include "core/startup/ProgramFilePaths.h"
#include "core/settings/SettingsRecords.h"
#include "winapi/user/MessageBox.h"
#include "winapi/kernel/TextFile.h"

#include <algorithm>
#include <limits>

namespace {
constexpr std::size_t DataLineLength = 255;
constexpr int EndMarkSection = 9;

// Finds the next section head ("*", then a line with the number); false at the end of the
// file or on a read error. A "*" line not followed by a number starts no section.
bool NextSectionNumber(TextFile& file, long long& number)
{
    std::string line;
    bool atHead = false;
    while (!atHead && file.ReadLine(line, DataLineLength))
        atHead = !line.empty() && line[0] == '*';
    while (atHead) {
        if (!file.ReadLine(line, DataLineLength))
            return false;
        std::size_t next = 0;
        if (ParseInitNumber(line.data(), line.size(), next, number))
            return true;
        atHead = !line.empty() && line[0] == '*';
        while (!atHead && file.ReadLine(line, DataLineLength))
            atHead = !line.empty() && line[0] == '*';
    }
    return false;
}

// The section's entries, up to an empty line or the end of the file; lines beyond the
// tables' size are read and ignored.
std::vector<std::string> ReadEntries(TextFile& file)
{
    std::vector<std::string> entries;
    std::string line;
    while (file.ReadLine(line, DataLineLength) && !line.empty())
        if (entries.size() < static_cast<std::size_t>(DataFileTableSize))
            entries.push_back(line);
    return entries;
}

std::uint16_t ToWord(long long value)
{
    return static_cast<std::uint16_t>(std::clamp<long long>(value, 0, 0xFFFF));
}

// "<command> <requirements> <name>": the name is what follows the one blank after the
// numbers. A line without its two numbers names no command and is left out.
void ReadCommands(TextFile& file, DataFileTables& tables)
{
    tables.Commands.clear();
    for (const std::string& line : ReadEntries(file)) {
        std::size_t next = 0, after = 0;
        long long command = 0, requirements = 0;
        if (!ParseInitNumber(line.data(), line.size(), next, command) ||
            !ParseInitNumber(line.data() + next, line.size() - next, after, requirements))
            continue;
        next += after;
        if (next < line.size() && line[next] == ' ')
            ++next;
        tables.Commands.push_back(CommandName{ToWord(command), ToWord(requirements), line.substr(next)});
    }
}

void ReadStrings(TextFile& file, std::array<std::string, DataFileTableSize>& table)
{
    table = {};
    std::vector<std::string> entries = ReadEntries(file);
    std::copy(entries.begin(), entries.end(), table.begin());
}

// Decimal digits at pos, saturating at the 32-bit maximum; none give 0.
std::int32_t ReadDigits(const std::string& line, std::size_t& pos)
{
    long long value = 0;
    for (; pos < line.size() && line[pos] >= '0' && line[pos] <= '9'; ++pos)
        value = std::min<long long>(value * 10 + (line[pos] - '0'), std::numeric_limits<std::int32_t>::max());
    return static_cast<std::int32_t>(value);
}

void SkipBlanks(const std::string& line, std::size_t& pos)
{
    while (pos < line.size() && line[pos] == ' ')
        ++pos;
}

// One argument at pos: "#min..max" is a number in that range, any other text a name. An
// argument beyond the eighth is passed over and not counted, so that LastArgument always
// indexes the argument arrays.
void ReadArgument(const std::string& line, std::size_t& pos, MacroKeyword& keyword)
{
    bool recorded = keyword.LastArgument < MaxMacroArguments - 1;
    if (recorded)
        ++keyword.LastArgument;
    if (line[pos] == '#') {
        ++pos;
        std::int32_t minimum = ReadDigits(line, pos);
        while (pos < line.size() && line[pos] == '.')
            ++pos;
        std::int32_t maximum = ReadDigits(line, pos);
        if (recorded) {
            std::size_t i = static_cast<std::size_t>(keyword.LastArgument);
            keyword.Numeric[i] = true;
            keyword.Minimum[i] = minimum;
            keyword.Maximum[i] = maximum;
        }
    }
    while (pos < line.size() && line[pos] != ',' && line[pos] != ')')
        ++pos;
    if (pos < line.size() && line[pos] == ',') {
        ++pos;
        SkipBlanks(line, pos);
    }
}

// The name runs to the first "(" or ";"; after "(" the arguments follow up to ")".
MacroKeyword ParseKeyword(const std::string& line, int code)
{
    MacroKeyword keyword;
    keyword.Code = static_cast<std::int16_t>(code);
    std::size_t end = line.find_first_of("(;");
    keyword.Name = line.substr(0, end);
    if (end == std::string::npos || line[end] != '(')
        return keyword;
    std::size_t pos = end + 1;
    SkipBlanks(line, pos);
    while (pos < line.size() && line[pos] != ')')
        ReadArgument(line, pos, keyword);
    return keyword;
}

void ReadKeywords(TextFile& file, DataFileTables& tables)
{
    for (std::vector<MacroKeyword>& chain : tables.KeywordChains)
        chain.clear();
    std::vector<std::string> lines = ReadEntries(file);
    for (std::size_t code = 0; code < lines.size(); ++code) {
        MacroKeyword keyword = ParseKeyword(lines[code], static_cast<int>(code));
        if (!keyword.Name.empty())  // a keyword without a name can never be written
            tables.KeywordChains[static_cast<unsigned char>(keyword.Name[0])].push_back(std::move(keyword));
    }
    tables.LastKeywordCode = static_cast<std::int16_t>(static_cast<int>(lines.size()) - 1);
}

// Reads every section; true when the end mark was seen.
bool ReadSections(TextFile& file, DataFileTables& tables)
{
    bool complete = false;
    long long number = 0;
    while (NextSectionNumber(file, number)) {
        switch (number) {
        case 0: ReadCommands(file, tables); break;
        case 1: ReadStrings(file, tables.MacroMessages); break;
        case 2: ReadKeywords(file, tables); break;
        case 3: ReadStrings(file, tables.HelpKeywords); break;
        case 4: ReadStrings(file, tables.LaunchErrors); break;
        case EndMarkSection: complete = true; break;
        default: break;  // other sections are skipped by the next scan
        }
    }
    return complete;
}

const char* EntryOrNull(const std::array<std::string, DataFileTableSize>& table, int index)
{
    if (index < 0 || index >= DataFileTableSize || table[static_cast<std::size_t>(index)].empty())
        return nullptr;
    return table[static_cast<std::size_t>(index)].c_str();
}
}

bool LoadDataFile(const std::string& path)
{
    Settings.DataFileTables = std::make_unique<DataFileTables>();
    TextFile file;
    bool complete = file.OpenRead(path.c_str()) && ReadSections(file, *Settings.DataFileTables);
    complete = complete && file.IOResult() == 0;
    if (!complete) {
        MessageBeep(0);
        ShowFatalError(DataFileCorruptedText);
        MessageBeep(0);
    }
    file.Close();
    return complete;
}

bool LoadDataFile()
{
    std::string program = Settings.ProgramFiles ? Settings.ProgramFiles->ProgramPath : std::string();
    return LoadDataFile(ShippedFilePath(program, ".dat"));
}

void FreeDataFileTables() { Settings.DataFileTables.reset(); }

const CommandName* FindCommandName(int command)
{
    if (!Settings.DataFileTables)
        return nullptr;
    for (const CommandName& entry : Settings.DataFileTables->Commands)
        if (entry.Command == command)
            return &entry;
    return nullptr;
}

const std::vector<MacroKeyword>* FindKeywordChain(char firstCharacter)
{
    if (!Settings.DataFileTables)
        return nullptr;
    return &Settings.DataFileTables->KeywordChains[static_cast<unsigned char>(firstCharacter)];
}

const char* FindMacroMessage(int number)
{
    return Settings.DataFileTables ? EntryOrNull(Settings.DataFileTables->MacroMessages, number) : nullptr;
}

const char* FindLaunchErrorText(int code)
{
    return Settings.DataFileTables ? EntryOrNull(Settings.DataFileTables->LaunchErrors, code) : nullptr;
}

const char* FindHelpKeyword(int topic)
{
    return Settings.DataFileTables ? EntryOrNull(Settings.DataFileTables->HelpKeywords, topic) : nullptr;
}
