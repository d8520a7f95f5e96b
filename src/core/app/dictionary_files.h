// Dictionary files as files: whether one is sound, and copies that are never
// worse than what they replace.  A dictionary is an SQLite database; a file
// copy of a damaged one is as damaged, and a copy made while a connection
// writes may be torn.
#pragma once

#include <wx/string.h>

struct sqlite3;

// What a look at a dictionary file found.
enum class DictionaryHealth {
    Sound,           // a database that passes its check, with a dictionary's tables or none yet
    Missing,         // nothing of that name
    Folder,          // a folder (or anything else but a file) in its place
    Damaged,         // no database, or one that fails SQLite's check
    NotADictionary,  // a sound database whose tables are not a dictionary's
    Unreadable,      // cannot be read now (permissions, another program's lock): not judged
};

struct DictionaryCheck {
    DictionaryHealth health = DictionaryHealth::Missing;
    // SQLite's or the system's words for what was found (may be empty).
    wxString detail;
};

// Looks at the dictionary at path: SQLite's quick check ("PRAGMA
// quick_check", after rolling back a hot journal of an interrupted write
// where the file can be written), then its tables (see
// dictionarySchemaProblem()).
DictionaryCheck checkDictionaryFile(const wxString& path);

// checkDictionaryFile() found it sound.  False for files that are missing,
// unreadable, damaged or no dictionary.
bool dictionaryFileIsSound(const wxString& path);

// Why the tables of an open database are not a dictionary's, empty when
// they are: a table words, links or info that lacks one of the columns the
// program reads and writes, or tables of another kind without a words table.
// A database without any table yet (a new, empty file) is a dictionary to
// be: the program creates the tables; so are the tables of the older format.
wxString dictionarySchemaProblem(sqlite3* db);

// Copies the dictionary at source to target with SQLite's online backup (a
// consistent copy even while another connection holds the file, with what
// a write-ahead log beside it holds), into a temporary file beside target
// that is checked and then renamed over target; target gets the source's
// modification time.  A write-ahead log or its index left beside target
// belongs to the file replaced and is removed first, so it is never played
// into the copy.  False, with target untouched, when the source cannot be
// read or the copy fails the check (or is no dictionary); detail, when
// given, then receives the reason.
bool copyDictionaryFile(const wxString& source, const wxString& target, wxString* detail = nullptr);

// Removes the write-ahead log ("-wal") and its index ("-shm") beside the
// dictionary at path: to be called just before another file is put in its
// place.
void removeWriteAheadLog(const wxString& path);

// The quick check reads the whole file, which takes a while on a large
// dictionary; it is needed once per version of the file.  A version is the
// file as one write left it: its device, inode, size, and modification and
// change times (the change time moves with every write and cannot be set
// back).  rememberDictionaryChecked() records the version at path as sound
// (after a check, or after the program's own clean close of a version known
// sound) in path + ".checked"; nothing is recorded while a log or journal
// lies beside it.  dictionaryCheckedBefore() says whether the file is still
// that version, with no log or journal beside it.
bool dictionaryCheckedBefore(const wxString& path);
void rememberDictionaryChecked(const wxString& path);
