// The values of the string parameters %0..%9 (String Parameters dialog), section 38: one list
// per parameter, its first entry the parameter's current value.
// One process-wide record, reached through Settings.StringParameterLists.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

constexpr int StringParameterCount = 10;

class InitFileReader;
class InitFileWriter;

struct StringParameterLists {
    // Entries of at most ListEntryLength characters; an empty entry is a null value.
    std::array<std::vector<std::string>, StringParameterCount> Lists;
};

std::unique_ptr<StringParameterLists> NewStringParameterLists();

// The current value of parameter k (0..9); empty when it has none.
const std::string& CurrentStringParameter(const StringParameterLists& lists, int k);

// Section 38: for each list an index 0..9 and its entries, ended by a negative index.
void ReadStringParameterSection(InitFileReader& reader);
void WriteStringParameterSection(InitFileWriter& writer);
