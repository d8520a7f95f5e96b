// Walks a key table for a set of effective flags and yields the records that
// take part in building the keyboard, in table order.
//
// Selection rules, for each record in order:
//  1. A record fails if effectiveFlags & layoutMask is 0, or requireMask is
//     nonzero and effectiveFlags & requireMask is 0, or effectiveFlags &
//     excludeMask is nonzero.
//  2. A failing group begin (-31) skips everything up to its matching group
//     end (-32), counting nested groups; an end marker stops the skipping.
//  3. Any other failing record is skipped alone.
//  4. A passing record whose layer is 8 or more without bit 15 is skipped.
//  5. The first end marker (code 0) ends the walk, whatever its masks say,
//     so a walk never runs past the end of a table.
// Passing group begin / end records do nothing and are not yielded.
#pragma once

#include "core/keyboard/layout_tables.h"

#include <vector>

// True if the record passes the three mask tests for these flags.
bool recordPasses(const KeyTemplate& rec, uint32_t effectiveFlags);

class LayoutWalker {
public:
    LayoutWalker(const KeyTemplate* table, uint32_t effectiveFlags);

    // Moves to the next used record; false once the table has ended.
    bool next();

    // The current record (valid after next() returned true).
    const KeyTemplate& record() const { return table_[index_]; }
    // Its index in the table.
    int index() const { return index_; }
    int code() const { return record().code; }
    // A key (code >= 1) rather than a structure command (code < 0).
    bool isKey() const { return record().code >= 1; }
    bool isStructure() const { return record().code < 0; }
    // Layer the key belongs to (bit 15 removed) and layer whose frame it uses.
    int layer() const { return recordLayer(record().layer); }
    int frameLayer() const { return recordFrameLayer(record().layer); }
    uint32_t flags() const { return flags_; }

private:
    const KeyTemplate* table_;
    uint32_t flags_;
    int index_ = -1;
    int pos_ = 0;  // next record to look at
    bool ended_ = false;
};

// Indices of all records a walk yields, in order.
std::vector<int> walkLayout(const KeyTemplate* table, uint32_t effectiveFlags);
