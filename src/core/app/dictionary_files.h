// Dictionary files as files: whether one is sound, and copies that are never
// worse than what they replace.  A dictionary is an SQLite database; a file
// copy of a damaged one is as damaged, and a copy made while a connection
// writes may be torn.
#pragma once

#include <wx/string.h>

// Whether path is an SQLite database that passes SQLite's quick check
// ("PRAGMA quick_check"); a hot journal of an interrupted write is rolled
// back first where the file can be written.  False for files that are
// missing, unreadable or no database.
bool dictionaryFileIsSound(const wxString& path);

// Copies the dictionary at source to target with SQLite's online backup (a
// consistent copy even while another connection holds the file, with what
// a write-ahead log beside it holds), into a temporary file beside target
// that is checked and then renamed over target; target gets the source's
// modification time.  A write-ahead log or its index left beside target
// belongs to the file replaced and is removed first, so it is never played
// into the copy.  False, with target untouched, when the source cannot be
// read or the copy fails the check.
bool copyDictionaryFile(const wxString& source, const wxString& target);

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
