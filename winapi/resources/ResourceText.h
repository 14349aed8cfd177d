// The text form shared by the resource files (menus, accelerators, dialog templates):
// one statement a line, words separated by blanks, "#" at the start of a line begins a
// comment, strings in double quotes with the escapes \" \\ \t \b \n \r and \xNN (the files are
// ASCII; \xNN gives any cp1252 byte). A line ending in a backslash continues on the next.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct ResourceToken {
    enum class Kind { Word, String };
    Kind kind = Kind::Word;
    std::string text;   // a word as written, a string with its escapes resolved (cp1252)
    bool IsWord(std::string_view word) const;   // a word equal to `word`, ignoring case
    std::optional<long> Number() const;         // a word that is a decimal or 0x number
};

struct ResourceLine {
    int number = 0;                      // 1-based line number in the file
    std::vector<ResourceToken> tokens;   // never empty
};

struct ResourceTextError {
    int line = 0;
    std::string message;
};

// Splits a resource file into its statement lines. A broken string or escape gives an
// error naming its line instead.
std::vector<ResourceLine> ReadResourceLines(std::string_view text, std::optional<ResourceTextError>* error);

// Writes a string in the quoted form ReadResourceLines reads back.
std::string QuoteResourceString(std::string_view text);
