// Start-up of the settings with a good, a missing and a damaged initialization file, and the
// release of everything after a whole or a partial start.
#include "tests/support/EnvironmentVariable.h"
#include "tests/core/SettingsTestSupport.h"

#include "core/initfile/InitFile.h"
#include "core/settings/SettingsRecords.h"
#include "core/startup/StartUp.h"
#include "core/startup/StartupSwitches.h"
#include "platform/ApiWrappers.h"
#include "platform/PlatformFlags.h"
#include "winapi/gdi/Gdi.h"
#include "winapi/kernel/GlobalMemory.h"
#include "winapi/transport/LocalTransport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

const std::string kProgram = TARNEL_PROGRAM;

// Measures each start against counts of drawing objects and memory blocks taken beforehand, so a
// test can start wholly, partly or not at all, call FreeAllSettings and then ask NothingAllocated
// whether everything is gone.
class StartUpTest : public SettingsTest {
protected:
    void SetUp() override
    {
        SettingsTest::SetUp();
        // Counted after the base class has set up, so whatever it allocated belongs to the
        // baseline and is not taken for a leak.
        gdiBefore_ = GetGdiCounts();
        blocksBefore_ = GlobalBlockCount();
    }
    void TearDown() override
    {
        FreeAllSettings();
        // A test may already have unloaded the bridge, or a refused start may have shut it down,
        // so it is unloaded only while it is still marked as loaded.
        if (Platform().BridgeLoaded)
            Unload32BitApi();
        CloseTransport();
        SettingsTest::TearDown();
    }

    std::string WorkingFile() const { return PathOf("config/tarnel/tarnel.ini"); }
    void WriteWorkingFile(const std::string& bytes)
    {
        fs::create_directories(PathOf("config/tarnel"));
        WriteFile("config/tarnel/tarnel.ini", bytes);
    }

    // No record, no run log, and every pen, brush, font, bitmap and memory block that the
    // start made is gone again, each deleted once.
    bool NothingAllocated() const
    {
        // The three counts report their own failures, so a leak is named even when the returned
        // value is true. The return value covers only the records and the run log.
        GdiCounts gdi = GetGdiCounts();
        EXPECT_EQ(gdi.Objects, gdiBefore_.Objects) << "drawing objects left behind";
        EXPECT_EQ(gdi.Faults, gdiBefore_.Faults) << "a drawing object deleted twice or while selected";
        EXPECT_EQ(GlobalBlockCount(), blocksBefore_) << "memory blocks left behind";
        const SettingsRecords& s = Settings;
        return !s.MainConfiguration && !s.CommandLineBuffer && !s.Preferences && !s.ConfigurationSettings &&
               !s.ProjectSettings && !s.ProgramFiles && !s.TabSettings && !s.LayoutSettings &&
               !s.PageHeaderSettings && !s.EditorFont && !s.LaTeXErrorSettings && !s.TextModeColorTable &&
               !s.ToolBarSettings && !s.StringParameterLists && !s.EnumerateSettings && !s.InsertStringSettings &&
               !s.FindSettings && !s.FileTypeFilterSet && !s.ConversionTableSet && !s.DataFileTables &&
               !s.KeptInitSections &&
               !RunLogActive;
    }

    EnvironmentVariable config_{"XDG_CONFIG_HOME", folder_ / "config"};
    EnvironmentVariable runtime_{"XDG_RUNTIME_DIR", folder_.Path()};
    GdiCounts gdiBefore_;
    std::size_t blocksBefore_ = 0;
};

