// style.txt parsing: the input is the style.txt of a style folder that also
// holds a small key face and background.  Whatever the text says, the
// pictures beside it are found, load and scale, and the style list takes the
// style exactly when it has a name of its own.
#include <wx/image.h>

#include "core/keyboard/style_list.h"
#include "fuzz_support.h"
#include "style_check.h"

namespace {

// A 4 x 3 uncompressed 24-bit TGA picture.
std::vector<std::uint8_t> smallTga() {
    std::vector<std::uint8_t> bytes(18, 0);
    bytes[2] = 2;
    bytes[12] = 4;
    bytes[14] = 3;
    bytes[16] = 24;
    for (int i = 0; i < 4 * 3; ++i) {
        bytes.push_back(std::uint8_t(i * 20));
        bytes.push_back(std::uint8_t(255 - i * 20));
        bytes.push_back(std::uint8_t(i * 7));
    }
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::initialise();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::vector<std::uint8_t> tga = smallTga();
    const wxString folder = fuzz::tempFolder() + "/styles/fuzzed";
    fuzz::emptyFolder(folder);
    fuzz::writeFile(folder + "/style.txt", data, size);
    fuzz::writeFile(folder + "/key00.tga", tga.data(), tga.size());
    fuzz::writeFile(folder + "/background[1,1,1,1].tga", tga.data(), tga.size());

    KeyboardStyle style = KeyboardStyleList::loadStyleFolder(folder);
    fuzz::check(style.hasImages, "the pictures beside style.txt were not found");
    style.description("de");
    style.description("en");
    fuzz::check(style.loadImages() == 2, "the pictures did not load");

    // Through the list, as the program finds it: taken unless it has no name
    // or the name of a built-in theme.
    fuzz::checkThroughStyleList(style, fuzz::tempFolder() + "/styles");
    return 0;
}
