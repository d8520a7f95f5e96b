// The TGA reader: the input is a TGA file.  A picture it accepts has the
// size its header announces, within the pixel limit; the stream reader gives
// the same picture as the memory reader.
#include <wx/mstream.h>

#include <cstring>

#include "core/keyboard/tga_reader.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::initialise();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const wxImage image = readTga(data, size);

    wxMemoryInputStream stream(data, size);
    const wxImage fromStream = readTga(stream);
    fuzz::check(image.IsOk() == fromStream.IsOk(), "the stream reader decides otherwise");
    if (!image.IsOk()) return 0;

    fuzz::check(size >= 18, "a picture from less than a header");
    const unsigned width = data[12] | (data[13] << 8);
    const unsigned height = data[14] | (data[15] << 8);
    fuzz::check(image.GetWidth() == int(width) && image.GetHeight() == int(height),
                "the size differs from the header");
    fuzz::check(std::uint64_t(width) * height <= kMaxStylePicturePixels, "more pixels than allowed");
    fuzz::check(fromStream.GetWidth() == image.GetWidth() && fromStream.GetHeight() == image.GetHeight(),
                "the stream reader's size differs");
    const std::size_t pixels = std::size_t(width) * height;
    fuzz::check(std::memcmp(image.GetData(), fromStream.GetData(), pixels * 3) == 0,
                "the stream reader's pixels differ");
    fuzz::check(image.HasAlpha() == fromStream.HasAlpha(), "the stream reader's alpha differs");
    if (image.HasAlpha())
        fuzz::check(std::memcmp(image.GetAlpha(), fromStream.GetAlpha(), pixels) == 0,
                    "the stream reader's alpha values differ");
    return 0;
}
