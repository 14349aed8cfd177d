// The frame with the shipped data file for Interface and macro file tests: files and
// bitmaps written to the scratch folder, the warnings recorded instead of shown, and the
// active document's text.
#pragma once

#include "tests/shell/ShellFixture.h"

#include <string>
#include <vector>

class InterfaceFixture : public ShellFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the bytes as they are (no line-end conversion).
    std::string WriteFile(const std::string& name, const std::string& bytes);
    // An 8-bit bitmap file of w x h whose pixel (x, y) has palette entry colour(x, y).
    std::string WriteBitmap(const std::string& name, int w, int h, int (*colour)(int x, int y));
    std::string Text();
    // Runs the macro on the active document and lets the loop settle.
    void ExecuteMacroOnDocument(const std::string& macro);

    std::vector<std::string> warnings;
};

// The palette of WriteBitmap: 256 greys, entry n = RGB(n, n, n).
int GreyOfCell16(int x, int y);
