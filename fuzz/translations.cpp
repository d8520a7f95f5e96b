// The translation file reader: the input is one translation file.  Every key
// it stores is a non-empty text without "=" and never the key of the empty
// text; reading the file a second time changes nothing.
#include "core/text/text_manager.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::initialise();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TextTable table;
    TextManager::parseTexts(data, size, table);
    for (const auto& entry : table) {
        fuzz::check(!entry.first.empty(), "an empty key");
        fuzz::check(entry.first.Find('=') == wxNOT_FOUND, "a key with '=':", entry.first);
        fuzz::check(entry.first != "TM_EMPTY", "the key of the empty text was read");
    }

    // Added to a table that already holds texts: the same keys win.
    TextTable again;
    again["TM_EMPTY"] = wxString();
    again["SOME_KEY"] = "before";
    TextManager::parseTexts(data, size, again);
    fuzz::check(again["TM_EMPTY"].empty(), "the empty text was replaced");
    for (const auto& entry : table) {
        auto it = again.find(entry.first);
        fuzz::check(it != again.end() && it->second == entry.second,
                    "a second reading differs:", entry.first);
    }
    return 0;
}
