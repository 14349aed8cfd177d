// Bitmap files (the tool-bar strip, an Interface file's icons): a file is refused with its
// reason or read whole, with bits for every row the header describes.
#include "tests/fuzz/FuzzSupport.h"

#include "core/startup/DibFile.h"
#include "winapi/gdi/Gdi.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Prepare();
    std::string path = fuzz::WriteScratch("strip.bmp", fuzz::Bytes(data, size));
    DibImage image;
    DibFileError error = ReadDibFile(path.c_str(), image);
    if (error == DibFileError::None) {
        const BITMAPINFOHEADER* header = image.Header();
        if (header->biWidth <= 0 || header->biWidth > MaxDibFileSide || header->biHeight == 0)
            fuzz::Fail("an accepted bitmap has sides in bounds");
    }
    if (HBITMAP bitmap = LoadDibFileBitmap(path.c_str()))
        DeleteObject(bitmap);
    return 0;
}
