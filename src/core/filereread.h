#pragma once
// A writer's read of a shared file under its lock, before it writes the file
// back whole. A file found empty, cut inside a line or missing its byte-order
// mark (an enciphered one: its trailer, which ends its one line), or a month
// much shorter than this workstation last read or wrote it, may be a copy still
// being replaced by a sync tool or over a network share: taking it would write
// its loss back as the truth. It is read again a few times with short waits;
// when it stays so, nothing is taken, the notice names the file, and the
// writer writes nothing. A missing file reads as an empty list, as ever.
#include <QString>

#include "core/listedit.h"
#include "core/stringlist.h"

struct CoreSession;

enum class Reread { Read, NotWhole, Failed };

// LoadDataFile's read (tries, deciphering, notices) with that check.
[[nodiscard]] Reread RereadDataFile(CoreSession& session, const QString& path, StringList& list);
// LoadTextFileOnce's read (one try, no deciphering; Failed is not told) with that check.
[[nodiscard]] Reread RereadTextFileOnce(CoreSession& session, const QString& path, StringList& list);
// LoadExistingList's read with that check; Failed when not whole too.
[[nodiscard]] ListLoad RereadExistingList(CoreSession& session, const QString& path, StringList& list);

// Forgets what this workstation saw of path: it begins anew (a new month file).
void ForgetWholeFile(CoreSession& session, const QString& path);

// SaveListToFile, remembering the written form for the next re-read under the lock.
int SaveListToFile(CoreSession& session, const QString& path, const StringList& lines);

// The notice for a file a writer found not whole under its lock.
void ShowIncompleteFile(const QString& path);
