// Painting speed of the real keyboard: the keyboard model (Mirelboard) with
// the default profile (Automatic standard layout, navigation page, titanium
// style) fitted to 3840 pixels width, painted by the function the keyboard
// window paints with (paintKeyboard): into a back buffer, the background of
// the area, then every visible key that meets the area through its cached
// picture.
//
// Prints medians over the repetitions of
//   - full repaint: every key dirty, the whole window painted;
//   - clean repaint: the whole window painted, every picture only copied;
//   - one key: hover on one key (its state changes, it is marked dirty and
//     its rectangle is repainted).
// The copy of the back buffer to the screen is not part of the figures.
//
//   bench_keyboard_paint [--iterations N] [--width PIXELS] [--style NAME] [--save FILE.png]
//
// Needs a display (run it under xvfb-run -a).
#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/stdpaths.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "core/app/app_state.h"
#include "core/keyboard/key_paint.h"
#include "core/keyboard/keyboard_host.h"
#include "core/keyboard/mirelboard.h"
#include "core/text/text_manager.h"
#include "platform/fake/fake_platform.h"

namespace {

class BenchApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

// The window side of the keyboard: a client area of its own size and the
// rectangle the model asked to repaint.
class BenchHost : public KeyboardHost {
public:
    wxSize client{1, 1};
    wxSize screen{3840, 2160};
    wxRect invalid;

    wxSize clientSize() const override { return client; }
    void setClientSize(int width, int height) override { client = wxSize(width, height); }
    klavo::platform::Rect windowRect() const override { return {0, 0, client.x, client.y}; }
    void moveWindow(int, int) override {}
    wxSize screenSize() const override { return screen; }
    void invalidateRect(const wxRect& rect) override {
        invalid = invalid.IsEmpty() ? rect : invalid.Union(rect);
    }
    void refreshAll() override { invalid = wxRect(client); }
    void requestRelayout() override {}
    void placeAtLockPosition(int) override {}
    void freeze() override {}
    void thaw() override {}
    void setBackgroundColour(const wxColour&) override {}
    void applyTransparency(int) override {}
    void keyMetricsChanged() override {}
    void showProblem(const wxString&) override {}

    wxRect takeInvalid() {
        const wxRect r = invalid;
        invalid = wxRect();
        return r;
    }
};

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    const size_t mid = values.size() / 2;
    std::nth_element(values.begin(), values.begin() + mid, values.end());
    return values[mid];
}

// The folder that holds the shipped "styles" folder: beside the program in
// the build tree, else the source tree's share/.
wxString shippedFilesFolder() {
    const wxFileName exe(wxStandardPaths::Get().GetExecutablePath());
    for (const char* rel : {"..", ".", "../../share"}) {
        wxFileName dir(exe.GetPath() + "/" + rel + "/styles", "");
        if (dir.DirExists()) {
            wxFileName base(exe.GetPath() + "/" + rel, "");
            base.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
            return base.GetPath(wxPATH_GET_VOLUME | wxPATH_GET_SEPARATOR);
        }
    }
    return wxString();
}

}  // namespace

wxIMPLEMENT_APP_NO_MAIN(BenchApp);

