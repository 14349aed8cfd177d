// The start-up switches: instance title and search mode, the initialization file named on the
// command line, the run log, and the words left for the shell.
#include "tests/support/EnvironmentVariable.h"
#include "tests/core/SettingsTestSupport.h"

#include "core/startup/ProgramFilePaths.h"
#include "core/settings/SettingsRecords.h"
#include "core/startup/StartupSwitches.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

class StartupSwitchesTest : public SettingsTest {
protected:
    void TearDown() override
    {
        // The run log is state of the whole process. It is closed before the base class tears
        // down, so that it neither stays open in the scratch folder nor remains active for the
        // next test.
        CloseRunLog();
        SettingsTest::TearDown();
    }

    // Parses the words after the program; "@" in a word stands for the test's folder.
    StartupSwitchState Parse(std::vector<std::string> words)
    {
        // The words are the function's own copy, so the caller's rows keep their "@". Only the
        // first "@" in a word is replaced.
        for (std::string& w : words)
            if (std::size_t at = w.find('@'); at != std::string::npos)
                w.replace(at, 1, folder_.Path());
        // The parser expects the program itself as the first word, as in a real argument list.
        words.insert(words.begin(), Program());
        StartupSwitchState state;
        ParseStartupSwitches(words, Program(), state);
        return state;
    }
    std::string Program() const { return PathOf("bin/Tarnel"); }
    std::string ConfigFolder() const { return PathOf("config/tarnel"); }
    const std::string& InitPath() const { return Settings.ConfigurationSettings->InitFilePath; }

    EnvironmentVariable config_{"XDG_CONFIG_HOME", folder_ / "config"};
};

