/*
 * Applies version-gated repairs to profile values and tracks the one-time dictionary repair flag
 * in the configuration. migrateProfileValues applies each repair only when the stored version code
 * sorts below the version that changed it.
 */
#include "core/config/config_migration.h"

#include "core/config/config_store.h"

bool needsLayoutFlags2Migration(const wxString& storedVersionCode) {
    // Comparing as text works because the codes have a fixed eight digits; for example "01010500"
    // sorts below "01020100".
    return storedVersionCode.compare(kLayoutFlags2ChangedIn) < 0;
}

bool needsPredictionPosMigration(const wxString& storedVersionCode) {
    return storedVersionCode.compare(kPredictionPosChangedIn) < 0;
}

std::uint32_t migrateLayoutFlags2(std::uint32_t flags) {
    // Example: 0x401 keeps bit 0x1 and gains 0x2000, giving 0x2001.
    std::uint32_t result = flags & 0x3BFu;
    if (flags & 0x400u) result |= 0x2000u;
    if (flags & 0x800u) result |= 0x8000u;
    return result;
}

int migratePredictionPos(int position) {
    switch (position) {
    case 0: return 1;
    case 1: return 2;
    case 2: return 0;
    default: return position;
    }
}

ProfileValues migrateProfileValues(const wxString& storedVersionCode, ProfileValues values) {
    if (needsLayoutFlags2Migration(storedVersionCode))
        values.layoutFlags2 = migrateLayoutFlags2(values.layoutFlags2);
    if (needsPredictionPosMigration(storedVersionCode))
        values.predictionPos = migratePredictionPos(values.predictionPos);
    return values;
}

wxString storedVersion2(wxConfigBase* config, const wxString& runningCode) {
    return readText(config, "/version2", runningCode);
}

bool dictionaryRepairPending(wxConfigBase* config) {
    return config && readNumber(config, "/v1110fix", 0) == 0;
}

bool markDictionaryRepaired(wxConfigBase* config) {
    if (!config) return false;
    // Flushing at once records the repair even if the program ends before its next save.
    if (!config->Write("/v1110fix", 1L)) return false;
    return config->Flush();
}
