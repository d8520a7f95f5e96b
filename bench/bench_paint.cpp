// Key painting speed: a keyboard of about 80 keys, 3840 pixels wide, in a
// colour theme and in the shipped picture styles.  Prints, per style, the
// time of a full render (every key dirty, cold and warm picture caches), of
// a repaint that only copies the kept key pictures, and of one key redrawn
// after a state change.
//
//   bench_paint [--styles DIR] [--iterations N] [--save FILE.png]
//
// Needs a display (run it under xvfb-run -a).
#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/stdpaths.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/keyboard/key_paint.h"
#include "core/keyboard/style_list.h"

namespace {

// Registered as the application by wxIMPLEMENT_APP_NO_MAIN; main starts the toolkit with
// wxInitializer and never runs an event loop, so OnInit has nothing to set up.
class BenchApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

// The painter reads the spec and keeps the key's drawn result in the picture; markDirty on the
// picture is what makes the next paintKey draw the key again rather than reuse it.
struct BenchKey {
    KeyPaintSpec look;
    KeyPicture picture;
};

// Rows of a full-size keyboard: labels and widths in key units.
std::vector<BenchKey> makeKeyboard(int width, int* height) {
    struct K {
        const char* label;
        double units;
    };
    // Each row spans 15 units except the fifth (14), which sets unit = width / 15; labels are
    // UTF-8 byte strings, turned into wxString by FromUTF8, and one key has an empty label six
    // units wide.
    const std::vector<std::vector<K>> rows = {
        {{"Esc", 1},
         {"F1", 1},
         {"F2", 1},
         {"F3", 1},
         {"F4", 1},
         {"F5", 1},
         {"F6", 1},
         {"F7", 1},
         {"F8", 1},
         {"F9", 1},
         {"F10", 1},
         {"F11", 1},
         {"F12", 1},
         {"Del", 2}},
        {{"^", 1},
         {"1", 1},
         {"2", 1},
         {"3", 1},
         {"4", 1},
         {"5", 1},
         {"6", 1},
         {"7", 1},
         {"8", 1},
         {"9", 1},
         {"0", 1},
         {"\xC3\x9F", 1},
         {"\xC2\xB4", 1},
         {"\xE2\x86\x90", 2}},
        {{"\xE2\x86\xB9", 1.5},
         {"q", 1},
         {"w", 1},
         {"e", 1},
         {"r", 1},
         {"t", 1},
         {"z", 1},
         {"u", 1},
         {"i", 1},
         {"o", 1},
         {"p", 1},
         {"\xC3\xBC", 1},
         {"+", 1},
         {"\xE2\x86\xB5", 1.5}},
        {{"Caps", 1.75},
         {"a", 1},
         {"s", 1},
         {"d", 1},
         {"f", 1},
         {"g", 1},
         {"h", 1},
         {"j", 1},
         {"k", 1},
         {"l", 1},
         {"\xC3\xB6", 1},
         {"\xC3\xA4", 1},
         {"#", 1},
         {"Return", 1.25}},
        {{"Shift", 1.25},
         {"<", 1},
         {"y", 1},
         {"x", 1},
         {"c", 1},
         {"v", 1},
         {"b", 1},
         {"n", 1},
         {"m", 1},
         {",", 1},
         {".", 1},
         {"-", 1},
         {"Shift", 1.75}},
        {{"Ctrl", 1.5},
         {"\xE2\x8A\x9E", 1},
         {"Alt", 1},
         {"", 6},
         {"AltGr", 1},
         {"\xE2\x9A\x99", 1},
         {"\xE2\x86\x91", 1},
         {"\xE2\x86\x93", 1},
         {"Ctrl", 1.5}},
    };
    // At width 3840: unit 256, rowHeight int(153.6) = 153, gap max(2, int(10.24)) = 10; the gap
    // never falls below 2 pixels for narrow widths.
    const double unit = width / 15.0;
    const int rowHeight = int(unit * 0.6);
    const int gap = std::max(2, int(unit * 0.04));
    std::vector<BenchKey> keys;
    int y = gap;
    for (const auto& row : rows) {
        double x = 0;
        for (const K& k : row) {
            BenchKey key;
            // Keys are inset by gap at the left and right and lose 2 * gap in height, with the top
            // at y; a 1-unit key at x = 1 becomes left 266, width 236, height 133.
            key.look.rect =
                wxRect(int(x * unit) + gap, y, int(k.units * unit) - 2 * gap, rowHeight - 2 * gap);
            key.look.label = wxString::FromUTF8(k.label);
            // Every key gets the same code; only the label and the flags differ between keys.
            key.look.code = 0x41;
            if (std::strcmp(k.label, "\xE2\x9A\x99") == 0) key.look.flags = keypaint::kFlagSymbolFont1;
            keys.push_back(std::move(key));
            x += k.units;
        }
        y += rowHeight;
    }
    *height = y + gap;
    return keys;
}

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The background goes over the whole size first, so each key is drawn over it.
void paintAll(KeyPainter& painter, std::vector<BenchKey>& keys, wxMemoryDC& dc, const wxSize& size) {
    painter.paintBackground(dc, size);
    for (BenchKey& k : keys) painter.paintKey(k.look, k.picture, dc);
}

void run(KeyboardStyleList& styles, int index, int iterations, const wxString& save) {
    // An index that cannot be selected prints nothing for that style.
    if (!styles.selectStyle(index)) return;
    const int width = 3840;
    int height = 0;
    std::vector<BenchKey> keys = makeKeyboard(width, &height);
    const wxSize size(width, height);
    wxBitmap buffer(width, height, 24);
    wxMemoryDC dc(buffer);
    KeyPainter painter(styles);
    // Integer division first: 938 / 6 = 156, times 0.36 gives a point size of 56.
    painter.setPointSize(int(height / 6 * 0.6 * 0.6));
    painter.setOutlineWidth(3);

    // Cold: the scaled style pictures are made as the keys are drawn.
    styles.clearImageCaches();
    painter.clearCaches();
    Clock::time_point t = Clock::now();
    // The background picture is scaled and timed on its own; the caches are cleared again below,
    // so the cold figure still includes scaling it.
    const bool hasBackground = styles.imageFor(kImageBackground, width, height).IsOk();
    const double background = msSince(t);
    styles.clearImageCaches();
    t = Clock::now();
    paintAll(painter, keys, dc, size);
    const double cold = msSince(t);

    t = Clock::now();
    for (int i = 0; i < iterations; ++i) {
        // Every picture is marked dirty on each pass, so the full figure redraws every key; the
        // figures are means over the passes, not medians.
        for (BenchKey& k : keys) k.picture.markDirty();
        paintAll(painter, keys, dc, size);
    }
    const double full = msSince(t) / iterations;

    t = Clock::now();
    // No markDirty here: the pictures drawn by the last full pass are reused.
    for (int i = 0; i < iterations; ++i) paintAll(painter, keys, dc, size);
    const double copy = msSince(t) / iterations;

    // One key changes state (hover on, hover off) and is redrawn alone, as
    // the window does for an invalidated key: background of that area, then
    // the key.
    BenchKey& one = keys[keys.size() / 2];
    const int repeats = iterations * 20;
    t = Clock::now();
    for (int i = 0; i < repeats; ++i) {
        one.look.hover = !one.look.hover;
        one.picture.markDirty();
        // The clip keeps the background repaint to this key's rectangle; it is removed before
        // paintKey.
        dc.SetClippingRegion(one.look.rect);
        painter.paintBackground(dc, size);
        dc.DestroyClippingRegion();
        painter.paintKey(one.look, one.picture, dc);
    }
    // Mean per redraw in microseconds: total ms divided by repeats, times 1000.
    const double single = msSince(t) / repeats * 1000.0;

    std::printf(
        "%-12s %3zu keys %dx%d  full cold %7.2f ms  full %7.2f ms  copy only %6.2f ms  one key %7.1f us",
        styles.active().name.utf8_str().data(), keys.size(), width, height, cold, full, copy, single);
    if (hasBackground) std::printf("  (background picture scaled in %.2f ms)", background);
    std::printf("\n");

    if (!save.empty()) {
        // The bitmap is released from the DC before it is converted to an image.
        dc.SelectObject(wxNullBitmap);
        wxFileName out(save);
        // Each style writes its own file: out.png becomes out-<style name>.png.
        out.SetName(out.GetName() + "-" + styles.active().name);
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
        buffer.ConvertToImage().SaveFile(out.GetFullPath(), wxBITMAP_TYPE_PNG);
    }
}

}  // namespace

