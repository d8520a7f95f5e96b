// Built-in resources as memory files, images and bitmaps.
#include <gtest/gtest.h>
#include <wx/filesys.h>
#include <wx/mstream.h>

#include <memory>
#include <string>

#include "core/resources/embedded.h"
#include "text_test_support.h"

namespace {

// Reads a file registered under the memory: scheme back through wxFileSystem; a name that cannot
// be opened gives an empty string, as an empty file would.
std::string readMemoryFile(const wxString& name) {
    wxFileSystem fs;
    std::unique_ptr<wxFSFile> file(fs.OpenFile("memory:" + name));
    if (!file) return std::string();
    wxInputStream* in = file->GetStream();
    std::string bytes;
    char buffer[4096];
    // Reads in 4096-byte chunks and appends only LastRead bytes, because the final chunk is
    // usually short.
    while (in->CanRead() && !in->Eof()) {
        in->Read(buffer, sizeof buffer);
        bytes.append(buffer, in->LastRead());
        // Stops once a read yields nothing even if the stream still reports readable, so the loop
        // cannot spin forever.
        if (in->LastRead() == 0) break;
    }
    return bytes;
}

// Only opens the file to learn whether the memory: handler knows the name; the unique_ptr closes
// it again.
bool memoryFileExists(const wxString& name) {
    wxFileSystem fs;
    std::unique_ptr<wxFSFile> file(fs.OpenFile("memory:" + name));
    return file != nullptr;
}

std::string blobBytes(const char* name) {
    klavo::resources::Blob blob = klavo::resources::find(name);
    return blob ? std::string(reinterpret_cast<const char*>(blob.data), blob.size) : std::string();
}

TEST(ResourceFiles, CopiesTheResourceUnderTheGivenName) {
    ASSERT_TRUE(addResourceFile("texts_en", "copy_of_english.txt"));
    std::string expected = blobBytes("texts_en");
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(readMemoryFile("copy_of_english.txt"), expected);
}

TEST(ResourceFiles, WithoutMemoryNameTheResourceNameIsUsed) {
    ASSERT_TRUE(addResourceFile("texts_sl"));
    EXPECT_EQ(readMemoryFile("texts_sl"), blobBytes("texts_sl"));
}

TEST(ResourceFiles, AddingTheSameNameAgainReplacesTheFile) {
    LogCapture log;
    ASSERT_TRUE(addResourceFile("texts_de", "replaced.txt"));
    ASSERT_TRUE(addResourceFile("texts_en", "replaced.txt"));
    // The second add reuses the name, so the file must now hold the English bytes, and the empty
    // log shows the replacement went without any message.
    EXPECT_EQ(readMemoryFile("replaced.txt"), blobBytes("texts_en"));
    EXPECT_TRUE(log.messages.empty());
}

TEST(ResourceFiles, MissingResourceAddsNothing) {
    EXPECT_FALSE(addResourceFile("no_such_resource", "never_added.txt"));
    EXPECT_FALSE(memoryFileExists("never_added.txt"));
    EXPECT_FALSE(addResourceFile(""));
}

TEST(ResourceFiles, BuiltInTranslationsOpenAsMemoryFiles) {
    ASSERT_TRUE(addBuiltInTranslations());
    for (const char* code : {"de", "en", "sl"}) {
        // Built-in translations are registered as Klavo_<code>.txt, each holding the bytes of the
        // resource texts_<code>.
        std::string bytes = readMemoryFile(wxString("Klavo_") + code + ".txt");
        EXPECT_EQ(bytes, blobBytes((std::string("texts_") + code).c_str())) << code;
    }
}

TEST(ResourceFiles, MemoryHandlerIsRegisteredOnlyOnce) {
    ASSERT_TRUE(addResourceFile("texts_en", "kept.txt"));
    // Calling the registration twice after a file was added must not lose it: kept.txt still reads
    // back unchanged.
    ensureMemoryFileSystem();
    ensureMemoryFileSystem();
    EXPECT_EQ(readMemoryFile("kept.txt"), blobBytes("texts_en"));
}

TEST(ResourceImages, BuiltInPicturesDecode) {
    wxImage pixel = loadResourceImage("null_gif");  // a GIF of one pixel
    ASSERT_TRUE(pixel.IsOk());
    EXPECT_EQ(pixel.GetSize(), wxSize(1, 1));
    for (const char* name : {"klavologo_png", "splashscreen"}) {  // PNG pictures
        wxImage image = loadResourceImage(name);
        ASSERT_TRUE(image.IsOk()) << name;
        // A width above one is enough to rule out a one-pixel result for the PNG pictures.
        EXPECT_GT(image.GetWidth(), 1) << name;
    }
}

TEST(ResourceImages, MissingOrUndecodableResourceGivesNoImage) {
    LogCapture log;
    EXPECT_FALSE(loadResourceImage("no_such_resource").IsOk());
    // Text bytes are not a picture, so decoding must fail, and fail quietly, as the empty log
    // below checks.
    EXPECT_FALSE(loadResourceImage("texts_en").IsOk());
    // Without an image there is no bitmap either (and no display is touched).
    EXPECT_FALSE(loadResourceBitmap("no_such_resource").IsOk());
    EXPECT_FALSE(loadResourceBitmap("texts_en").IsOk());
    EXPECT_TRUE(log.messages.empty());
}

TEST(ResourceImages, EveryRegisteredTypeDecodes) {
    // All three handlers must be installed after ensureImageHandlers, since the decodes below need
    // them.
    ensureImageHandlers();
    for (wxBitmapType type : {wxBITMAP_TYPE_PNG, wxBITMAP_TYPE_GIF, wxBITMAP_TYPE_JPEG})
        ASSERT_NE(wxImage::FindHandler(type), nullptr) << type;

    // PNG and JPEG written by the toolkit.
    wxImage source(5, 3);
    // Fills the whole 5 by 3 image with one colour, so any pixel can be sampled.
    source.SetRGB(wxRect(0, 0, 5, 3), 200, 40, 10);
    for (wxBitmapType type : {wxBITMAP_TYPE_PNG, wxBITMAP_TYPE_JPEG}) {
        wxMemoryOutputStream out;
        ASSERT_TRUE(source.SaveFile(out, type)) << type;
        std::string bytes(out.GetLength(), '\0');
        // CopyTo copies the stream's buffered bytes into the presized string.
        out.CopyTo(&bytes[0], bytes.size());

        wxImage decoded = decodeImage(bytes.data(), bytes.size());
        ASSERT_TRUE(decoded.IsOk()) << type;
        EXPECT_EQ(decoded.GetSize(), wxSize(5, 3)) << type;
        // JPEG is lossy, so channels are compared within 8 of the stored values; the middle pixel
        // (2, 1) is sampled.
        EXPECT_NEAR(decoded.GetRed(2, 1), 200, 8) << type;
        EXPECT_NEAR(decoded.GetGreen(2, 1), 40, 8) << type;
    }

    // A GIF of one red pixel (palette: red, black).
    const unsigned char gif[] = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0xFF, 0, 0, 0,  0,
                                 0,   ',', 0,   0,   0,   0,   1, 0, 1, 0, 0,    2, 2, 'D',  1, 0, ';'};
    // The GIF is given as literal bytes rather than saved by the toolkit like PNG and JPEG above;
    // its one pixel must decode as full red with no green.
    wxImage pixel = decodeImage(gif, sizeof gif);
    ASSERT_TRUE(pixel.IsOk());
    EXPECT_EQ(pixel.GetSize(), wxSize(1, 1));
    EXPECT_EQ(pixel.GetRed(0, 0), 255);
    EXPECT_EQ(pixel.GetGreen(0, 0), 0);
}

TEST(ResourceImages, BrokenBytesGiveNoImage) {
    LogCapture log;
    const char png[] = "\x89PNG\r\n\x1a\n truncated";
    // A real PNG signature followed by junk; sizeof - 1 leaves out the terminating null, and
    // decoding must fail without a log message.
    EXPECT_FALSE(decodeImage(png, sizeof png - 1).IsOk());
    EXPECT_FALSE(decodeImage("GIF89a", 6).IsOk());
    // Null data of zero length must also give an invalid image.
    EXPECT_FALSE(decodeImage(nullptr, 0).IsOk());
    EXPECT_TRUE(log.messages.empty());
}

}  // namespace
