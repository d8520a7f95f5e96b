// The style zip loader: the input is a zip archive in the program's styles
// folder.  The style is built from the archive's top level, its pictures
// (TGA, PNG, GIF, JPEG entries) are loaded and scaled, and the style list
// finds it as the program does.
#include <wx/image.h>

#include "core/keyboard/style_list.h"
#include "core/keyboard/tga_reader.h"
#include "fuzz_support.h"
#include "style_check.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::initialise();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const wxString folder = fuzz::tempFolder() + "/styles";
    fuzz::emptyFolder(folder);
    const wxString archive = folder + "/fuzzed.zip";
    fuzz::writeFile(archive, data, size);

    KeyboardStyle style = KeyboardStyleList::loadStyleFolder(archive + "#zip:");
    style.description("de");
    const int loaded = style.loadImages();
    int listed = 0;
    for (const auto& files : style.imageFiles) listed += int(files.size());
    fuzz::check(loaded >= 0 && loaded <= listed, "more pictures loaded than listed");
    for (const auto& images : style.images) {
        for (const StyleImage& image : images) {
            fuzz::check(image.isOk(), "a picture that did not load was kept");
            fuzz::check(
                std::uint64_t(image.width()) * std::uint64_t(image.height()) <= kMaxStylePicturePixels,
                "a picture over the pixel limit was kept");
        }
    }
    style.releaseImages();

    fuzz::checkThroughStyleList(style, folder);
    return 0;
}
