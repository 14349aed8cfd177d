// The date text of the status bar and the page headers: "Wed 7-FEB-2024".
#pragma once

#include <string>

std::string FormatCurrentDate();
