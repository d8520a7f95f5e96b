// Repairs of values written by older versions.  The keyboard model runs them
// after reading the active profile, with the version code the file was last
// written by ("/version2", read before start-up overwrites it).  Version
// codes are eight digits, two per component, and are compared as text.
#pragma once

#include <wx/confbase.h>
#include <wx/string.h>

#include <cstdint>

// Files written before this version keep "layoutflags2" in the old layout.
inline constexpr const char* kLayoutFlags2ChangedIn = "01020100";
// Files written before this version number "prediction_pos" differently.
inline constexpr const char* kPredictionPosChangedIn = "01030215";

bool needsLayoutFlags2Migration(const wxString& storedVersionCode);
bool needsPredictionPosMigration(const wxString& storedVersionCode);

// The bits 0x3BF keep their place, 0x400 moves to 0x2000 and 0x800 to
// 0x8000; every other bit is cleared.
std::uint32_t migrateLayoutFlags2(std::uint32_t flags);
// 0 becomes 1, 1 becomes 2, 2 becomes 0; other values stay.
int migratePredictionPos(int position);

// Both repairs of the active profile, each applied when the stored version
// needs it.
struct ProfileValues {
    std::uint32_t layoutFlags2;
    int predictionPos;
};
ProfileValues migrateProfileValues(const wxString& storedVersionCode, ProfileValues values);

// The version code of the program that wrote the file last; runningCode when
// the key is absent.
wxString storedVersion2(wxConfigBase* config, const wxString& runningCode);

// Whether the one-time dictionary repair still has to run ("/v1110fix" is 0,
// absent or not a number).  False without configuration.
bool dictionaryRepairPending(wxConfigBase* config);
// Records that the repair ran: "/v1110fix" := 1, written to disk at once.
bool markDictionaryRepaired(wxConfigBase* config);
