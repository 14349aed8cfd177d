// Checks the shipped tool-bar strip data/tarnel.bmp against what the bitmap loader accepts and
// how the tool bar cuts icons out of it, and that data/tarnel-icons.txt describes the same cells.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int IconWidth = 21;
constexpr int IconHeight = 16;
constexpr int PitchX = IconWidth + 1;
constexpr int PitchY = IconHeight + 1;
constexpr int IconsPerRow = 8;
constexpr int IconCount = 64;

std::vector<unsigned char> ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The fields of the file header and BITMAPINFOHEADER the loader looks at.
struct BitmapFile {
    std::vector<unsigned char> Bytes;

    uint32_t U32(size_t at) const
    {
        return Bytes[at] | Bytes[at + 1] << 8 | Bytes[at + 2] << 16 | uint32_t(Bytes[at + 3]) << 24;
    }
    uint16_t U16(size_t at) const { return uint16_t(Bytes[at] | Bytes[at + 1] << 8); }

    uint32_t FileSize() const { return U32(2); }
    uint32_t BitsOffset() const { return U32(10); }
    uint32_t InfoSize() const { return U32(14); }
    int32_t Width() const { return int32_t(U32(18)); }
    int32_t Height() const { return int32_t(U32(22)); }
    uint16_t Planes() const { return U16(26); }
    uint16_t BitCount() const { return U16(28); }
    uint32_t Compression() const { return U32(30); }
    uint32_t ImageSize() const { return U32(34); }
    uint32_t ColoursUsed() const { return U32(46); }
    uint32_t Stride() const { return (uint32_t(Width()) * BitCount() + 31) / 32 * 4; }

    // Whether Index() and Colour() can read every pixel and colour: a paletted image whose
    // colour table and bits are all in the file.
    bool HoldsWholeImage() const
    {
        if (InfoSize() != 40 || BitCount() < 1 || BitCount() > 8 || Width() <= 0 || Height() <= 0
            || Height() > 4096)
            return false;
        return Bytes.size() >= 14 + 40 + 4 * (size_t(1) << BitCount())
            && Bytes.size() >= size_t(BitsOffset()) + size_t(Height()) * Stride();
    }

    // Palette index of the pixel at (x, y), y counted from the top of the bottom-up image.
    unsigned Index(int x, int y) const
    {
        size_t row = BitsOffset() + size_t(Height() - 1 - y) * Stride();
        unsigned bit = unsigned(x) * BitCount();
        unsigned byte = Bytes[row + bit / 8];
        return (byte >> (8 - BitCount() - bit % 8)) & ((1u << BitCount()) - 1);
    }
    uint32_t Colour(unsigned index) const { return U32(14 + InfoSize() + 4 * index) & 0xFFFFFF; }
};

class ToolBarBitmapFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        File.Bytes = ReadWholeFile(std::string(TARNEL_SOURCE_DIR) + "/data/tarnel.bmp");
        ASSERT_GE(File.Bytes.size(), 54u) << "data/tarnel.bmp is missing or shorter than a header";
        ASSERT_EQ(File.Bytes[0], 'B');
        ASSERT_EQ(File.Bytes[1], 'M');
    }

    void SetUpPixels()
    {
        ASSERT_TRUE(File.HoldsWholeImage()) << "header or size is broken; see the other tests";
        ASSERT_GE(File.Width(), IconsPerRow * PitchX - 1);
        ASSERT_GE(File.Height(), IconCount / IconsPerRow * PitchY - 1);
    }

    bool CellIsBlank(int n) const
    {
        unsigned background = File.Index(IconWidth, 0);
        int x0 = n % IconsPerRow * PitchX, y0 = n / IconsPerRow * PitchY;
        for (int y = y0; y < y0 + IconHeight; ++y)
            for (int x = x0; x < x0 + IconWidth; ++x)
                if (File.Index(x, y) != background)
                    return false;
        return true;
    }

    BitmapFile File;
};

TEST_F(ToolBarBitmapFile, HeaderIsAnUncompressedPalettedStripOfSixtyFourCells)
{
    EXPECT_EQ(File.InfoSize(), 40u) << "only a BITMAPINFOHEADER is accepted";
    EXPECT_EQ(File.Planes(), 1u);
    EXPECT_GE(File.BitCount(), 1u);
    EXPECT_LE(File.BitCount(), 8u) << "the loader refuses more than 8 bits per pixel";
    EXPECT_EQ(File.Compression(), 0u) << "the bits are read as they lie, so no RLE";
    EXPECT_GE(File.Width(), IconsPerRow * PitchX - 1) << "eight icons in a row";
    EXPECT_GT(File.Height(), 0) << "rows are stored bottom-up";
    EXPECT_GE(File.Height(), IconCount / IconsPerRow * PitchY - 1) << "room for all 64 icons";
    EXPECT_LE(File.Height(), 4096);
}

TEST_F(ToolBarBitmapFile, ColourTableAndBitsLieWhereTheHeaderSays)
{
    // The loader reads a full table of 2^bits entries and the bits right after it, so the
    // table must be full and the bits must follow it directly.
    uint32_t fullTable = 1u << File.BitCount();
    EXPECT_TRUE(File.ColoursUsed() == 0 || File.ColoursUsed() == fullTable) << File.ColoursUsed();
    EXPECT_EQ(File.BitsOffset(), 14 + 40 + 4 * fullTable);

    // The loader computes the image size itself; the file must hold exactly that much.
    uint32_t imageSize = uint32_t(File.Height()) * File.Stride();
    EXPECT_TRUE(File.ImageSize() == 0 || File.ImageSize() == imageSize) << File.ImageSize();
    EXPECT_EQ(File.Bytes.size(), size_t(File.BitsOffset()) + imageSize);
    EXPECT_EQ(File.FileSize(), File.Bytes.size());
}

TEST_F(ToolBarBitmapFile, IconsStayInsideTheirCellsOnTheButtonFace)
{
    ASSERT_NO_FATAL_FAILURE(SetUpPixels());
    unsigned background = File.Index(IconWidth, 0);
    EXPECT_EQ(File.Colour(background), 0xC0C0C0u) << "the background is a button face's grey";

    // An icon cut from its cell never shows a neighbour's pixels: the spacing column and row
    // after each cell keep the background (the strip may end without the last ones).
    int columns = std::min(File.Width(), IconsPerRow * PitchX);
    int rows = std::min(File.Height(), IconCount / IconsPerRow * PitchY);
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x)
            if (x % PitchX == IconWidth || y % PitchY == IconHeight) {
                ASSERT_EQ(File.Index(x, y), background) << "spacing pixel at " << x << ", " << y;
            }
}

TEST_F(ToolBarBitmapFile, IconListNamesExactlyTheDrawnCells)
{
    std::ifstream list(std::string(TARNEL_SOURCE_DIR) + "/data/tarnel-icons.txt");
    ASSERT_TRUE(list) << "data/tarnel-icons.txt is missing";
    std::set<int> listed;
    std::set<std::string> names;
    for (std::string line; std::getline(list, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        int index = -1;
        std::string name;
        ASSERT_TRUE(fields >> index >> name) << line;
        ASSERT_GE(index, 0) << line;
        ASSERT_LT(index, IconCount) << line;
        EXPECT_TRUE(listed.insert(index).second) << "index listed twice: " << line;
        EXPECT_TRUE(names.insert(name).second) << "name listed twice: " << line;
    }
    ASSERT_NO_FATAL_FAILURE(SetUpPixels());
    for (int n = 0; n < IconCount; ++n)
        EXPECT_EQ(CellIsBlank(n), !listed.count(n)) << "icon " << n;
}

} // namespace
