// What both style fuzz targets check once a style has been read: the list
// takes it unless it has no name or a built-in theme's, and a taken style
// can be selected and drawn from.
#pragma once

#include "core/keyboard/style_list.h"
#include "fuzz_support.h"

namespace fuzz {

inline void checkThroughStyleList(const KeyboardStyle& style, const wxString& folder) {
    KeyboardStyleList list;
    const bool builtinName = list.styleIndexByName(style.name, -1) >= 0;
    const int added = list.loadStyles(folder);
    check(added == (style.name.empty() || builtinName ? 0 : 1), "the style list took the style wrongly");
    if (added == 1) {
        check(list.selectStyle(list.size() - 1), "the new style cannot be selected");
        for (int l = 0; l < kImageListCount; ++l) list.imageFor(l, 37, 23);
        list.logoFor(50, 20);
        list.clearImageCaches();
    }
}

}  // namespace fuzz
