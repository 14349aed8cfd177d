/*
 * Builds the file path from the output folder and the name, and returns it only on success.
 */
#include "tests/support/Screenshot.h"

#include "winapi/host/HostInput.h"

std::string SaveScreenshot(HWND hwnd, const char* name, bool asShown)
{
    std::string path = std::string(TARNEL_TEST_OUTPUT) + "/" + name + ".png";
    return SaveWindowImage(hwnd, path.c_str(), asShown) ? path : std::string();
}
