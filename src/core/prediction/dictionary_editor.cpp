#include "core/prediction/dictionary_editor.h"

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
    return t.rowCount() > 0 ? t.number(0, 0) : -1;
}

int DictionaryEditor::deleteWords(const std::vector<wxString>& words) {
    if (!prediction_.isOpen()) return 0;
    DictionaryDatabase& db = prediction_.database();
    if (!db.execute("BEGIN;")) return 0;
    int deleted = 0;
    bool ok = true;
    // From the last to the first, as the list removes them.
    for (auto it = words.rbegin(); it != words.rend(); ++it) {
        const long id = wordId(*it);
        if (id < 0) continue;
        ok = db.executef("DELETE FROM words WHERE id=%d", id) &&
             db.executef("DELETE FROM links WHERE left_id=%d OR right_id=%d", id, id) && ok;
        ++deleted;
    }
    // Half a deletion (a word gone, its links left) is never kept.
    if (!ok || !db.execute("END;")) {
        db.execute("ROLLBACK;");
        return 0;
    }
    return deleted;
}

bool DictionaryEditor::correctWord(const wxString& selected, const wxString& corrected) {
    if (corrected.empty() || !prediction_.isOpen()) return false;
    DictionaryDatabase& db = prediction_.database();
    const long s = wordId(selected);
    if (s < 1) return false;
    const long t = wordId(corrected);
    if (t < 1 || t == s) return db.executef("UPDATE words SET word='%q' WHERE id=%d", corrected, s);
    // The three statements stand or fall together.
    if (!db.execute("BEGIN;")) return false;
    const bool ok = db.executef("DELETE FROM words WHERE id=%d", s) &&
                    db.executef("UPDATE links SET left_id=%d WHERE left_id=%d", t, s) &&
                    db.executef("UPDATE links SET right_id=%d WHERE right_id=%d", t, s);
    if (!ok || !db.execute("END;")) {
        db.execute("ROLLBACK;");
        return false;
    }
    return true;
}
