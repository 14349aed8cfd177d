// The hourglass cursor for the length of a scope, the cursor before it put back at its end.
#pragma once

#include "winapi/user/Cursor.h"

class Hourglass {
public:
    Hourglass() : saved_(SetCursor(LoadCursor(0, IDC_WAIT))) {}
    ~Hourglass() { SetCursor(saved_); }
    Hourglass(const Hourglass&) = delete;
    Hourglass& operator=(const Hourglass&) = delete;

private:
    HCURSOR saved_;
};
