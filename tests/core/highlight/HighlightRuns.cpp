/*
 * Turns the styles of a scanned line into text that tests can compare. DescribeRuns scans the line
 * into a buffer, and DescribeStyles joins neighbouring columns of equal style and labels each run
 * from a table of names.
 */
#include "tests/core/highlight/HighlightRuns.h"

#include "core/highlight/DefaultHighlighting.h"

#include <algorithm>
#include <cstdio>
#include <vector>

// The table is built on the first call and shared afterwards. Tests also use it as the list of
// known styles, so a new default style needs an entry here.
const StyleNames& DefaultStyleNames()
{
    static const StyleNames names = {
        {DefaultStyle::Command, "cmd"},        {DefaultStyle::LaTeXCommand, "latex"},
        {DefaultStyle::Primitive, "prim"},     {DefaultStyle::Environment, "env"},
        {DefaultStyle::EnvironmentName, "envname"}, {DefaultStyle::Key, "key"},
        {DefaultStyle::Comment, "comment"},    {DefaultStyle::Math, "math"},
        {DefaultStyle::Brace, "brace"},        {DefaultStyle::Bracket, "bracket"},
        {DefaultStyle::Special, "special"},    {DefaultStyle::Parameter, "param"},
        {DefaultStyle::Verbatim, "verb"},      {DefaultStyle::LogError, "error"},
        {DefaultStyle::LogMessage, "message"}, {DefaultStyle::LogLine, "line"},
    };
    return names;
}

namespace {

std::string StyleName(HighlightStyle style, const StyleNames& names)
{
    auto found = names.find(style);
    if (found != names.end())
        return found->second;
    // A style without a name is shown as eight hex digits, which fit with their terminator.
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%08X", static_cast<unsigned>(style));
    return buffer;
}

}  // namespace

std::string DescribeStyles(const HighlightStyle* styles, const std::string& text, const StyleNames& names,
                           int firstColumn)
{
    std::string out;
    int k = 0;
    // The bound of 256 stops the loop when no end mark was written.
    while (k < 256 && styles[k] != EndOfHighlightRun) {
        HighlightStyle style = styles[k];
        int start = k;
        while (k < 256 && styles[k] == style)
            ++k;
        std::string piece;
        for (int i = start; i < k; ++i) {
            // Styles count from firstColumn, not from the start of the text. A column past the end
            // of the text is shown as '~'.
            size_t pos = static_cast<size_t>(firstColumn + i);
            piece += pos < text.size() ? text[pos] : '~';
        }
        out += style == NoHighlightStyle ? piece : "[" + StyleName(style, names) + "|" + piece + "]";
    }
    return out;
}

std::string DescribeRuns(const HighlightingSet& set, const char* fileName, const std::string& text,
                         const StyleNames& names, int firstColumn, int endColumn)
{
    // A negative end means as far as the buffer allows: 255 columns, with the last entry left for
    // the end mark.
    if (endColumn < 0)
        endColumn = std::min(static_cast<int>(text.size()), firstColumn + 255);
    std::vector<HighlightStyle> styles(256, 0x7777);
    ScanHighlightLine(set, fileName, text.c_str(), styles.data(), firstColumn, endColumn);
    return DescribeStyles(styles.data(), text, names, firstColumn);
}
