/*
 * Turns the text of a resource file into statement lines of tokens, and writes strings back in the
 * same quoted form. ReadResourceLines walks the text once, keeping a position, a line number and
 * the statement being built; ReadString moves that same position past a quoted string. The parsers
 * of the resource kinds then ask the tokens for words and numbers. The escapes written by
 * QuoteResourceString must stay within those ReadString knows, or a written file no longer reads
 * back.
 */
#include "winapi/resources/ResourceText.h"

#include <cerrno>
#include <cstdlib>

namespace {

int HexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Reads the string that starts at text[pos] (the opening quote); pos ends after the close.
bool ReadString(std::string_view text, size_t& pos, std::string& out, std::string& message)
{
    ++pos;
    while (pos < text.size()) {
        char c = text[pos++];
        if (c == '"')
            return true;
        // A string cannot run over a line end; this falls through to the missing quote error.
        if (c == '\n') break;
        if (c != '\\') { out += c; continue; }
        if (pos >= text.size()) break;
        char e = text[pos++];
        switch (e) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case 't': out += '\t'; break;
        case 'b': out += '\b'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 'x': {
            int hi = pos < text.size() ? HexValue(text[pos]) : -1;
            int lo = pos + 1 < text.size() ? HexValue(text[pos + 1]) : -1;
            // Both digits must be there: \x41 gives 4 * 16 + 1 = 65, while \x4 before the closing
            // quote is an error.
            if (hi < 0 || lo < 0) { message = "bad \\x escape"; return false; }
            out += static_cast<char>(hi * 16 + lo);
            pos += 2;
            break;
        }
        default: message = std::string("unknown escape \\") + e; return false;
        }
    }
    message = "string without its closing quote";
    return false;
}

}  // namespace

bool ResourceToken::IsWord(std::string_view word) const
{
    // A quoted string is refused even when its text matches, so "MENU" in quotes is not taken for
    // a keyword.
    if (kind != Kind::Word || text.size() != word.size()) return false;
    for (size_t i = 0; i < word.size(); ++i) {
        char a = text[i], b = word[i];
        if (a >= 'a' && a <= 'z') a = static_cast<char>(a - 32);
        if (b >= 'a' && b <= 'z') b = static_cast<char>(b - 32);
        if (a != b) return false;
    }
    return true;
}

std::optional<long> ResourceToken::Number() const
{
    if (kind != Kind::Word || text.empty()) return std::nullopt;
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so an old value would look
    // like a failure.
    errno = 0;
    long value = std::strtol(text.c_str(), &end, 0);
    // Text after the digits refuses the whole word: 0x10 gives 16, 12px gives nothing.
    if (errno != 0 || end == nullptr || *end != '\0') return std::nullopt;
    return value;
}

std::vector<ResourceLine> ReadResourceLines(std::string_view text, std::optional<ResourceTextError>* error)
{
    std::vector<ResourceLine> lines;
    if (error) error->reset();
    size_t pos = 0;
    int lineNumber = 1;
    ResourceLine current;
    auto finish = [&] {
        // Blank and comment lines leave no tokens and are dropped here, which keeps the token list
        // of a returned line from being empty.
        if (!current.tokens.empty()) lines.push_back(std::move(current));
        current = ResourceLine{};
    };
    bool atLineStart = true;
    while (pos < text.size()) {
        char c = text[pos];
        if (c == '\n') {
            finish();
            ++pos; ++lineNumber; atLineStart = true;
            continue;
        }
        if (IsBlank(c)) { ++pos; continue; }
        if (atLineStart && c == '#' && current.tokens.empty()) {
            while (pos < text.size() && text[pos] != '\n') ++pos;
            continue;
        }
        atLineStart = false;
        // The backslash must stand directly before the line end; with blanks after it, it is read
        // as an ordinary word.
        if (c == '\\' && (pos + 1 == text.size() || text[pos + 1] == '\n' ||
                          (text[pos + 1] == '\r' && pos + 2 < text.size() && text[pos + 2] == '\n'))) {
            while (pos < text.size() && text[pos] != '\n') ++pos;
            ++pos; ++lineNumber;   // the statement goes on
            continue;
        }
        if (current.tokens.empty()) current.number = lineNumber;
        ResourceToken token;
        if (c == '"') {
            token.kind = ResourceToken::Kind::String;
            std::string message;
            if (!ReadString(text, pos, token.text, message)) {
                if (error) *error = ResourceTextError{lineNumber, message};
                // The lines read so far are given up too, so a caller sees either the whole file
                // or an error.
                return {};
            }
        } else {
            // A quote ends a word without a blank between them: ID"Text" gives a word and a
            // string.
            while (pos < text.size() && !IsBlank(text[pos]) && text[pos] != '\n' && text[pos] != '"')
                token.text += text[pos++];
        }
        current.tokens.push_back(std::move(token));
    }
    finish();
    return lines;
}

std::string QuoteResourceString(std::string_view text)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string out(1, '"');
    for (char c : text) {
        // Without the unsigned cast a byte from 0x80 up could be negative and index outside kHex.
        unsigned char u = static_cast<unsigned char>(c);
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\b': out += "\\b"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default:
            // Byte 0xE9 becomes \xE9: the high half 14 picks E, the low half 9 picks 9.
            if (u < 0x20 || u >= 0x7F) { out += "\\x"; out += kHex[u >> 4]; out += kHex[u & 15]; }
            else out += c;
        }
    }
    out += '"';
    return out;
}