wxIMPLEMENT_APP_NO_MAIN(BenchApp);

int main(int argc, char** argv) {
    wxString stylesDir;
    wxString save;
    int iterations = 20;
    // Unknown arguments, and an option given without a value, are ignored.
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--styles") && i + 1 < argc)
            stylesDir = wxString::FromUTF8(argv[++i]);
        else if (!std::strcmp(argv[i], "--iterations") && i + 1 < argc)
            iterations = std::max(1, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--save") && i + 1 < argc)
            save = wxString::FromUTF8(argv[++i]);
    }
    // The toolkit sees only the program name, so the benchmark's options never reach it.
    int wxArgc = 1;
    char* wxArgv[] = {argv[0], nullptr};
    wxInitializer init(wxArgc, wxArgv);
    if (!init.IsOk()) {
        std::fprintf(stderr,
                     "bench_paint: the toolkit could not start (is a display set? use xvfb-run -a)\n");
        return 1;
    }

    if (stylesDir.empty()) {
        // The build tree keeps the shipped files beside the program.
        const wxFileName exe(wxStandardPaths::Get().GetExecutablePath());
        // The first of these folders that exists, relative to the executable, is used.
        for (const char* rel : {"../styles", "styles", "../../share/styles"}) {
            wxFileName dir(exe.GetPath() + "/" + rel, "");
            if (dir.DirExists()) {
                stylesDir = dir.GetPath();
                break;
            }
        }
    }

    KeyboardStyleList styles;
    const int found = stylesDir.empty() ? 0 : styles.loadStyles(stylesDir);
    std::printf("bench_paint: %d iterations; %d picture styles from %s\n", iterations, found,
                stylesDir.empty() ? "(none found)" : static_cast<const char*>(stylesDir.utf8_str()));
    // Style 0 is always measured; after it only styles from kBuiltinCount on, so the other
    // built-in indices are skipped.
    run(styles, 0, iterations, save);
    for (int i = KeyboardStyleList::kBuiltinCount; i < styles.size(); ++i) run(styles, i, iterations, save);
    return 0;
}
