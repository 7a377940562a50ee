#pragma once
// A writer's read of a shared file under its lock, before it writes the file
// back whole. A file found empty, cut inside a line or between the CR and LF
// of its last line, or missing its byte-order mark (an enciphered one: its
// trailer, which ends its one line), or a month much shorter than this
// workstation last read or wrote it, or one that ends early (its last line is
// one read here before, and the lines that followed it then are gone), or a
// month read here with text that is missing now, may be a copy still being
// replaced or moved by a sync tool or over a network share: taking it would
// write its loss back as the truth. It is read again a few times with short
// waits; when it stays so, nothing is taken, the notice names the file, and
// the writer writes nothing. Another missing file reads as an empty list, as
// ever. A month that ends early and stays the same for a while is taken: the
// last days were emptied elsewhere.
#include <QString>

#include "core/listedit.h"
#include "core/refusal.h"
#include "core/stringlist.h"

struct CoreSession;

enum class Reread { Read, NotWhole, Failed };

// LoadData's read (tries, deciphering) with that check; Incomplete when not whole.
[[nodiscard]] Refusal RereadData(CoreSession& session, const QString& path, StringList& list);
// LoadTextFileOnce's read (one try, no deciphering) with that check: ReadFailed,
// Damaged (not decoded) or Incomplete.
[[nodiscard]] Refusal RereadTextOnce(CoreSession& session, const QString& path, StringList& list);
// LoadList's read with that check: Incomplete when not whole.
[[nodiscard]] Outcome<ListLoad> RereadList(CoreSession& session, const QString& path, StringList& list);

// Whether this workstation read or wrote path whole with text in it: missing
// now, it was moved away or lost, never new.
[[nodiscard]] bool SeenWithText(CoreSession& session, const QString& path);
// Forgets what this workstation saw of path: it begins anew (a new month file).
void ForgetWholeFile(CoreSession& session, const QString& path);

// SaveList, remembering the written form for the next re-read under the lock.
[[nodiscard]] Refusal SaveList(CoreSession& session, const QString& path, const StringList& lines);
