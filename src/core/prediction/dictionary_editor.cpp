#include "core/prediction/dictionary_editor.h"

#include <wx/config.h>

#include "core/config/config_store.h"
#include "core/prediction/word_prediction.h"

namespace {

// The built-in first-letter groups after "@".
const char* const kBuiltInGroups[] = {
    "AaÀÁÂÃÄÅÆàáâãäåæĀāĂăĄą",
    "Bb",
    "CcÇçĆćĈĉĊċČč",
    "DdĎďĐđ",
    "EeÈÉÊËÐèéêëðĒēĖėĘęĚě",
    "Ffƒ",
    "GgĜĝĞğĠġĢǵ",
    "HhĤĥĦħ",
    "IiÌÍÎÏìíîïĨĩĪīĮįİıĲĳ",
    "JjĴĵ",
    "KkĶķĸ",
    "LlĹĺĻļĽľĿŀŁł",
    "Mm",
    "NnÑñŃńŅņŇňŉ",
    "OoÒÓÔÕÖØòóôõöøŌōŐőŒœ",
    "Pp",
    "Qq",
    "RrŔŕŖŗŘř",
    "SsßŚśŜŝŞşŠš",
    "TtŢţŤťŦŧ",
    "UuÙÚÛÜùúûüŨũŪūŬŭŮůŰűŲų",
    "Vv",
    "WwŴŵ",
    "Xx",
    "YyÝýÿŶŷŸ",
    "ZzŹźŻŽžƵ",
};

}  // namespace

DictionaryPageOptions DictionaryPageOptions::read(wxConfigBase* config) {
    DictionaryPageOptions o;
    o.list.showOnlyUsed = readFlag(config, "/dictionary_showonlyused", o.list.showOnlyUsed);
    o.list.sortByUsage = readFlag(config, "/dictionary_sortbyusage", o.list.sortByUsage);
    o.confirmDelete = readFlag(config, "/dictionary_confirmdelete", o.confirmDelete);
    return o;
}

void DictionaryPageOptions::write(wxConfigBase* config) const {
    if (!config) return;
    config->Write("/dictionary_showonlyused", list.showOnlyUsed ? 1 : 0);
    config->Write("/dictionary_sortbyusage", list.sortByUsage ? 1 : 0);
    config->Write("/dictionary_confirmdelete", confirmDelete ? 1 : 0);
}

std::vector<wxString> DictionaryEditor::letterGroups() const {
    std::vector<wxString> groups{"@"};
    if (prediction_.isOpen()) {
        ResultTable rows =
            prediction_.database().query("SELECT value FROM info WHERE key='letter' ORDER BY value");
        for (int r = 0; r < rows.rowCount(); ++r)
            if (!rows.text(r, 0).empty()) groups.push_back(rows.text(r, 0));
        if (groups.size() > 1) return groups;
    }
    for (const char* g : kBuiltInGroups) groups.push_back(wxString::FromUTF8(g));
    return groups;
}

wxUniChar DictionaryEditor::smallestGroupCharacter(const std::vector<wxString>& groups) {
    wxUniChar smallest = 0;
    bool any = false;
    for (const wxString& g : groups) {
        for (wxUniChar c : g) {
            if (!any || c.GetValue() < smallest.GetValue()) smallest = c;
            any = true;
        }
    }
    return smallest;
}

std::vector<wxString> DictionaryEditor::listWords(int group, const WordListOptions& options) const {
    std::vector<wxString> words;
    if (!prediction_.isOpen() || group < 0) return words;
    const std::vector<wxString> groups = letterGroups();
    if (group >= static_cast<int>(groups.size())) return words;
    DictionaryDatabase& db = prediction_.database();
    const char* condition = options.showOnlyUsed ? "last_used>0 AND" : "";
    // The first character of a word, compared by its code (no collation).
    ResultTable rows;
    if (group == 0) {
        rows = db.queryf("SELECT id, word FROM words WHERE %s SUBSTR(word,1,1)<'%q' ORDER BY %s", condition,
                         wxString(smallestGroupCharacter(groups)),
                         options.sortByUsage ? "usage_counter, word" : "word");
    } else {
        // Each character of the group as a quoted text: a group read from
        // the dictionary file may hold a quote.
        std::string list;
        for (wxUniChar c : groups[group]) {
            if (!list.empty()) list += ",";
            list += sqlFormat("'%q'", wxString(c));
        }
        rows = db.queryf(
            "SELECT id, word FROM words WHERE %s SUBSTR(word,1,1) IN (%s) ORDER BY word COLLATE NOCASE",
            condition, list);
    }
    for (int r = 0; r < rows.rowCount(); ++r) {
        const wxString& w = rows.text(r, 1);
        if (!w.StartsWith("$")) words.push_back(w);
    }
    return words;
}

