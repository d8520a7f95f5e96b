/*
 * Builds the list of keyboard styles. The built-in themes come first, followed by styles read from
 * sub-folders and zip archives of a styles folder. Each such style is a "style.txt" of key=value
 * lines plus pictures that are sorted into image lists by file-name prefix. Paths into an archive
 * take the form "archive.zip#zip:entry", and every file read goes through readStyleFile().
 * selectStyle() decodes only the active style's pictures. imageFor() and logoFor() then pick a
 * picture and scale it through the StyleImage cache. pictureGeneration_ is counted up whenever the
 * pictures handed out may have changed.
 */
#include "core/keyboard/style_list.h"

#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/app/app_state.h"
#include "core/keyboard/tga_reader.h"
#include "core/text/read_stream.h"

namespace {

// Style files are small; a larger one (or a zip entry that inflates past
// this) is not read.
constexpr std::size_t kMaxStyleFileSize = 32u * 1024u * 1024u;
// Separates an archive path from the path of an entry inside that archive.
const wxString kZipMark = "#zip:";

// The image decoders the style pictures may use.
void ensureImageHandlers() {
    // Each handler is added only when it is missing, so repeated loads do not register duplicates.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    if (!wxImage::FindHandler(wxBITMAP_TYPE_JPEG)) wxImage::AddHandler(new wxJPEGHandler);
    if (!wxImage::FindHandler(wxBITMAP_TYPE_GIF)) wxImage::AddHandler(new wxGIFHandler);
}

bool splitArchivePath(const wxString& path, wxString& archive, wxString& inner) {
    const size_t mark = path.find(kZipMark);
    if (mark == wxString::npos) return false;
    archive = path.substr(0, mark);
    inner = path.substr(mark + kZipMark.length());
    // For example, "s/a.zip#zip:\dir\x.png" gives archive "s/a.zip" and inner "dir/x.png",
    // matching the "/" names that zip entries report.
    inner.Replace("\\", "/");
    while (inner.StartsWith("/")) inner.erase(0, 1);
    return true;
}

bool readStyleStream(wxInputStream& in, std::vector<unsigned char>& out) {
    return readStream(in, out, kMaxStyleFileSize);
}

// Reads a file of a style: a plain file, or an entry of a zip archive given
// as "archive.zip#zip:entry".
bool readStyleFile(const wxString& path, std::vector<unsigned char>& out) {
    // Suppresses wx error logging while reading. A missing or unreadable file shows up only as a
    // false result.
    wxLogNull quiet;
    wxString archive, inner;
    if (splitArchivePath(path, archive, inner)) {
        if (!wxFileName::FileExists(archive)) return false;
        wxFFileInputStream file(archive);
        if (!file.IsOk()) return false;
        wxZipInputStream zip(file);
        std::unique_ptr<wxZipEntry> entry;
        // Scans the entries in order and takes the first non-directory entry whose name equals
        // inner exactly.
        while (entry.reset(zip.GetNextEntry()), entry) {
            if (!entry->IsDir() && entry->GetName(wxPATH_UNIX) == inner)
                return zip.OpenEntry(*entry) && readStyleStream(zip, out);
        }
        return false;
    }
    if (!wxFileName::FileExists(path)) return false;
    wxFFileInputStream file(path);
    return file.IsOk() && readStyleStream(file, out);
}

// The names of the files directly inside a folder or a folder of an archive.
std::vector<wxString> listStyleFiles(const wxString& path) {
    std::vector<wxString> names;
    wxLogNull quiet;
    wxString archive, inner;
    if (splitArchivePath(path, archive, inner)) {
        // The trailing "/" keeps a folder "dir" from matching entries of "dir2". An empty inner
        // lists the archive root.
        if (!inner.empty() && !inner.EndsWith("/")) inner += "/";
        wxFFileInputStream file(archive);
        if (!file.IsOk()) return names;
        wxZipInputStream zip(file);
        std::unique_ptr<wxZipEntry> entry;
        while (entry.reset(zip.GetNextEntry()), entry) {
            if (entry->IsDir()) continue;
            wxString name = entry->GetName(wxPATH_UNIX);
            // StartsWith also strips the prefix into name. A name that still contains "/" belongs
            // to a sub-folder and is skipped.
            if (!name.StartsWith(inner, &name) || name.empty() || name.Contains("/")) continue;
            names.push_back(name);
        }
    } else {
        wxDir dir(path);
        if (!dir.IsOpened()) return names;
        wxString name;
        for (bool more = dir.GetFirst(&name, wxString(), wxDIR_FILES | wxDIR_HIDDEN); more;
             more = dir.GetNext(&name))
            names.push_back(name);
    }
    // Sorting fixes the order of pictures within a list, and so the tie choice in imageFor(),
    // regardless of archive or directory order.
    std::sort(names.begin(), names.end());
    return names;
}

wxString joinStylePath(const wxString& path, const wxString& name) {
    // No separator follows the archive mark: "a.zip#zip:" and "style.txt" give
    // "a.zip#zip:style.txt".
    if (path.EndsWith(kZipMark) || path.EndsWith("/") || path.EndsWith("\\")) return path + name;
    return path + "/" + name;
}

wxString decodeText(const std::vector<unsigned char>& bytes) {
    const char* data = reinterpret_cast<const char*>(bytes.data());
    size_t size = bytes.size();
    // Skips a UTF-8 byte order mark.
    if (size >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
        data += 3;
        size -= 3;
    }
    wxString text = wxString::FromUTF8(data, size);
    // FromUTF8 returns an empty string for invalid UTF-8, and only then is the text read as
    // Latin-1.
    if (text.empty() && size > 0)
        text = wxString(data, wxConvISO8859_1, size);  // older files in a single-byte code page
    return text;
}

double parseNumber(const wxString& value, double fallback) {
    wxString v = value;
    v.Trim(true).Trim(false);
    double number = 0.0;
    // ToCDouble reads "." as the decimal separator under any locale. Text that is not a number
    // gives the fallback.
    return v.ToCDouble(&number) ? number : fallback;
}

void applyStyleLine(KeyboardStyle& s, const wxString& line) {
    if (line.StartsWith("#")) return;
    wxString v;
    static const char* const states[4] = {"up", "up-highlight", "down", "down-highlight"};
    // Keys are matched exactly, case and "=" included, and the value is not trimmed. A line such
    // as "name = x" therefore matches nothing, and unknown lines are ignored.
    if (line.StartsWith("name=", &v)) {
        s.name = v;
    } else if (line.StartsWith("description_de=", &v)) {
        s.description_de = v;
    } else if (line.StartsWith("description_en=", &v)) {
        s.description_en = v;
    } else if (line.StartsWith("print_x_offset=", &v)) {
        s.print_x_offset = parseNumber(v, 0.0);
    } else if (line.StartsWith("print_y_offset=", &v)) {
        s.print_y_offset = parseNumber(v, 0.0);
    } else if (line.StartsWith("print_width=", &v)) {
        s.print_width = parseNumber(v, 1.0);
    } else if (line.StartsWith("print_height=", &v)) {
        s.print_height = parseNumber(v, 1.0);
    } else if (line.StartsWith("bgcolor=", &v)) {
        s.background = parseColour(v);
    } else {
        for (int i = 0; i < 4; ++i) {
            // The "=" belongs to the suffix, so "text-up=" does not match a "text-up-highlight="
            // line. Index i follows states, with 0 up, 1 up-highlight, 2 down and 3
            // down-highlight.
            const wxString suffix = wxString(states[i]) + "=";
            if (line.StartsWith("text-" + suffix, &v)) {
                s.sets[i].text = parseColour(v);
                return;
            }
            if (line.StartsWith("keyback-" + suffix, &v)) {
                s.sets[i].face = parseColour(v);
                return;
            }
            if (line.StartsWith("keyborder1-" + suffix, &v)) {
                s.sets[i].outline = parseColour(v);
                return;
            }
            if (line.StartsWith("keyborder2-" + suffix, &v)) {
                s.sets[i].outline2 = parseColour(v);
                return;
            }
        }
    }
}

// Matched by prefix of the file name, so "key01[c_8_8_8_8].png" lands in kImageKey01. Names
// matching no prefix, such as "style.txt", give -1 and are not pictures.
int imageListForName(const wxString& name) {
    if (name.StartsWith("background")) return kImageBackground;
    if (name.StartsWith("logo")) return kImageLogo;
    if (name.StartsWith("key00")) return kImageKey00;
    if (name.StartsWith("key01")) return kImageKey01;
    if (name.StartsWith("key10")) return kImageKey10;
    if (name.StartsWith("key11")) return kImageKey11;
    return -1;
}

// The file name part of a picture path (after the last separator or the
// archive mark).
wxString pictureName(const wxString& path) {
    size_t cut = path.find_last_of("/\\");
    const size_t mark = path.rfind(kZipMark);
    // Inside an archive the name starts after the mark: "a.zip#zip:key00.png" gives "key00.png". A
    // "/" after the mark still wins, as in "a.zip#zip:d/x.png", which gives "x.png".
    if (mark != wxString::npos && (cut == wxString::npos || cut < mark)) cut = mark + kZipMark.length() - 1;
    return cut == wxString::npos ? path : path.substr(cut + 1);
}

// These helpers do no bounds checks; each caller first checks that the bytes are there.
std::uint32_t be16(const std::vector<unsigned char>& b, size_t i) { return (b[i] << 8) | b[i + 1]; }
std::uint32_t le16(const std::vector<unsigned char>& b, size_t i) { return b[i] | (b[i + 1] << 8); }
std::uint32_t be32(const std::vector<unsigned char>& b, size_t i) {
    return (std::uint32_t(b[i]) << 24) | (b[i + 1] << 16) | (b[i + 2] << 8) | b[i + 3];
}
std::uint32_t le32(const std::vector<unsigned char>& b, size_t i) {
    return b[i] | (b[i + 1] << 8) | (b[i + 2] << 16) | (std::uint32_t(b[i + 3]) << 24);
}

// The width and height a JPEG file announces in its first frame header;
// false when no frame header is found.
bool jpegSize(const std::vector<unsigned char>& b, std::uint64_t& w, std::uint64_t& h) {
    // Starts after the two bytes that open the file. Every segment must begin with 0xFF, and a
    // file that breaks this pattern gives false and is refused.
    size_t i = 2;
    while (i + 4 <= b.size()) {
        if (b[i] != 0xFF) return false;
        const unsigned char marker = b[i + 1];
        if (marker == 0xFF) {  // fill byte
            ++i;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD9)) {  // no length
            i += 2;
            continue;
        }
        // The length counts its own two bytes but not the marker.
        const size_t length = be16(b, i + 2);
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            // The frame header needs the marker (2 bytes), the length (2), one more byte, then the
            // height (2) and width (2), which is 9 bytes from i.
            if (i + 9 > b.size()) return false;
            h = be16(b, i + 5);
            w = be16(b, i + 7);
            return true;
        }
        // A length below 2 cannot even cover its own field, so the file is treated as broken.
        if (length < 2) return false;
        i += 2 + length;
    }
    return false;
}

