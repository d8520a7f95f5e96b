/*
 * Carries out the walk over a key table. recordPasses applies the three mask tests, and next()
 * moves pos_ forward record by record, skipping each failed group by counting nesting depth, until
 * the first end marker sets ended_. walkLayout runs one walker to the end and collects the indices
 * it yields.
 */
#include "core/keyboard/layout_walker.h"

bool recordPasses(const KeyTemplate& rec, uint32_t flags) {
    if ((flags & rec.layoutMask) == 0) return false;
    if (rec.requireMask != 0 && (flags & rec.requireMask) == 0) return false;
    if ((flags & rec.excludeMask) != 0) return false;
    return true;
}

LayoutWalker::LayoutWalker(const KeyTemplate* table, uint32_t effectiveFlags)
    : table_(table), flags_(effectiveFlags), ended_(table == nullptr) {}

bool LayoutWalker::next() {
    while (!ended_) {
        const int i = pos_++;
        const KeyTemplate& rec = table_[i];
        if (rec.code == SC_END) {
            ended_ = true;
            break;
        }
        if (!recordPasses(rec, flags_)) {
            if (rec.code == SC_GROUP_BEGIN) {
                int depth = 1;
                while (depth > 0) {
                    const int32_t c = table_[pos_].code;
                    // The skip stops on the end marker without consuming it, so the outer loop
                    // still reads that marker and sets ended_, even inside an unbalanced group.
                    if (c == SC_END) break;  // the end marker is read by the outer loop
                    ++pos_;
                    if (c == SC_GROUP_BEGIN)
                        ++depth;
                    else if (c == SC_GROUP_END)
                        --depth;
                }
            }
            continue;
        }
        if (recordLayerIgnored(rec.layer)) continue;
        if (rec.code == SC_GROUP_BEGIN || rec.code == SC_GROUP_END) continue;
        index_ = i;
        return true;
    }
    index_ = -1;
    return false;
}

std::vector<int> walkLayout(const KeyTemplate* table, uint32_t effectiveFlags) {
    std::vector<int> out;
    LayoutWalker w(table, effectiveFlags);
    while (w.next()) out.push_back(w.index());
    return out;
}
