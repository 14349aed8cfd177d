// The data file shipped with the program and the tables read from it: the names and
// requirement bits of the built-in commands, the macro and Interface-file messages, the
// macro keywords with their argument signatures, the help keywords and the texts of the
// launch errors. One process-wide record, Settings.DataFileTables, which owns everything in
// it; read once at start-up, read-only afterwards.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct CommandName {
    std::uint16_t Command = 0;       // dispatched as command message 0xA000 + Command
    std::uint16_t Requirements = 0;  // only the low byte is used: a menu item's requirement byte
    std::string Name;                // empty when the line named none
};

constexpr int MaxMacroArguments = 8;

struct MacroKeyword {
    std::string Name;
    std::int16_t Code = 0;           // the keyword's position in its section, from 0
    std::int16_t LastArgument = -1;  // index of the last argument; -1 without an argument list
    std::array<bool, MaxMacroArguments> Numeric{};
    std::array<std::int32_t, MaxMacroArguments> Minimum{};
    std::array<std::int32_t, MaxMacroArguments> Maximum{};
};

constexpr int DataFileTableSize = 256;  // entries of each table; further lines are ignored

struct DataFileTables {
    // One chain per first character of the keyword, each in file order.
    std::array<std::vector<MacroKeyword>, DataFileTableSize> KeywordChains;
    std::vector<CommandName> Commands;  // in file order, at most DataFileTableSize
    std::array<std::string, DataFileTableSize> HelpKeywords;   // by topic number
    std::array<std::string, DataFileTableSize> MacroMessages;  // by message number
    std::array<std::string, DataFileTableSize> LaunchErrors;   // by launch error code
    std::int16_t LastKeywordCode = -1;  // the code of the last keyword read; -1 when none
};

constexpr const char* DataFileCorruptedText = "DATA File is Corrupted!";

// Reads the data file into a new Settings.DataFileTables. A missing file, a read error or a
// file without its end mark (section 9) gives the fatal box "DATA File is Corrupted!"; the
// tables keep what was read and start-up goes on. True when the file was read completely.
bool LoadDataFile(const std::string& path);
bool LoadDataFile();  // the data file beside the program

// Frees the tables; the reference becomes null.
void FreeDataFileTables();

// Lookups; each misses (null) when the tables are absent or hold no such entry.
const CommandName* FindCommandName(int command);
// The keyword that the text begins with is searched by the caller in this chain.
const std::vector<MacroKeyword>* FindKeywordChain(char firstCharacter);
const char* FindMacroMessage(int number);
const char* FindLaunchErrorText(int code);
const char* FindHelpKeyword(int topic);