// The size a picture's header announces is checked before decoding, so that
// a picture claiming enormous dimensions is skipped instead of allocated.
// Every format the style loader decodes is covered (TGA by its own reader);
// a PNG, GIF, JPEG or BMP file whose header cannot be read is refused too.
bool announcesTooManyPixels(const std::vector<unsigned char>& b) {
    std::uint64_t w = 0, h = 0;
    static const unsigned char png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (b.size() >= 8 && std::equal(png, png + 8, b.begin())) {
        // The width and height sit at bytes 16 and 20, big-endian. A file too short to hold them
        // is refused.
        if (b.size() < 24) return true;
        w = be32(b, 16);
        h = be32(b, 20);
    } else if (b.size() >= 3 && b[0] == 'G' && b[1] == 'I' && b[2] == 'F') {
        if (b.size() < 10) return true;
        w = le16(b, 6);
        h = le16(b, 8);
    } else if (b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF) {
        if (!jpegSize(b, w, h)) return true;
    } else if (b.size() >= 2 && b[0] == 'B' && b[1] == 'M') {
        if (b.size() < 26) return true;
        // The size of the info header tells its kind. A size of 12 means 16-bit dimensions; any
        // other size is read as 32-bit signed dimensions.
        if (le32(b, 14) == 12) {  // the oldest header: 16-bit sizes
            w = le16(b, 18);
            h = le16(b, 20);
        } else {
            const std::int32_t sw = static_cast<std::int32_t>(le32(b, 18));
            const std::int32_t sh = static_cast<std::int32_t>(le32(b, 22));  // negative: top-down rows
            // The value is negated in 64 bits, so even the most negative 32-bit value has a
            // magnitude.
            w = static_cast<std::uint64_t>(sw < 0 ? -std::int64_t(sw) : sw);
            h = static_cast<std::uint64_t>(sh < 0 ? -std::int64_t(sh) : sh);
        }
    } else {
        // Bytes in none of these forms are not judged here; LoadFile then decides whether it can
        // decode them.
        return false;
    }
    // Each side is below 2^32, so the 64-bit product cannot overflow.
    return w * h > kMaxStylePicturePixels;
}

