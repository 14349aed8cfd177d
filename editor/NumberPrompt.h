// The number prompt the edit commands ask with (Go to Line, Bookmark Scope): caption,
// prompt, range, default and the flags 1 check the range, 2 show the default, 4 append the
// range to the prompt. True when it ended with OK; `result` then holds the number. A test
// or another dialog implementation may install its own prompt; null restores the default.
#pragma once

#include "winapi/base/Types.h"

using NumberPromptFunction = bool (*)(HWND parent, LONG low, LONG high, LONG defaultValue, WORD flags,
                                      LPCSTR caption, LPCSTR prompt, LONG& result);

void SetNumberPrompt(NumberPromptFunction prompt);
bool AskNumber(HWND parent, LONG low, LONG high, LONG defaultValue, WORD flags, LPCSTR caption, LPCSTR prompt,
               LONG& result);
