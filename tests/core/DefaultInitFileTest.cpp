// The shipped default initialization file: it reads without a fault, holds the values chosen
// for a TeX author on Linux, and writing it back gives the same bytes.
#include "SettingsTestSupport.h"

#include "core/InitFile.h"
#include "core/SettingsRecords.h"

#include <string>

namespace {
using DefaultInitFileTest = SettingsTest;

const std::string ShippedFile = std::string(TARNEL_SOURCE_DIR) + "/data/tarnel.ini";
}

TEST_F(DefaultInitFileTest, ReadsFaultlesslyAndWritesBackByteForByte)
{
    ASSERT_TRUE(CheckInitFileHeader(ShippedFile, {}));
    EXPECT_EQ(InitFileFormatWritten, InitFileFormat);
    EXPECT_EQ("Tarnel", Settings.ProjectSettings->InstanceTitle);
    ASSERT_TRUE(LoadInitFile(ShippedFile));
    EXPECT_TRUE(BoxTexts().empty());

    std::string written = PathOf("tarnel.ini");
    ASSERT_TRUE(SaveInitFile(written, false));
    EXPECT_EQ(ScratchFolder::Read(ShippedFile), ScratchFolder::Read(written));
}

TEST_F(DefaultInitFileTest, LineEndsForLinux)
{
    ASSERT_TRUE(CheckInitFileHeader(ShippedFile, {}));
    ASSERT_TRUE(LoadInitFile(ShippedFile));
    const ConversionTableSet& set = *Settings.ConversionTableSet;
    EXPECT_EQ(LineEndLf, set.DefaultLineEnd);
    EXPECT_EQ(1, set.KeepOriginalEoln);
    EXPECT_EQ(0, set.StrictEolnMatching);
    for (const ConversionTable& table : set.Tables)
        EXPECT_EQ(0, table.Active);
}