wxImage loadPicture(const wxString& path) {
    std::vector<unsigned char> bytes;
    if (!readStyleFile(path, bytes) || bytes.empty()) return wxImage();
    // Any path whose lower-cased form contains ".tga" goes to the TGA reader, which does its own
    // checks instead of the header test below.
    if (path.Lower().Contains(".tga")) return readTga(bytes.data(), bytes.size());
    if (announcesTooManyPixels(bytes)) return wxImage();
    ensureImageHandlers();
    wxLogNull quiet;
    wxMemoryInputStream in(bytes.data(), bytes.size());
    wxImage image;
    // wxBITMAP_TYPE_ANY lets the registered handlers recognise the format from the bytes.
    if (!image.LoadFile(in, wxBITMAP_TYPE_ANY)) return wxImage();
    return image;
}

ColourSet makeSet(const wxColour& face, const wxColour& outline, const wxColour& outline2,
                  const wxColour& text) {
    return ColourSet{face, outline, outline2, text};
}

}  // namespace

// ---- KeyboardStyle -----------------------------------------------------------

KeyboardStyle::KeyboardStyle() {
    const wxColour white(255, 255, 255), black(0, 0, 0), light(160, 160, 160), dark(32, 32, 32);
    const wxColour red(255, 0, 0), yellow(255, 255, 0);
    // These colours stay in place for every set that "style.txt" leaves unset.
    sets[0] = makeSet(white, light, dark, black);
    sets[1] = makeSet(red, red, red, yellow);
    sets[2] = makeSet(black, dark, light, white);
    sets[3] = sets[1];
}

