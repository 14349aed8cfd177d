/*
 * Creates the error settings record, empties pattern lists, and counts an error type as enabled
 * when at least one pattern carries it.
 */
#include "core/LaTeXErrorSettings.h"

std::unique_ptr<LaTeXErrorSettings> NewLaTeXErrorSettings() { return std::make_unique<LaTeXErrorSettings>(); }

void FreeErrorPatterns(std::vector<ErrorPattern>& patterns) { patterns.clear(); }

bool ErrorTypeEnabled(const LaTeXErrorSettings& settings, int type)
{
    for (const ErrorPattern& pattern : settings.ErrorPatterns)
        if (pattern.Type == type)
            return true;
    return false;
}
