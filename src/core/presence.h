#pragma once
// How workstations see each other: the presence list dvanwe.vld (one
// "<key>=in" line per employee whose PC has the folder open with the presence
// lamp on) and the change marker dvchange.vld. The poll reloads both
// (core/refresh.h); the synchronisation status of cloud mode is with the
// change files (core/changefiles.h).
#include <QString>
#include <vector>

#include "core/refusal.h"

struct CoreSession;

// What the presence changes met, in order; each goes on as far as it can.
using PresenceRefusals = std::vector<Refusal>;

// First opening of a run: empties a list last written on an earlier day,
// then enters this PC's employee when the presence lamp is on.
[[nodiscard]] PresenceRefusals SignInWorkstation(CoreSession& session);
[[nodiscard]] PresenceRefusals ClearStalePresence(CoreSession& session);
[[nodiscard]] PresenceRefusals SignIn(CoreSession& session);
// The way out: takes this PC's employee out of the list again.
[[nodiscard]] PresenceRefusals SignOut(CoreSession& session);
// Reads the presence list into session.employeeLists.presenceList; a failed read leaves it
// as it was and gives false.
bool ReadPresenceList(CoreSession& session);
// Saves session.changeFiles.changeNotes as dvchange.vld, after replacing its text by note
// when one is given.
[[nodiscard]] Refusal MarkChange(CoreSession& session, const QString& note = QString());
