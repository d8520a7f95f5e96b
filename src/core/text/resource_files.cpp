// Built-in resources as "memory:" files, images and bitmaps.
#include "core/resources/embedded.h"
#include "core/text/text_manager.h"

#include <wx/filesys.h>
#include <wx/fs_mem.h>
#include <wx/imaggif.h>
#include <wx/imagjpeg.h>
#include <wx/imagpng.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include <memory>

namespace {

// The resource table is searched by the UTF-8 bytes of the name.
klavo::resources::Blob findResource(const wxString& name) {
    return klavo::resources::find(name.utf8_str().data());
}

}  // namespace

void ensureMemoryFileSystem() {
    // The probe path only tests whether some handler already accepts "memory:" paths, so repeated
    // calls register a single handler.
    if (!wxFileSystem::HasHandlerForPath("memory:probe")) wxFileSystem::AddHandler(new wxMemoryFSHandler);
}

bool addResourceFile(const wxString& name, const wxString& memName) {
    klavo::resources::Blob blob = findResource(name);
    if (!blob) return false;
    const wxString fileName = memName.empty() ? name : memName;

    ensureMemoryFileSystem();
    {
        // The memory file system refuses to add a name twice; replace it.
        wxFileSystem fs;
        std::unique_ptr<wxFSFile> existing(fs.OpenFile("memory:" + fileName));
        // The open handle is released before the name is removed from the table.
        if (existing) {
            existing.reset();
            wxMemoryFSHandler::RemoveFile(fileName);
        }
    }
    wxMemoryFSHandler::AddFile(fileName, blob.data, blob.size);
    return true;
}

bool addBuiltInTranslations() {
    // Each file is added in its own statement, so a missing one does not stop the others from
    // being tried.
    bool de = addResourceFile("texts_de", "Klavo_de.txt");
    bool en = addResourceFile("texts_en", "Klavo_en.txt");
    bool sl = addResourceFile("texts_sl", "Klavo_sl.txt");
    return de && en && sl;
}

void ensureImageHandlers() {
    // Each handler is added only when its type has none, so repeated calls do not stack
    // duplicates.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    if (!wxImage::FindHandler(wxBITMAP_TYPE_GIF)) wxImage::AddHandler(new wxGIFHandler);
    if (!wxImage::FindHandler(wxBITMAP_TYPE_JPEG)) wxImage::AddHandler(new wxJPEGHandler);
}

wxImage decodeImage(const void* data, std::size_t size) {
    // Null or empty input returns an invalid image without registering any handlers.
    if (!data || size == 0) return wxImage();
    ensureImageHandlers();
    wxMemoryInputStream in(data, size);
    wxImage image;
    {
        // Failure is the caller's to report; the decoders would log their own.
        wxLogNull quiet;
        // wxBITMAP_TYPE_ANY lets the registered handlers recognise the format from the bytes.
        if (!image.LoadFile(in, wxBITMAP_TYPE_ANY)) return wxImage();
    }
    return image;
}

wxImage loadResourceImage(const wxString& name) {
    klavo::resources::Blob blob = findResource(name);
    if (!blob) return wxImage();
    return decodeImage(blob.data, blob.size);
}

wxBitmap loadResourceBitmap(const wxString& name) {
    wxImage image = loadResourceImage(name);
    // A missing or undecodable resource yields a default bitmap instead of converting an invalid
    // image.
    if (!image.IsOk()) return wxBitmap();
    return wxBitmap(image);
}
