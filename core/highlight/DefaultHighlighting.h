// The highlighting definitions the program ships: TeX and LaTeX sources styled as a TeX
// author expects (control words and symbols, comments, math, braces and brackets,
// environment names, label/reference/citation keys, LaTeX commands and TeX primitives),
// LaTeX log files with their error and warning lines, and no styling for files of other
// types (a name without a type passes every file filter, as MatchFileTypes has it).
#pragma once

#include "core/highlight/HighlightingSet.h"

// The styles of the shipped definitions.
namespace DefaultStyle {
constexpr HighlightStyle Colour(BYTE r, BYTE g, BYTE b) { return static_cast<HighlightStyle>(RGB(r, g, b)); }
inline constexpr HighlightStyle Command = Colour(0, 0, 192);
inline constexpr HighlightStyle LaTeXCommand = Colour(0, 0, 128) | StyleBold;
inline constexpr HighlightStyle Primitive = Colour(128, 0, 128) | StyleBold;
inline constexpr HighlightStyle Environment = Colour(160, 0, 0) | StyleBold;
inline constexpr HighlightStyle EnvironmentName = Colour(160, 0, 0);
inline constexpr HighlightStyle Key = Colour(0, 112, 112);
inline constexpr HighlightStyle Comment = Colour(128, 128, 128) | StyleItalic;
inline constexpr HighlightStyle Math = Colour(0, 128, 0);
inline constexpr HighlightStyle Brace = Colour(192, 96, 0) | StyleBold;
inline constexpr HighlightStyle Bracket = Colour(192, 96, 0);
inline constexpr HighlightStyle Special = Colour(192, 0, 0) | StyleBold;
inline constexpr HighlightStyle Parameter = Colour(128, 64, 0);
inline constexpr HighlightStyle Verbatim = Colour(128, 0, 64);
inline constexpr HighlightStyle LogError = Colour(208, 0, 0) | StyleBold;
inline constexpr HighlightStyle LogMessage = Colour(176, 88, 0) | StyleBold;
inline constexpr HighlightStyle LogLine = Colour(0, 0, 192) | StyleBold;
}  // namespace DefaultStyle

// The file types the TeX rules apply to, and those of log files.
extern const char* const DefaultTeXFileTypes;
extern const char* const DefaultLogFileTypes;

// Replaces the entries of set with the shipped definitions, compiled against the character
// classes in force, and builds its tables.
void FillDefaultHighlighting(HighlightingSet& set);