TEST_F(StartUpTest, TheShippedFilesGetThroughStartUp)
{
    // No working file exists yet in the scratch folder, so this start must first copy the shipped
    // default. The comparison with the shipped file below depends on that.
    ASSERT_EQ(StartUpSettings({kProgram, {kProgram}}), StartUpResult::Continue);
    EXPECT_EQ(Settings.ConfigurationSettings->InitFilePath, WorkingFile());
    std::string shipped = fs::path(kProgram).parent_path() / "tarnel.ini";
    EXPECT_EQ(ScratchFolder::Read(WorkingFile()), ScratchFolder::Read(shipped)) << "made from the shipped default";
    EXPECT_TRUE(Settings.TabSettings && Settings.ConversionTableSet && Settings.FindSettings && Settings.EditorFont)
        << "the other records follow a good header";

    // The second stage: StartUpSettings has checked only the header, and the body of the file is
    // read here, followed by the data file.
    ASSERT_TRUE(LoadInitFile());
    EXPECT_TRUE(BoxTexts().empty());
    EXPECT_EQ(Settings.ProjectSettings->InstanceTitle, "Tarnel");
    ASSERT_TRUE(Settings.DataFileTables) << "read after the initialization file";
    EXPECT_EQ(Settings.DataFileTables->LastKeywordCode, 55);
    const MainConfiguration& m = *Settings.MainConfiguration;
    EXPECT_TRUE(m.LightGrayBrush && m.BlackPen && m.ShadowPen && m.LightPen && m.DefaultButtonBitmap);
    EXPECT_TRUE(m.ProgramIcon && m.DocumentIcon && m.TeXIcon);
    for (HCURSOR cursor : m.Cursors)
        EXPECT_NE(cursor, 0);

    FreeAllSettings();
    EXPECT_TRUE(NothingAllocated());
}

TEST_F(StartUpTest, FailedStartsReportAndLeaveNothingAllocated)
{
    const std::string goodHeader = Header();
    struct Row {
        const char* Name;
        std::string Program;
        std::string WorkingFile;  // empty: none
        StartUpResult Result;
        const char* Box;
    } rows[] = {
        {"no initialization file and no shipped default", PathOf("bin/tarnel"), "", StartUpResult::Refused,
         "Error reading initialization file's header!"},
        {"a foreign version line", kProgram, Lines({"30", "Other 2.0", "T", "0"}), StartUpResult::Refused,
         "This version of Tarnel does not recognize the format of your initialization file!"},
        {"a header cut short", kProgram, Lines({"30", "Tarnel 1.41-e"}), StartUpResult::Refused,
         "Error reading initialization file's header!"},
        {"a body without its end", kProgram, goodHeader + EmptyConversionSection(), StartUpResult::Continue,
         "Initialization File is Corrupted!"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        ClearBoxes();
        // Removes the working file of the row before, so the first row starts without one and the
        // others see only their own.
        fs::remove_all(PathOf("config"));
        if (!row.WorkingFile.empty())
            WriteWorkingFile(row.WorkingFile);
        // Loaded before each start so that a refused start has a bridge to shut down; the last
        // check of the row would prove nothing otherwise.
        Load32BitApi();
        StartUpResult result = StartUpSettings({row.Program, {row.Program, "paper.tex"}});
        EXPECT_EQ(result, row.Result);
        // A damaged body does not stop StartUpSettings, because the header is good. The damage
        // shows only in LoadInitFile, and from there on freeing the settings and unloading the
        // bridge is left to the caller.
        if (result == StartUpResult::Continue) {
            EXPECT_FALSE(LoadInitFile());
            EXPECT_FALSE(Settings.DataFileTables) << "the data file is not read after a damaged file";
            FreeAllSettings();
            Unload32BitApi();
        }
        // Comparing the whole list shows that each kind of failure is reported by exactly one box.
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{row.Box});
        EXPECT_TRUE(NothingAllocated());
        EXPECT_FALSE(Platform().BridgeLoaded) << "a refused start shuts the bridge down";
    }
}

TEST_F(StartUpTest, FreeAllSettingsIsSafeAfterAnyPartOfTheStart)
{
    // Called before anything was allocated, and again after that, so releasing must cope with
    // empty records and with being repeated.
    FreeAllSettings();
    EXPECT_TRUE(NothingAllocated());
    FreeAllSettings();

    // Only the first records and the shared drawing objects exist at this point, as after a start
    // that broke off early.
    AllocateFirstSettingsRecords();
    CreateSharedResources();
    FreeAllSettings();
    EXPECT_TRUE(NothingAllocated());

    // A good header followed directly by the end section is the smallest working file this test
    // needs to get a start that continues.
    WriteWorkingFile(Header() + EndSection());
    ASSERT_EQ(StartUpSettings({kProgram, {kProgram, "-D"}}), StartUpResult::Continue);
    EXPECT_TRUE(RunLogActive);
    FreeAllSettings();
    EXPECT_TRUE(NothingAllocated());
    // Freeing closes the run log but leaves the file on disk, with its single version line.
    EXPECT_EQ(ScratchFolder::Read(PathOf("config/tarnel/tarnel.run")), "Tarnel 1.41-e\n");
}

}  // namespace
