// Test support: a line scanner written straight from the highlighting rules, reading the
// entries of a set as they stand (it resolves the names and builds the character tables and
// word chains itself), with no caches or shortcuts. The engine's scanner is judged against it.
#pragma once

#include "core/highlight/HighlightingSet.h"

#include <memory>

class ReferenceHighlighter {
public:
    // Derives the names, tables and chains from the entries of set, which must outlive it.
    explicit ReferenceHighlighter(const HighlightingSet& set);
    ~ReferenceHighlighter();

    // The same contract as ScanHighlightLine.
    void Scan(const char* fileName, const char* text, HighlightStyle* styles, int firstColumn, int endColumn) const;

    struct Derived;  // defined with the scanner

private:
    const HighlightingSet& set_;
    std::unique_ptr<Derived> derived_;
};
