// Renders an HTML page with the toolkit's HTML engine into a PNG picture, as
// a reader of the page would see its text (the engine ignores the page's
// style sheet).  Used by tools/screenshot-quick-help.sh.
//
// usage: html_snapshot PAGE.html OUT.png [WIDTH]
#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/html/htmprint.h>
#include <wx/image.h>

#include <cstdio>

class SnapshotApp : public wxApp {
public:
    bool OnInit() override {
        if (argc < 3) {
            std::fprintf(stderr, "usage: html_snapshot PAGE.html OUT.png [WIDTH]\n");
            return false;
        }
        long width = 900;
        if (argc > 3) wxString(argv[3]).ToLong(&width);
        wxInitAllImageHandlers();
        const wxFileName file(argv[1]);
        wxString html;
        wxFFile in(file.GetFullPath(), "rb");
        if (!in.IsOpened() || !in.ReadAll(&html, wxConvUTF8)) return false;
        const int margin = 24;
        wxHtmlDCRenderer renderer;
        wxBitmap probe(int(width), 100);
        wxMemoryDC measure(probe);
        renderer.SetDC(&measure);
        renderer.SetFonts(wxEmptyString, wxEmptyString, nullptr);
        renderer.SetSize(int(width) - 2 * margin, 100000);
        renderer.SetHtmlText(html, file.GetPath(), true);
        const int height = renderer.GetTotalHeight() + 2 * margin;
        measure.SelectObject(wxNullBitmap);

        wxBitmap bitmap(int(width), height, 24);
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        renderer.SetDC(&dc);
        renderer.SetSize(int(width) - 2 * margin, height);
        renderer.SetHtmlText(html, file.GetPath(), true);
        renderer.Render(margin, margin, 0);
        dc.SelectObject(wxNullBitmap);
        status_ = bitmap.ConvertToImage().SaveFile(argv[2], wxBITMAP_TYPE_PNG) ? 0 : 1;
        return true;
    }
    // Nothing to run: the picture is written; the exit code tells whether.
    int OnRun() override { return status_; }

private:
    int status_ = 1;
};

wxIMPLEMENT_APP(SnapshotApp);
