// Test support for the settings code: fresh settings records for each test, the standard
// boxes caught instead of shown, and initialization-file texts built from lines.
#pragma once

#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

struct CaughtBox {
    std::string Caption;
    std::string Text;
};

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The texts of the boxes shown since the test began (or since the last ClearBoxes).
    std::vector<std::string> BoxTexts() const;
    void ClearBoxes();

    // Lines joined with CR LF, each line ended.
    static std::string Lines(std::initializer_list<std::string> lines);
    static std::string Lines(const std::vector<std::string>& lines);
    // The header of a format-30 file titled "Tarnel" with one-instance 0.
    static std::string Header(int format = 30);
    static std::string SectionHead(int number);
    static std::string EndSection();
    // A section 11 with every table off and empty.
    static std::string EmptyConversionSection();

    std::string WriteFile(const std::string& name, const std::string& bytes) const
    {
        return folder_.Write(name, bytes);
    }
    std::string PathOf(const std::string& name) const { return folder_ / name; }

    ScratchFolder folder_;
    std::vector<CaughtBox> boxes_;
};