wxString KeyboardStyle::description(const wxString& language) const {
    // The description for the language comes first, then the English one, then the style name. For
    // example, with "de" and only description_en set, the English text is returned.
    const wxString& d = language == "de" ? description_de : description_en;
    if (!d.empty()) return d;
    if (!description_en.empty()) return description_en;
    return name;
}

int KeyboardStyle::loadImages() {
    // Pictures are released first, so loading again replaces the lists instead of appending to
    // them.
    releaseImages();
    unreadablePictures.clear();
    int loaded = 0;
    for (int list = 0; list < kImageListCount; ++list) {
        std::vector<wxString> unreadable;
        for (const wxString& path : imageFiles[list]) {
            wxImage picture = loadPicture(path);
            if (!picture.IsOk()) {
                unreadable.push_back(pictureName(path));
                continue;
            }
            StyleImage image(picture);
            NineSlice borders;
            if (parseNineSliceTag(pictureName(path), borders)) image.setBorders(borders);
            images[list].push_back(std::move(image));
            ++loaded;
        }
        // One picture of a list is enough to draw it; a logo that cannot be
        // read leaves the program's own.
        if (list != kImageLogo && images[list].empty())
            unreadablePictures.insert(unreadablePictures.end(), unreadable.begin(), unreadable.end());
    }
    return loaded;
}

void KeyboardStyle::releaseImages() {
    for (auto& list : images) list.clear();
}

void KeyboardStyle::clearImageCaches() {
    for (auto& list : images)
        for (StyleImage& image : list) image.clearCache();
}

// ---- KeyboardStyleList ---------------------------------------------------------

