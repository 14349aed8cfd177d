/*
 * Gives a settings test fresh global records and turns message boxes into entries of a list the
 * test can read. Set-up and tear-down both clear the global state, so neither depends on how an
 * earlier test ended. The text builders all rest on Lines, and their pieces are concatenated into
 * an initialization file.
 */
#include "tests/core/SettingsTestSupport.h"

#include "core/initfile/InitFile.h"
#include "core/services/MessageBoxes.h"
#include "core/settings/SettingsRecords.h"
#include "winapi/kernel/FileFaults.h"
#include "winapi/user/Queue.h"
#include "winapi/user/Window.h"

void SettingsTest::SetUp()
{
    FreeSettingsRecords();
    AllocateFirstSettingsRecords();
    AllocateRemainingSettingsRecords();
    FatalShown = false;
    InitFileFormat = 0;
    InitFileHooksInForce() = InitFileHooks{};
    // The sink captures this fixture, so it must be removed before the fixture is destroyed;
    // TearDown does that first.
    SetStandardBoxSink([this](const char* caption, const char* text, unsigned, int, int) {
        boxes_.push_back(CaughtBox{caption, text});
    });
}

void SettingsTest::TearDown()
{
    SetStandardBoxSink({});
    ClearFileFaults();
    InitFileHooksInForce() = InitFileHooks{};
    FreeSettingsRecords();
    FatalShown = false;
    DestroyAllWindows();
    // Comes after the windows are destroyed, so that messages queued meanwhile are dropped too.
    DiscardQueuedMessages();
}

std::vector<std::string> SettingsTest::BoxTexts() const
{
    std::vector<std::string> texts;
    for (const CaughtBox& box : boxes_)
        texts.push_back(box.Text);
    return texts;
}

void SettingsTest::ClearBoxes()
{
    boxes_.clear();
    FatalShown = false;
}

std::string SettingsTest::Lines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

std::string SettingsTest::Lines(std::initializer_list<std::string> lines)
{
    // The explicit vector selects the other overload; passing the list on as it is would call this
    // function again without end.
    return Lines(std::vector<std::string>(lines));
}

std::string SettingsTest::Header(int format)
{
    return Lines({std::to_string(format), "Tarnel 1.41-e", "Tarnel", "0"});
}

std::string SettingsTest::SectionHead(int number) { return Lines({"", "*", std::to_string(number)}); }

std::string SettingsTest::EndSection() { return SectionHead(99) + Lines({"", "", ">", ""}); }

std::string SettingsTest::EmptyConversionSection()
{
    std::vector<std::string> lines = {"0", "0", "0", "0", "0"};
    // Five tables of ten lines follow the five general lines, 55 lines after the section head.
    for (int t = 0; t < 5; ++t)
        lines.insert(lines.end(), {"0", "0", "0", "0", "0", "0", "0", "0 0", "0", ""});
    return SectionHead(11) + Lines(lines);
}
