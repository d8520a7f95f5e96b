// Helpers of the style tests: a temporary folder, files and pictures written
// into it, and zip archives built from a list of entries.
#pragma once

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/mstream.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace styletest {

// Owns a fresh, uniquely named folder under /tmp and deletes it with everything in it when
// destroyed; copying is disabled so only one object ever removes the folder.
class TempDir {
public:
    TempDir() {
        // mkdtemp rewrites the trailing XXXXXX in place, which is why the pattern is a writable
        // array and not a string literal.
        char pattern[] = "/tmp/klavo-style-XXXXXX";
        const char* made = mkdtemp(pattern);
        EXPECT_NE(made, nullptr);
        // If mkdtemp fails, the test is marked failed but keeps running with an empty path, so the
        // destructor removes nothing.
        path_ = made ? wxString(made) : wxString();
    }
    ~TempDir() {
        if (!path_.empty()) wxFileName::Rmdir(path_, wxPATH_RMDIR_RECURSIVE);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const wxString& path() const { return path_; }
    wxString operator/(const wxString& name) const { return path_ + "/" + name; }

private:
    wxString path_;
};

inline void writeBytes(const wxString& path, const std::string& bytes) {
    // Missing parent folders are created first, so a nested name such as "a/b/c.png" can be
    // written in one call.
    wxFileName::Mkdir(wxFileName(path).GetPath(), 0755, wxPATH_MKDIR_FULL);
    wxFFileOutputStream out(path);
    // ASSERT_* in a void helper returns only from this helper, not from the calling test.
    ASSERT_TRUE(out.IsOk()) << path;
    out.Write(bytes.data(), bytes.size());
    ASSERT_TRUE(out.Close());
}

inline void ensurePng() {
    // The handler is added only when absent, so repeated calls register PNG once.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
}

// A w x h picture of one colour (with alpha when alpha < 255).
inline wxImage solidImage(int w, int h, unsigned char r, unsigned char g, unsigned char b,
                          unsigned char alpha = 255) {
    wxImage image(w, h, false);
    image.SetRGB(wxRect(0, 0, w, h), r, g, b);
    if (alpha != 255) {
        image.InitAlpha();
        // The alpha plane holds one byte per pixel, counted in size_t; a 4 x 2 picture fills 8
        // bytes.
        memset(image.GetAlpha(), alpha, size_t(w) * h);
    }
    return image;
}

inline std::string pngBytes(const wxImage& image) {
    ensurePng();
    wxMemoryOutputStream out;
    EXPECT_TRUE(image.SaveFile(out, wxBITMAP_TYPE_PNG));
    std::string bytes(out.GetSize(), '\0');
    out.CopyTo(&bytes[0], bytes.size());
    return bytes;
}

inline void writePng(const wxString& path, const wxImage& image) { writeBytes(path, pngBytes(image)); }

// An uncompressed 32-bit TGA file (top-left origin) of the picture.
inline std::string tgaBytes(const wxImage& image) {
    const int w = image.GetWidth(), h = image.GetHeight();
    std::string s(18, '\0');
    // Type 2 marks uncompressed true colour.
    s[2] = 2;
    // Width and height are stored little-endian in 16 bits, so 300 becomes bytes 44 and 1.
    s[12] = char(w & 0xFF);
    s[13] = char(w >> 8);
    s[14] = char(h & 0xFF);
    s[15] = char(h >> 8);
    s[16] = 32;
    // 8 alpha bits plus the top-left origin bit 0x20.
    s[17] = 0x28;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Pixels are stored as blue, green, red, alpha; a picture without alpha is written
            // fully opaque.
            s += char(image.GetBlue(x, y));
            s += char(image.GetGreen(x, y));
            s += char(image.GetRed(x, y));
            s += char(image.HasAlpha() ? image.GetAlpha(x, y) : 255);
        }
    }
    return s;
}

// A zip archive of (entry name, content) pairs; names ending in "/" are
// folders.
inline void writeZip(const wxString& path, const std::vector<std::pair<std::string, std::string>>& entries) {
    wxFFileOutputStream file(path);
    ASSERT_TRUE(file.IsOk());
    wxZipOutputStream zip(file);
    for (const auto& e : entries) {
        // A name ending in "/" becomes a folder entry with no content; an empty name falls through
        // to an ordinary file entry.
        if (!e.first.empty() && e.first.back() == '/') {
            zip.PutNextDirEntry(e.first);
            continue;
        }
        zip.PutNextEntry(wxString::FromUTF8(e.first.c_str()));
        zip.Write(e.second.data(), e.second.size());
    }
    // The zip stream is closed before the file so that its closing records reach the file first.
    ASSERT_TRUE(zip.Close());
    ASSERT_TRUE(file.Close());
}

}  // namespace styletest