std::vector<KeyboardStyle> KeyboardStyleList::builtinThemes() {
    struct Theme {
        const char* name;
        const char* de;
        const char* en;
        unsigned char bg[3];
        unsigned char up[4][3];  // face, outline, second outline, text
    };
    // Only the background and the up set are given per theme. The highlight sets keep the
    // constructor's colours, and the down set is derived from the up set.
    static const Theme themes[kBuiltinCount] = {
        {"white",
         "Wei\xC3\x9F",
         "White",
         {255, 255, 255},
         {{255, 255, 255}, {160, 160, 160}, {32, 32, 32}, {0, 0, 0}}},
        {"blue",
         "Blau",
         "Blue",
         {22, 187, 225},
         {{41, 43, 131}, {41, 59, 173}, {41, 59, 173}, {255, 255, 255}}},
        {"green",
         "Gr\xC3\xBCn",
         "Green",
         {45, 197, 1},
         {{12, 99, 57}, {17, 144, 69}, {6, 53, 26}, {255, 255, 255}}},
        {"white_black",
         "Wei\xC3\x9F-Schwarz",
         "White-Black",
         {255, 255, 255},
         {{0, 0, 0}, {32, 32, 32}, {160, 160, 160}, {255, 255, 255}}},
        {"black", "Schwarz", "Black", {0, 0, 0}, {{0, 0, 0}, {160, 160, 160}, {32, 32, 32}, {255, 255, 255}}},
        {"black_white",
         "Schwarz-Wei\xC3\x9F",
         "Black-White",
         {0, 0, 0},
         {{255, 255, 255}, {32, 32, 32}, {160, 160, 160}, {0, 0, 0}}},
        {"black_yellow",
         "Schwarz-Gelb",
         "Black-Yellow",
         {255, 255, 0},
         {{255, 255, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
        {"userdefined",
         "Benutzer-definiert",
         "User defined",
         {22, 187, 225},
         {{41, 43, 131}, {41, 59, 173}, {41, 59, 173}, {255, 255, 255}}},
    };
    auto colour = [](const unsigned char* c) { return wxColour(c[0], c[1], c[2]); };
    std::vector<KeyboardStyle> list;
    for (const Theme& t : themes) {
        KeyboardStyle s;
        s.name = t.name;
        // The German texts are UTF-8 byte sequences and are decoded as such.
        s.description_de = wxString::FromUTF8(t.de);
        s.description_en = t.en;
        s.background = colour(t.bg);
        s.sets[0] = makeSet(colour(t.up[0]), colour(t.up[1]), colour(t.up[2]), colour(t.up[3]));
        // sets[1] and sets[3] keep the red face and yellow text set by the KeyboardStyle
        // constructor.
        s.sets[2] = s.sets[0].reversed();
        list.push_back(s);
    }
    return list;
}

// The built-in themes come first, so loadStyles() finds their names and skips loaded styles that
// reuse one of them.
KeyboardStyleList::KeyboardStyleList() : styles_(builtinThemes()) {}

wxString KeyboardStyleList::defaultFolder() { return appState().appDir + "styles/"; }

KeyboardStyle KeyboardStyleList::loadStyleFolder(const wxString& path) {
    KeyboardStyle style;
    style.source = path;
    std::vector<unsigned char> bytes;
    if (!readStyleFile(joinStylePath(path, "style.txt"), bytes))
        return style;  // no name: the caller discards it

    const wxString text = decodeText(bytes);
    size_t start = 0;
    // The "<=" also reads a last line that has no newline: "a\nb" gives "a" and "b". A trailing
    // newline yields one final empty line, which matches nothing.
    while (start <= text.length()) {
        size_t end = text.find('\n', start);
        if (end == wxString::npos) end = text.length();
        wxString line = text.substr(start, end - start);
        // Strips the "\r" of Windows line ends, so values do not end with it.
        if (line.EndsWith("\r")) line.RemoveLast();
        applyStyleLine(style, line);
        start = end + 1;
    }

    for (const wxString& name : listStyleFiles(path)) {
        const int list = imageListForName(name);
        if (list >= 0) style.imageFiles[list].push_back(joinStylePath(path, name));
    }
    // A style counts as having pictures only through key00 or background files; logos and the
    // other key lists do not count.
    style.hasImages = !style.imageFiles[kImageKey00].empty() || !style.imageFiles[kImageBackground].empty();
    return style;
}

int KeyboardStyleList::loadStyles(const wxString& folder) {
    wxLogNull quiet;
    if (folder.empty() || !wxDir::Exists(folder)) return 0;
    wxDir dir(folder);
    if (!dir.IsOpened()) return 0;
    // Makes sure base ends with a separator before names are appended to it.
    const wxString base = (folder.EndsWith("/") || folder.EndsWith("\\")) ? folder : folder + "/";

    std::vector<wxString> folders, archives;
    wxString name;
    for (bool more = dir.GetFirst(&name, wxString(), wxDIR_DIRS); more; more = dir.GetNext(&name))
        folders.push_back(base + name);
    for (bool more = dir.GetFirst(&name, wxString(), wxDIR_FILES); more; more = dir.GetNext(&name)) {
        // Archives get the mark with an empty inner path, so "style.txt" and the pictures are
        // looked up at the archive root.
        if (name.Lower().EndsWith(".zip")) archives.push_back(base + name + kZipMark);
    }
    std::sort(folders.begin(), folders.end());
    std::sort(archives.begin(), archives.end());

    int added = 0;
    auto consider = [&](const wxString& path) {
        KeyboardStyle style = loadStyleFolder(path);
        // Styles without a name, and any later style whose name is already listed (built-in ones
        // included), are dropped. Folders come before archives, each sorted by path, so the first
        // of each name wins.
        if (style.name.empty() || styleIndexByName(style.name, -1) >= 0) return;
        styles_.push_back(std::move(style));
        ++added;
    };
    for (const wxString& path : folders) consider(path);
    for (const wxString& path : archives) consider(path);
    return added;
}

int KeyboardStyleList::styleIndexByName(const wxString& name, int defaultIndex) const {
    for (size_t i = 0; i < styles_.size(); ++i) {
        if (styles_[i].name == name) return int(i);
    }
    return defaultIndex;
}

bool KeyboardStyleList::selectStyle(int index) {
    if (index < 0 || index >= size()) return false;
    // Only the previous style's pictures are released. Selecting the active index again reloads
    // its pictures through loadImages().
    if (index != active_) styles_[active_].releaseImages();
    active_ = index;
    styles_[active_].loadImages();
    // Counted up on every selection, since the pictures handed out may now differ.
    ++pictureGeneration_;
    return true;
}

wxImage KeyboardStyleList::imageFor(int list, int w, int h) {
    if (list < 0 || list >= kImageListCount || w < 1 || h < 1) return wxImage();
    std::vector<StyleImage>& images = styles_[active_].images[list];
    StyleImage* best = nullptr;
    double bestDistance = 0.0;
    // Picks the picture whose width-to-height ratio is closest to the requested one. For example,
    // for 90x30 (3.0), a 100x50 picture (2.0, off by 1.0) beats a 50x50 one (1.0, off by 2.0).
    const double wanted = double(w) / h;
    for (StyleImage& image : images) {
        if (!image.isOk()) continue;
        const double distance = std::fabs(double(image.width()) / image.height() - wanted);
        // The strict "<" keeps the earliest picture on a tie, and that order is the sorted
        // file-name order.
        if (!best || distance < bestDistance) {
            best = &image;
            bestDistance = distance;
        }
    }
    return best ? best->scaled(w, h) : wxImage();
}

wxSize fitPreservingAspect(int w0, int h0, int w, int h) {
    if (w0 < 1 || h0 < 1 || w < 1 || h < 1) return wxSize(0, 0);
    // Relatively wider than the box: full width; otherwise full height.
    if (static_cast<long long>(w0) * h > static_cast<long long>(w) * h0)
        return wxSize(w, std::max(1, int(static_cast<long long>(h0) * w / w0)));
    return wxSize(std::max(1, int(static_cast<long long>(w0) * h / h0)), h);
}

wxImage KeyboardStyleList::logoFor(int w, int h) {
    std::vector<StyleImage>& logos = styles_[active_].images[kImageLogo];
    // The active style's first logo takes precedence. Without one, the program logo is used, if it
    // is set.
    StyleImage* logo = !logos.empty() ? &logos.front() : (programLogo_.isOk() ? &programLogo_ : nullptr);
    if (!logo) return wxImage();
    const wxSize size = fitPreservingAspect(logo->width(), logo->height(), w, h);
    if (size.x < 1 || size.y < 1) return wxImage();
    return logo->scaled(size.x, size.y);
}

void KeyboardStyleList::setProgramLogo(const wxImage& logo) {
    programLogo_ = StyleImage(logo);
    // The logo returned by logoFor() may change, so the picture generation is counted up.
    ++pictureGeneration_;
}

void KeyboardStyleList::clearImageCaches() {
    for (KeyboardStyle& style : styles_) style.clearImageCaches();
    programLogo_.clearCache();
    // The cached copies are dropped from every style, not only the active one, and from the
    // program logo.
    ++pictureGeneration_;
}

void KeyboardStyleList::applyUserColours(const UserColourScheme& scheme) {
    // Only the colours of this theme change; its name, descriptions and pictures stay as they are.
    scheme.applyTo(styles_[kUserDefinedTheme]);
}
