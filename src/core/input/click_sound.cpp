/*
 * Holds one click sound, either the bytes of a built-in resource or the path of a file, and plays
 * whichever is held through the platform's sound service.
 */
#include "core/input/click_sound.h"

#include <wx/filename.h>

#include <cstdio>

#include "core/resources/embedded.h"
#include "platform/platform.h"

bool ClickSound::load(int mode, const wxString& externalPath) {
    // The previous sound is dropped first, so any failure below leaves nothing loaded and mode()
    // at -1.
    unload();
    if (mode >= 1 && mode <= kBuiltInCount) {
        char name[16];
        // Mode 3, for example, looks up the resource named "click3".
        std::snprintf(name, sizeof name, "click%d", mode);
        const klavo::resources::Blob blob = klavo::resources::find(name);
        if (!blob) return false;
        data_.assign(blob.data, blob.data + blob.size);
    } else if (mode == 0) {
        if (externalPath.empty() || !wxFileName::FileExists(externalPath)) return false;
        // The path is converted to the file system's narrow encoding, and an empty result counts
        // as a failure.
        file_ = std::string(externalPath.fn_str());
        if (file_.empty()) return false;
    } else {
        return false;
    }
    mode_ = mode;
    return true;
}

void ClickSound::unload() {
    mode_ = -1;
    data_.clear();
    file_.clear();
}

bool ClickSound::play() const {
    // Built-in data is tried first; load() never fills both members.
    if (!data_.empty()) return klavo::platform::get().sound().playSoundData(data_);
    if (!file_.empty()) return klavo::platform::get().sound().playSoundFile(file_);
    return false;
}