long DictionaryEditor::wordId(const wxString& word) const {
    ResultTable t = prediction_.database().queryf("SELECT id FROM words WHERE word='%q'", word);
    if (!t.ok()) return kLookupFailed;
    return t.rowCount() > 0 ? t.number(0, 0) : -1;
}

int DictionaryEditor::deleteWords(const std::vector<wxString>& words) {
    if (!prediction_.isOpen()) return 0;
    DictionaryDatabase& db = prediction_.database();
    if (!db.execute("BEGIN;")) return -1;
    int deleted = 0;
    bool ok = true;
    // From the last to the first, as the list removes them.
    for (auto it = words.rbegin(); ok && it != words.rend(); ++it) {
        const long id = wordId(*it);
        if (id == kLookupFailed) ok = false;
        if (id < 0) continue;
        ok = db.executef("DELETE FROM words WHERE id=%d", id) &&
             db.executef("DELETE FROM links WHERE left_id=%d OR right_id=%d", id, id);
        ++deleted;
    }
    // Half a deletion (a word gone, its links left) is never kept.
    if (!ok || !db.execute("END;")) {
        db.execute("ROLLBACK;");
        return -1;
    }
    if (deleted > 0) prediction_.dictionaryEdited();
    return deleted;
}

Correction DictionaryEditor::correctWord(const wxString& selected, const wxString& corrected) {
    if (corrected.empty() || !prediction_.isOpen()) return Correction::Nothing;
    DictionaryDatabase& db = prediction_.database();
    const long s = wordId(selected);
    if (s == kLookupFailed) return Correction::Failed;
    if (s < 1) return Correction::Nothing;
    const long t = wordId(corrected);
    if (t == kLookupFailed) return Correction::Failed;
    if (t < 1 || t == s) {
        if (!db.executef("UPDATE words SET word='%q' WHERE id=%d", corrected, s)) return Correction::Failed;
        prediction_.dictionaryEdited();
        return Correction::Renamed;
    }
    // The statements stand or fall together.
    if (!db.execute("BEGIN;")) return Correction::Failed;
    // For one side of the links ("left" or "right"; the other side is
    // "right" or "left"): a link of s whose other end t already links to
    // adds its counts to t's link and goes; the rest are moved to t.
    auto mergeLinks = [&](const char* side, const char* other) {
        return db.executef(
                   "UPDATE links SET usage_counter=usage_counter+(SELECT SUM(o.usage_counter) FROM "
                   "links o WHERE o.%s_id=%d AND o.%s_id=links.%s_id), last_used=MAX(last_used, "
                   "(SELECT MAX(o.last_used) FROM links o WHERE o.%s_id=%d AND o.%s_id=links.%s_id)), "
                   "score=MAX(score, (SELECT MAX(o.score) FROM links o WHERE o.%s_id=%d AND "
                   "o.%s_id=links.%s_id)) WHERE %s_id=%d AND %s_id IN (SELECT %s_id FROM links WHERE "
                   "%s_id=%d)",
                   side, s, other, other, side, s, other, other, side, s, other, other, side, t, other, other,
                   side, s) &&
               db.executef(
                   "DELETE FROM links WHERE %s_id=%d AND %s_id IN (SELECT %s_id FROM links WHERE "
                   "%s_id=%d)",
                   side, s, other, other, side, t) &&
               db.executef("UPDATE links SET %s_id=%d WHERE %s_id=%d", side, t, side, s);
    };
    const bool ok = db.executef(
                        "UPDATE words SET usage_counter=usage_counter+(SELECT usage_counter FROM words "
                        "WHERE id=%d), last_used=MAX(last_used, (SELECT last_used FROM words WHERE "
                        "id=%d)) WHERE id=%d",
                        s, s, t) &&
                    db.executef("DELETE FROM words WHERE id=%d", s) && mergeLinks("left", "right") &&
                    mergeLinks("right", "left");
    if (!ok || !db.execute("END;")) {
        db.execute("ROLLBACK;");
        return Correction::Failed;
    }
    prediction_.dictionaryEdited();
    return Correction::Merged;
}
