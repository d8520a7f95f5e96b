// The looks of the keyboard: built-in colour themes and the style folders
// and zip archives found in the program's "styles" folder.
#pragma once

#include <wx/colour.h>
#include <wx/image.h>
#include <wx/string.h>

#include <vector>

#include "core/keyboard/style_colour.h"
#include "core/keyboard/style_image.h"

// Indexes of a style's picture lists.  The key faces are indexed by state:
// hover + 2 * down.
enum StyleImageList {
    kImageKey00 = 0,  // up
    kImageKey01 = 1,  // up, hovered
    kImageKey10 = 2,  // down
    kImageKey11 = 3,  // down, hovered
    kImageBackground = 4,
    kImageLogo = 5,
    kImageListCount = 6,
};

struct KeyboardStyle {
    KeyboardStyle();

    // Index of the colour set and of the key-face picture list for a state.
    static int stateIndex(bool down, bool hover) { return (down ? 2 : 0) + (hover ? 1 : 0); }

    wxString name;  // identifier, compared exactly
    wxString description_de;
    wxString description_en;
    wxColour background{255, 255, 255};
    wxColour overlay{0, 0, 0};  // tint of the move overlay
    int overlayAlpha = 96;      // 0..255
    ColourSet sets[4];          // up, up hovered, down, down hovered
    // Label box as fractions of the key size.
    double print_x_offset = 0.0;
    double print_y_offset = 0.0;
    double print_width = 1.0;
    double print_height = 1.0;
    // Paths of the pictures, per list (a path inside a zip archive is the
    // archive's path, "#zip:", and the entry name).
    std::vector<wxString> imageFiles[kImageListCount];
    // Loaded pictures; only the active style holds any.
    std::vector<StyleImage> images[kImageListCount];
    // The key00 or the background list is not empty.
    bool hasImages = false;
    // Where the style was found: its folder, or "archive.zip#zip:".
    wxString source;
    // After loadImages(): the names of the pictures that could not be read
    // in each list of key faces or background of which not one picture
    // could be read.  Those keys (or the background) would be drawn without
    // a face; empty for a sound style.
    std::vector<wxString> unreadablePictures;

    // The style's pictures were loaded and it cannot be drawn as it is meant.
    bool broken() const { return !unreadablePictures.empty(); }

    // Display name for a two-letter language code: German for "de", else
    // English (falling back to the name when it is empty).
    wxString description(const wxString& language) const;

    // Loads every remembered picture path into its list (a file that cannot
    // be read is skipped, and noted in unreadablePictures when its list ends
    // up empty); returns the number of pictures loaded.
    int loadImages();
    void releaseImages();
    void clearImageCaches();
};

class KeyboardStyleList {
public:
    static constexpr int kBuiltinCount = 8;
    static constexpr int kUserDefinedTheme = 7;

    // The list starts with the eight built-in themes; the first is active.
    KeyboardStyleList();

    // The built-in themes in list order.
    static std::vector<KeyboardStyle> builtinThemes();

    // Appends the styles found in `folder`: first its sub-folders, then its
    // "*.zip" files, each in name order.  A style without a name, or with the
    // name of a style already in the list, is discarded.  Returns the number
    // of styles appended (0 for a missing folder).
    int loadStyles(const wxString& folder);
    // The program folder's "styles" folder.
    static wxString defaultFolder();

    // Builds a style from a folder, or from a path inside a zip archive
    // ("archive.zip#zip:" for its top level).  A style without "style.txt"
    // comes back with an empty name.
    static KeyboardStyle loadStyleFolder(const wxString& path);

    int size() const { return int(styles_.size()); }
    const KeyboardStyle& at(int index) const { return styles_.at(index); }
    KeyboardStyle& at(int index) { return styles_.at(index); }

    // Position of the first style named exactly `name`, else `defaultIndex`.
    int styleIndexByName(const wxString& name, int defaultIndex) const;

    // Makes the style at `index` active and loads its pictures; when the
    // index changes, the pictures of the previous style are released first.
    // An index outside the list is ignored (false).  The caller sets the
    // window's background colour and redraws the keys.
    bool selectStyle(int index);
    int activeIndex() const { return active_; }
    KeyboardStyle& active() { return styles_[active_]; }
    const KeyboardStyle& active() const { return styles_[active_]; }

    // The picture of the active style's list drawn at w x h: the candidate
    // whose width/height ratio is closest to w/h (the first of equals), scaled
    // through its cache.  An invalid image when the list is empty.
    wxImage imageFor(int list, int w, int h);
    // The active style's first logo (else the program logo) scaled to fit in
    // w x h with its aspect ratio kept: full width when the logo is
    // relatively wider than the box, else full height.  The caller centres it.
    wxImage logoFor(int w, int h);
    // The program's own logo, used when the active style has none.
    void setProgramLogo(const wxImage& logo);

    // Empties the scaled copies of every loaded picture (at every key build).
    void clearImageCaches();
    // Counts the changes of the pictures imageFor and logoFor hand out (a
    // style selected, the scaled copies emptied, the program logo set): what
    // was made from them before a change is out of date.
    unsigned pictureGeneration() const { return pictureGeneration_; }

    // Applies the user's colour scheme to the "userdefined" theme.
    void applyUserColours(const UserColourScheme& scheme);

private:
    std::vector<KeyboardStyle> styles_;
    int active_ = 0;
    StyleImage programLogo_;
    unsigned pictureGeneration_ = 0;
};

// Size of a w0 x h0 picture fitted into w x h with its aspect ratio kept.
wxSize fitPreservingAspect(int w0, int h0, int w, int h);