TEST_F(StartupSwitchesTest, InstanceSwitchesAndWordsForTheShell)
{
    // In these rows mode 0 means no instance switch, 1 comes from -c and 2 from -C. The mode and
    // the title are kept apart: after "-c=Second_One" and "-C" the mode is that of the last
    // switch, while the title of the first one stays.
    struct Row {
        const char* Name;
        std::vector<std::string> Words;
        int Mode;
        const char* Title;
        bool TitleGiven;
        const char* ForShell;
    } rows[] = {
        {"-C looks for a running instance", {"-C"}, 2, "", false, ""},
        {"-C=title, blanks for underscores", {"-C=My_Title"}, 2, "My Title", true, ""},
        {"-c never hands over", {"-c"}, 1, "", false, ""},
        {"the last switch decides", {"-c=Second_One", "-C"}, 2, "Second One", true, ""},
        {"-C= with nothing after it names no title", {"-C="}, 2, "", false, ""},
        {"a third character other than = is ignored", {"-Cxy"}, 2, "", false, ""},
        {"shell switches and file names go on", {"-x", "-G(1,120,0)", "paper.tex", "-R"}, 0, "", false,
         "-x -G(1,120,0) paper.tex -R "},
        {"-E without = and a path is dropped", {"-E", "-E=", "-Epath", "a.tex"}, 0, "", false, "a.tex "},
        {"a lone dash is a word", {"-"}, 0, "", false, "- "},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        // The parser writes into the shared settings and not only into the returned state. Without
        // clearing them, "My Title" from the second row would still stand in the third, which
        // expects none.
        Settings.ProjectSettings->InstanceTitle.clear();
        Settings.CommandLineBuffer->Text.clear();
        StartupSwitchState state = Parse(row.Words);
        EXPECT_EQ(state.InstanceSearchMode, row.Mode);
        EXPECT_EQ(Settings.ProjectSettings->InstanceTitle, row.Title);
        EXPECT_EQ(state.TitleGiven, row.TitleGiven);
        EXPECT_EQ(Settings.CommandLineBuffer->Text, row.ForShell);
        EXPECT_EQ(InitPath(), ConfigFolder() + "/tarnel.ini");
    }
    EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(StartupSwitchesTest, ProgramPathsKeepTheirCase)
{
    // The program's name here has a capital T, so a path turned to lower case on the way would not
    // match.
    Parse({});
    EXPECT_EQ(Settings.ProgramFiles->ProgramPath, Program());
    EXPECT_EQ(Settings.ProgramFiles->HelpPath, Program() + ".hlp");
}

TEST_F(StartupSwitchesTest, InitFileNamedOnTheCommandLine)
{
    fs::create_directories(ConfigFolder());
    WriteFile("mine.ini", "x");
    WriteFile("config/tarnel/other.ini", "x");
    fs::create_directories(PathOf("sub"));
    WriteFile("sub/a.ini", "x");
    WriteFile("sub/b.ini", "x");
    // A folder whose name looks like an initialization file: it exists, so a check for existence
    // alone would accept it.
    fs::create_directories(PathOf("folder.ini"));
    fs::create_directories(PathOf("sub/deeper"));
    // The link's target is read relative to the link's own folder. "jump/../a.ini" therefore leads
    // to sub/a.ini, whereas merely striking out "jump/.." in the text would give a.ini in the
    // scratch folder, which does not exist.
    fs::create_directory_symlink("sub/deeper", PathOf("jump"));
    // The current folder belongs to the whole process, so it is remembered here and restored at
    // the end, before the scratch folder goes away.
    fs::path before = fs::current_path();
    fs::current_path(folder_.Path());  // for the relative path
    const std::string fallback = "\r\nThe initialization file cannot be opened!\r\nUsing the default file instead...";
    struct Row {
        const char* Name;
        std::vector<std::string> Words;
        std::string Path;
        std::string Warning;  // "@" for the test's folder; empty for none
    } rows[] = {
        {"-E= names a file", {"-E=@/mine.ini"}, "@/mine.ini", ""},
        {"-e= names a file beside the default one", {"-e=other.ini"}, ConfigFolder() + "/other.ini", ""},
        {"-e= after -E= names a file beside that one", {"-E=@/sub/a.ini", "-e=b.ini"}, "@/sub/b.ini", ""},
        {"a missing -E= file falls back", {"-E=@/missing.ini"}, ConfigFolder() + "/tarnel.ini",
         "@/missing.ini" + fallback},
        {"a missing -e= file falls back", {"-e=missing.ini"}, ConfigFolder() + "/tarnel.ini", "missing.ini" + fallback},
        {"a relative path is made absolute", {"-E=sub/../mine.ini"}, "@/mine.ini", ""},
        {"a folder is no initialization file", {"-E=@/folder.ini"}, ConfigFolder() + "/tarnel.ini",
         "@/folder.ini" + fallback},
        {".. after a linked folder is the link target's parent", {"-E=@/jump/../a.ini"}, "@/sub/a.ini", ""},
        {".. after a missing folder names nothing", {"-E=@/missing/../mine.ini"}, ConfigFolder() + "/tarnel.ini",
         "@/missing/../mine.ini" + fallback},
    };
    for (Row& row : rows) {
        SCOPED_TRACE(row.Name);
        // The rows are changed in place, which is why the loop takes them by non-const reference.
        // Words keep their "@" because Parse replaces it there.
        for (std::string* s : {&row.Path, &row.Warning})
            if (std::size_t at = s->find('@'); at != std::string::npos)
                s->replace(at, 1, folder_.Path());
        ClearBoxes();
        Parse(row.Words);
        EXPECT_EQ(InitPath(), row.Path);
        EXPECT_EQ(BoxTexts(), row.Warning.empty() ? std::vector<std::string>{} : std::vector<std::string>{row.Warning});
        EXPECT_EQ(Settings.CommandLineBuffer->Text, "") << "no -E/-e word reaches the shell";
    }
    fs::current_path(before);
}

TEST_F(StartupSwitchesTest, RunLogBesideTheInitFileInForce)
{
    // With no file named, the log goes to the folder of the default working file. Its name comes
    // from the program, hence the capital T in "Tarnel.run".
    Parse({"-D"});
    EXPECT_TRUE(RunLogActive);
    EXPECT_EQ(ScratchFolder::Read(ConfigFolder() + "/Tarnel.run"), "Tarnel 1.41-e\n")
        << "written at once, in the folder made for the working file";
    // Closed between the cases so that the next RunLogActive can only come from the next Parse.
    CloseRunLog();

    WriteFile("mine.ini", "x");
    Parse({"-D", "-E=@/mine.ini"});
    EXPECT_TRUE(RunLogActive);
    EXPECT_TRUE(fs::exists(PathOf("Tarnel.run"))) << "-D before -E still follows the file";
    CloseRunLog();
    EXPECT_FALSE(RunLogActive);

    // The case before has left this file behind; it must go first, or the check that -d creates
    // none would fail.
    fs::remove(PathOf("Tarnel.run"));
    Parse({"-D", "-E=@/mine.ini", "-d"});
    EXPECT_FALSE(RunLogActive);
    EXPECT_FALSE(fs::exists(PathOf("Tarnel.run"))) << "-d after -D: no run log";

    // A folder that already bears the log's name makes creating the file fail.
    fs::create_directory(PathOf("Tarnel.run"));
    Parse({"-D", "-E=@/mine.ini"});
    EXPECT_FALSE(RunLogActive) << "a run log that cannot be created is not active";
}

TEST_F(StartupSwitchesTest, TheCommandLineBufferStaysBounded)
{
    // The 60 words make 12,000 bytes. After 56 of them the text has 11,200 bytes, and a 57th would
    // bring it to 11,400, above the limit of 11,367.
    std::vector<std::string> words(60, std::string(199, 'w'));  // 200 bytes each with its blank
    // With its blank this word takes 6 bytes and would still fit after 11,200. Its absence shows
    // that the parser stops at the first word that does not fit and does not fill the gap with
    // later ones.
    words.push_back("short");
    Parse(words);
    const std::string& text = Settings.CommandLineBuffer->Text;
    EXPECT_EQ(text.size(), 56u * 200) << "whole words only, below the 11,367 bytes";
    EXPECT_LT(text.size(), CommandLineBuffer::Capacity);
    EXPECT_EQ(text.find("short"), std::string::npos) << "nothing after the first word that did not fit";
    // Five words are left out, the last four long ones and "short", yet the warning appears only
    // once.
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{CommandLineTooLongText});
}

}  // namespace