int main(int argc, char** argv) {
    int iterations = 30;
    int width = 3840;
    wxString styleName = "titanium";
    wxString save;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--iterations") && i + 1 < argc)
            iterations = std::max(1, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--width") && i + 1 < argc)
            width = std::max(100, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--style") && i + 1 < argc)
            styleName = wxString::FromUTF8(argv[++i]);
        else if (!std::strcmp(argv[i], "--save") && i + 1 < argc)
            save = wxString::FromUTF8(argv[++i]);
    }
    int wxArgc = 1;
    char* wxArgv[] = {argv[0], nullptr};
    wxInitializer init(wxArgc, wxArgv);
    if (!init.IsOk()) {
        std::fprintf(
            stderr,
            "bench_keyboard_paint: the toolkit could not start (is a display set? use xvfb-run -a)\n");
        return 1;
    }

    // The recording platform answers the keyboard's questions with a US
    // keyboard; the shipped styles and the English texts are those of the
    // program.
    auto fake = std::make_unique<klavo::platform::FakePlatform>();
    fake->setLayout("us");
    klavo::platform::install(std::move(fake));
    appState().appDir = shippedFilesFolder();
    addBuiltInTranslations();
    TextManager texts("en", appState().appDir);
    setTextManager(&texts);

    BenchHost host;
    Mirelboard board(host);
    board.start();
    board.selectStyleByName(styleName);
    // Wide enough for the width asked; the height keeps the profile's ratio.
    board.fitToRect(
        -1, -1, width,
        2 * Mirelboard::kOuterBorder + int(board.extentY() * board.scaleRatio() *
                                           (width - 2 * Mirelboard::kOuterBorder) / board.extentX()),
        false, false);
    // The pixel width is truncated: a scale a hair larger gives the last
    // pixel when rounding took it away.
    if (host.client.x == width - 1) {
        board.setScale(board.scaleX() * (1.0 + 1e-9), 0.0, false);
        board.updateSize(true);
    }
    const wxSize size = host.client;
    int shown = 0;
    for (const auto& key : board.keys())
        if (key->visible && (key->layerBit & board.layers().visible)) ++shown;

    wxBitmap buffer = createKeyboardBuffer(size);

    // First paint: the style's pictures are scaled to the key sizes.
    board.markAllDirty();
    Clock::time_point t = Clock::now();
    paintKeyboard(board, buffer, wxRect(size));
    const double first = msSince(t);

    std::vector<double> full, clean, one;
    for (int i = 0; i < iterations; ++i) {
        board.markAllDirty();
        t = Clock::now();
        paintKeyboard(board, buffer, wxRect(size));
        full.push_back(msSince(t));

        t = Clock::now();
        paintKeyboard(board, buffer, wxRect(size));
        clean.push_back(msSince(t));
    }

    // As after a rebuild of the keys: the scaled pictures are made anew (the
    // fonts and the toolkit are warm by now).
    std::vector<double> rebuilt;
    for (int i = 0; i < std::max(1, iterations / 5); ++i) {
        board.styles().clearImageCaches();
        board.painter().clearCaches();
        board.markAllDirty();
        t = Clock::now();
        paintKeyboard(board, buffer, wxRect(size));
        rebuilt.push_back(msSince(t));
    }

    // A letter key in the middle of the keyboard: the pointer enters and
    // leaves it in turn.
    KeyboardKey* key = board.findKey('G');
    if (!key) {
        std::fprintf(stderr, "bench_keyboard_paint: the layout has no G key\n");
        return 1;
    }
    host.takeInvalid();
    for (int i = 0; i < iterations * 20; ++i) {
        t = Clock::now();
        key->hover = !key->hover;
        board.invalidateKey(*key);
        paintKeyboard(board, buffer, host.takeInvalid());
        one.push_back(msSince(t));
    }

    std::printf("bench_keyboard_paint: layout %s, style %s, %d keys shown of %d, %dx%d pixels, label %d pt\n",
                static_cast<const char*>(wxString(layoutAt(board.activeLayoutIndex())->id).utf8_str()),
                static_cast<const char*>(board.styles().active().name.utf8_str()), shown, board.keyCount(),
                size.x, size.y, board.painter().pointSize());
    std::printf("  first paint of the process         %8.2f ms  (fonts loaded, pictures scaled)\n", first);
    std::printf(
        "  paint after the caches are cleared %8.2f ms  (median of %zu; pictures scaled, as after a "
        "rebuild)\n",
        median(rebuilt), rebuilt.size());
    std::printf("  full repaint, every key dirty      %8.2f ms  (median of %d)\n", median(full), iterations);
    std::printf("  repaint, pictures only copied      %8.2f ms  (median of %d)\n", median(clean), iterations);
    std::printf("  one key changes state, repainted   %8.3f ms  (median of %d, key %dx%d)\n", median(one),
                iterations * 20, key->rect.width, key->rect.height);

    if (!save.empty()) {
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
        buffer.ConvertToImage().SaveFile(save, wxBITMAP_TYPE_PNG);
    }
    setTextManager(nullptr);
    return 0;
}
