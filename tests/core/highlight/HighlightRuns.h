// Test support: a scanned line written out as text, each styled run in brackets with the
// name of its style, so that expected highlighting reads like the line itself.
#pragma once

#include "core/highlight/HighlightingSet.h"

#include <map>
#include <string>

using StyleNames = std::map<HighlightStyle, std::string>;

// The names of the shipped styles.
const StyleNames& DefaultStyleNames();

// "[name|text]" for every run of one style, plain text for unstyled runs; columns from
// firstColumn up to the end mark.
std::string DescribeRuns(const HighlightingSet& set, const char* fileName, const std::string& text,
                         const StyleNames& names, int firstColumn = 0, int endColumn = -1);

// The same for a styles array already scanned.
std::string DescribeStyles(const HighlightStyle* styles, const std::string& text, const StyleNames& names,
                           int firstColumn);
