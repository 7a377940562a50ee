#pragma once
// Small steps shared by the dialogs that edit a whole shared list file: read
// it knowing whether it was there, write it and then the change marker, and
// remove a selected line.
#include <QString>

#include "core/stringlist.h"

struct CoreSession;

enum class ListLoad { Loaded, Missing, Failed };

// Reads path into list; Missing leaves list empty; Failed means the store could not read it.
ListLoad LoadExistingList(CoreSession& session, const QString& path, StringList& list);
// Saves list as path and, after that succeeded, the change marker. 1 on success, 0 on failure.
int SaveListAndMarkChange(CoreSession& session, const QString& path, const StringList& list);
// Deletes the last line that begins with prefix; 1 when one was found.
int DeleteLastLineStartingWith(StringList& list, const QString& prefix);
