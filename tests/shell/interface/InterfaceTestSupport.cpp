/*
 * Starts the shell frame with the data file loaded and gives a test what it needs to drive it:
 * scratch files and bitmaps, macro runs and the resulting text. Standard message boxes go to a
 * sink that appends their text to the warnings, so a test can check them without a box stopping
 * the run. SetUp and TearDown are a pair: the sink and the tables put in place by the first are
 * taken away by the second.
 */
#include "tests/shell/interface/InterfaceTestSupport.h"

#include "core/services/MessageBoxes.h"
#include "core/startup/DataFile.h"
#include "editor/DocumentWindow.h"
#include "editor/TextBuffer.h"
#include "shell/macros/MacroInterpreter.h"
#include "tests/support/MessageLoop.h"

#include <cstdint>
#include <fstream>

namespace {
void Put16(std::string& s, unsigned v)
{
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
}
void Put32(std::string& s, std::uint32_t v)
{
    Put16(s, v & 0xFFFF);
    Put16(s, v >> 16);
}
}

// One grey for each 16 x 15 cell: in a 48 x 30 bitmap the six cells get 0, 40, 80, 120, 160 and
// 200, so a cell cut from the wrong place shows.
int GreyOfCell16(int x, int y) { return ((x / 16) * 40 + (y / 15) * 120) & 0xFF; }

void InterfaceFixture::SetUp()
{
    ShellFixture::SetUp();
    ASSERT_TRUE(LoadDataFile(std::string(TARNEL_SOURCE_DIR) + "/data/tarnel.dat"));
    SetStandardBoxSink([this](const char*, const char* text, unsigned, int, int) { warnings.push_back(text); });
}

void InterfaceFixture::TearDown()
{
    // The sink holds this fixture's pointer, so it must go before the fixture does.
    SetStandardBoxSink({});
    ShellFixture::TearDown();
    FreeDataFileTables();
}

std::string InterfaceFixture::WriteFile(const std::string& name, const std::string& bytes)
{
    std::string path = folder / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

std::string InterfaceFixture::WriteBitmap(const std::string& name, int w, int h, int (*colour)(int x, int y))
{
    // Bitmap rows are padded to a multiple of 4 bytes: 48 stays 48, 50 becomes 52.
    const int stride = (w + 3) / 4 * 4;
    const std::uint32_t offset = 14 + 40 + 256 * 4;
    std::string s = "BM";
    Put32(s, offset + static_cast<std::uint32_t>(stride * h));
    Put32(s, 0);
    Put32(s, offset);
    Put32(s, 40);
    Put32(s, static_cast<std::uint32_t>(w));
    Put32(s, static_cast<std::uint32_t>(h));
    Put16(s, 1);
    Put16(s, 8);
    Put32(s, 0);
    Put32(s, static_cast<std::uint32_t>(stride * h));
    Put32(s, 2835);
    Put32(s, 2835);
    Put32(s, 256);
    Put32(s, 0);
    for (int n = 0; n < 256; ++n) {
        s += static_cast<char>(n);
        s += static_cast<char>(n);
        s += static_cast<char>(n);
        s += '\0';
    }
    // A positive height in the header means rows stored bottom up, so the last row is written
    // first.
    for (int y = h - 1; y >= 0; --y) {
        for (int x = 0; x < stride; ++x)
            s += static_cast<char>(x < w ? colour(x, y) : 0);
    }
    return WriteFile(name, s);
}

std::string InterfaceFixture::Text()
{
    TextBuffer& b = Active()->Buffer;
    std::string text;
    // LineCount is the index of the last line, hence the inclusive bound; that line gets no line
    // end.
    for (LONG n = 0; n <= b.LineCount; ++n) {
        const char* line = b.GetLineText(n);
        text += (line ? line : "") + std::string(n < b.LineCount ? "\n" : "");
    }
    return text;
}

void InterfaceFixture::ExecuteMacroOnDocument(const std::string& macro)
{
    EXPECT_TRUE(ExecuteMacro(macro)) << macro;
    RunUntilIdle();
}
