// The TGA reader: the input is a TGA file.  A picture it accepts has the
// size its header announces, within the pixel limit, and reading the same
// bytes again gives the same picture.
#include <cstring>

#include "core/keyboard/tga_reader.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::initialise();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const wxImage image = readTga(data, size);
    if (!image.IsOk()) return 0;

    fuzz::check(size >= 18, "a picture from less than a header");
    const unsigned width = data[12] | (data[13] << 8);
    const unsigned height = data[14] | (data[15] << 8);
    fuzz::check(image.GetWidth() == int(width) && image.GetHeight() == int(height),
                "the size differs from the header");
    fuzz::check(std::uint64_t(width) * height <= kMaxStylePicturePixels, "more pixels than allowed");
    const wxImage again = readTga(data, size);
    const std::size_t pixels = std::size_t(width) * height;
    fuzz::check(again.IsOk() && std::memcmp(image.GetData(), again.GetData(), pixels * 3) == 0,
                "a second read gives other pixels");
    fuzz::check(image.HasAlpha() == again.HasAlpha(), "a second read decides alpha otherwise");
    if (image.HasAlpha())
        fuzz::check(std::memcmp(image.GetAlpha(), again.GetAlpha(), pixels) == 0,
                    "a second read gives other alpha values");
    return 0;
}
