// The frame of the DDE tests: the shipped data file's macro keywords loaded and the standard
// boxes recorded instead of shown.
#pragma once

#include "tests/shell/ShellFixture.h"

#include "core/services/MessageBoxes.h"
#include "core/startup/DataFile.h"
#include "shell/macros/MacroInterpreter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class DdeFixture : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        ASSERT_TRUE(LoadDataFile(std::string(TARNEL_SOURCE_DIR) + "/data/tarnel.dat"));
        SetStandardBoxSink([this](const char*, const char* text, unsigned, int, int) { boxes.push_back(text); });
    }
    void TearDown() override
    {
        CloseMacroOutput();
        SetStandardBoxSink({});
        ShellFixture::TearDown();
        FreeDataFileTables();
    }

    std::vector<std::string> boxes;
};
