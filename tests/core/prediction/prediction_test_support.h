// Shared helpers of the prediction tests: a temporary program folder and data
// folder, dictionaries written with plain SQLite, and a recording UI.
#pragma once

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/string.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/app/app_state.h"
#include "core/prediction/collation.h"
#include "core/prediction/dictionary_ui.h"
#include "core/prediction/word_prediction.h"

// After wxsqlite3.h, whose enumerations reuse some of SQLite's macro names.
#include <sqlite3.h>

namespace predtest {

// Counts the statements with LIKE that a connection runs: the plain
// statements' prefix and word searches, which the look-ups never run.
// Installed with sqlite3_trace_v2(handle, SQLITE_TRACE_STMT, &LikeCounter::hook, &counter).
struct LikeCounter {
    int count = 0;
    static int hook(unsigned, void* self, void* statement, void*) {
        const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(statement));
        if (sql && std::strstr(sql, " LIKE ")) ++static_cast<LikeCounter*>(self)->count;
        return 0;
    }
};

struct WordRow {
    int id;
    std::string word;
    int usage;
    int lastUsed;
    int score = 0;
};

struct LinkRow {
    int left;
    int right;
    int usage;
    int lastUsed;
    int score = 0;
};

class RecordingUi : public DictionaryUi {
public:
    void showMessage(const wxString& text, const wxString& caption) override {
        messages.push_back(text);
        captions.push_back(caption);
    }
    void beginProgress(const wxString& title, const wxString& message, int maximum) override {
        progressTitle = title;
        progressMessage = message;
        progressMaximum = maximum;
        ++progressBegun;
    }
    void updateProgress(int value) override { progressValues.push_back(value); }
    void endProgress() override { ++progressEnded; }
    void addInfo(const wxString& line) override { infos.push_back(line); }

    bool hasInfo(const wxString& start) const {
        for (const auto& l : infos)
            if (l.StartsWith(start)) return true;
        return false;
    }

    std::vector<wxString> messages, captions, infos;
    wxString progressTitle, progressMessage;
    int progressMaximum = -1, progressBegun = 0, progressEnded = 0;
    std::vector<int> progressValues;
};

// A raw SQLite connection with the dictionary collations of a language, for
// preparing and inspecting files behind the program's back.
class RawDb {
public:
    RawDb(const wxString& path, const wxString& language = "en")
        : useCase_(collationLocaleFor(language, "en_US"), CollationUseCase),
          noCase_(collationLocaleFor(language, "en_US"), CollationIgnoreCase) {
        if (sqlite3_open(path.utf8_str(), &db_) != SQLITE_OK) {
            ADD_FAILURE() << "cannot open " << path;
        }
        registerCollations(db_, useCase_, noCase_);
        // Test set-up needs no crash safety; it should be quick.
        exec("PRAGMA synchronous=OFF");
    }
    ~RawDb() { sqlite3_close(db_); }

    bool exec(const std::string& sql) {
        char* err = nullptr;
        const int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err);
        if (err) {
            lastError = err;
            sqlite3_free(err);
        }
        return rc == SQLITE_OK;
    }

    // All rows of a query, each row's columns joined by "|".
    std::vector<std::string> rows(const std::string& sql) {
        std::vector<std::string> out;
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << "bad query " << sql << ": " << sqlite3_errmsg(db_);
            return out;
        }
        while (sqlite3_step(st) == SQLITE_ROW) {
            std::string row;
            for (int c = 0; c < sqlite3_column_count(st); ++c) {
                if (c) row += "|";
                const unsigned char* t = sqlite3_column_text(st, c);
                row += t ? reinterpret_cast<const char*>(t) : "NULL";
            }
            out.push_back(row);
        }
        sqlite3_finalize(st);
        return out;
    }

    long long number(const std::string& sql) {
        auto r = rows(sql);
        return r.empty() ? -1 : std::atoll(r[0].c_str());
    }

    sqlite3* handle() { return db_; }
    std::string lastError;

private:
    Collation useCase_, noCase_;
    sqlite3* db_ = nullptr;
};

inline std::string sq(const std::string& s) {
    std::string r = "'";
    for (char c : s) {
        if (c == '\'')
            r += "''";
        else
            r += c;
    }
    return r + "'";
}

