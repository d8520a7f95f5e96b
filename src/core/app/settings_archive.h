// Saving all settings and dictionaries into one zip archive and putting them
// back.  Both run while the program shuts down for a restart (its exit
// actions "backup" and "restore"), when every owner has written its files.
#pragma once

#include <wx/string.h>

// Writes the data files of dataDir (the dictionaries "klavo-*.db3", then
// "Klavo.ini"; see dataFileRules()) into a zip archive at path: one entry per
// file in the archive's root, named as the file and carrying its
// modification time.  The archive is written beside path first and renamed
// over it only when complete, so a failed backup leaves an older archive of
// that name as it was.  An empty path does nothing.  False when no archive
// was written.
bool backupToArchive(const wxString& dataDir, const wxString& path);

// Puts the files of the archive at path into dataDir and returns how many
// were written.  Only entries of the archive's root with a plain name are
// taken (no folder part, no ".."); each file is written beside its target
// first and renamed over it when complete, so a damaged entry never leaves a
// half file.  Data files (see dataFileRules()) replace the ones in dataDir;
// any other file of the archive is written only where no file of that name
// exists yet.  A missing or unreadable archive restores nothing.
int restoreFromArchive(const wxString& dataDir, const wxString& path);

// The archive's default file name: the text of "SETTINGS_FILENAME".
wxString defaultArchiveName();
