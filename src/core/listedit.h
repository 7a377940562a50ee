#pragma once
// Small steps shared by the dialogs that edit a whole shared list file: read
// it knowing whether it was there, write it and then the change marker, and
// remove a selected line.
#include <QString>

#include "core/refusal.h"
#include "core/stringlist.h"

struct CoreSession;

enum class ListLoad { Loaded, Missing, Failed };

// Reads path into list: Loaded, or Missing with list empty; the store's
// refusal (value Failed) when it could not be read.
[[nodiscard]] Outcome<ListLoad> LoadList(CoreSession& session, const QString& path, StringList& list);
// Saves list as path and, after that succeeded, the change marker. saved is
// false with the list's refusal; true, with the marker's refusal when only
// the marker could not be written (the list stays saved).
struct [[nodiscard]] MarkedSave {
    bool saved = false;
    Refusal refusal;
};
MarkedSave SaveListMarkingChange(CoreSession& session, const QString& path, const StringList& list);
// Deletes the last line that begins with prefix; 1 when one was found.
int DeleteLastLineStartingWith(StringList& list, const QString& prefix);