// Writes a dictionary in the current format with the given rows.  With
// marker, the one-time collation step is recorded as done.
inline void writeDictionary(const wxString& path, const wxString& language, const std::vector<WordRow>& words,
                            const std::vector<LinkRow>& links = {}, bool marker = true) {
    RawDb db(path, language);
    db.exec("BEGIN");
    db.exec(
        "CREATE TABLE words (id INTEGER NOT NULL PRIMARY KEY,word TEXT NOT NULL UNIQUE COLLATE USECASE,score "
        "INTEGER NOT NULL DEFAULT 0,last_used INTEGER NOT NULL DEFAULT 0,usage_counter INTEGER NOT NULL "
        "DEFAULT "
        "0)");
    db.exec("CREATE INDEX word_idx1 ON words (id)");
    db.exec("CREATE INDEX word_idx2 ON words (word)");
    db.exec(
        "CREATE TABLE links (left_id INTEGER NOT NULL,right_id INTEGER NOT NULL,score INTEGER NOT NULL "
        "DEFAULT "
        "0,last_used INTEGER NOT NULL DEFAULT 0,usage_counter INTEGER NOT NULL DEFAULT 0)");
    db.exec("CREATE INDEX links_idx ON links (left_id, right_id)");
    db.exec("CREATE TABLE info (key TEXT NOT NULL,value TEXT NOT NULL)");
    db.exec("CREATE INDEX info_idx ON info (key)");
    db.exec("INSERT INTO info VALUES('language', " + sq(std::string(language.utf8_str())) + ")");
    db.exec("INSERT INTO info VALUES('version', '1')");
    if (marker) db.exec("INSERT INTO info VALUES('collation', 'win32')");
    for (const auto& w : words) {
        if (!db.exec("INSERT INTO words VALUES(" + std::to_string(w.id) + ", " + sq(w.word) + ", " +
                     std::to_string(w.score) + ", " + std::to_string(w.lastUsed) + ", " +
                     std::to_string(w.usage) + ")"))
            ADD_FAILURE() << "insert " << w.word << ": " << db.lastError;
    }
    for (const auto& l : links)
        db.exec("INSERT INTO links VALUES(" + std::to_string(l.left) + ", " + std::to_string(l.right) + ", " +
                std::to_string(l.score) + ", " + std::to_string(l.lastUsed) + ", " + std::to_string(l.usage) +
                ")");
    db.exec("END");
}

// A program folder and a data folder in a fresh temporary folder, installed
// as appState().appDir / dataDir for the test's lifetime.
class Folders {
public:
    Folders() {
        char tmpl[] = "/tmp/klavo-pred-XXXXXX";
        const char* d = mkdtemp(tmpl);
        root = wxString::FromUTF8(d ? d : "/tmp");
        appDir = root + "/app/";
        dataDir = root + "/data/";
        wxFileName::Mkdir(appDir, 0777, wxPATH_MKDIR_FULL);
        wxFileName::Mkdir(dataDir, 0777, wxPATH_MKDIR_FULL);
        // Readable for the unprivileged user of runUnprivileged().
        for (const wxString& d : {root, appDir, dataDir}) chmod(d.utf8_str(), 0755);
        savedApp = appState().appDir;
        savedData = appState().dataDir;
        appState().appDir = appDir;
        appState().dataDir = dataDir;
        setSystemLocaleOverride("en_US");
    }
    ~Folders() {
        appState().appDir = savedApp;
        appState().dataDir = savedData;
        setSystemLocaleOverride(std::string());
        wxFileName::Rmdir(root, wxPATH_RMDIR_RECURSIVE);
    }
    wxString data(const wxString& code) const { return dataDir + "klavo-" + code + ".db3"; }
    wxString app(const wxString& code) const { return appDir + "klavo-" + code + ".db3"; }

    wxString root, appDir, dataDir;

private:
    wxString savedApp, savedData;
};

// Statements run on a connection, recorded through SQLite's trace hook.
class StatementTrace {
public:
    explicit StatementTrace(sqlite3* db) : db_(db) {
        sqlite3_trace_v2(db_, SQLITE_TRACE_STMT, &StatementTrace::callback, this);
    }
    ~StatementTrace() { sqlite3_trace_v2(db_, 0, nullptr, nullptr); }
    std::vector<std::string> statements;

private:
    static int callback(unsigned, void* ctx, void* p, void*) {
        auto* self = static_cast<StatementTrace*>(ctx);
        char* sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(p));
        self->statements.push_back(sql ? sql : "");
        sqlite3_free(sql);
        return 0;
    }
    sqlite3* db_;
};

// Runs body with the rights of an ordinary user.  Root may write files and
// folders that are write-protected, so as root the body runs in a child
// process that gives root up first; its failures are reported there and
// make the child fail.
inline void runUnprivileged(const std::function<void()>& body) {
    if (geteuid() != 0) {
        body();
        return;
    }
    std::fflush(stdout);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(3);
        body();
        std::fflush(stdout);
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the unprivileged part failed (see above)";
}

inline std::vector<std::string> utf8(const std::vector<wxString>& v) {
    std::vector<std::string> r;
    for (const auto& s : v) r.emplace_back(s.utf8_str());
    return r;
}

}  // namespace predtest
