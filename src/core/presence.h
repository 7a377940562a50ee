#pragma once
// How workstations see each other: the presence list dvanwe.vld (one
// "<key>=in" line per employee whose PC has the folder open with the presence
// lamp on) and the change marker dvchange.vld. The poll reloads both
// (core/refresh.h); the synchronisation status of cloud mode is with the
// change files (core/changefiles.h).
#include <QString>

struct CoreSession;

// First opening of a run: empties a list last written on an earlier day,
// then enters this PC's employee when the presence lamp is on.
void EnterWorkstationPresence(CoreSession& session);
void ResetStalePresenceList(CoreSession& session);
void EnterPresence(CoreSession& session);
// The way out: takes this PC's employee out of the list again.
void RemovePresence(CoreSession& session);
// Reads the presence list into session.employeeLists.presenceList; a failed read leaves it
// as it was and gives false.
bool ReadPresenceList(CoreSession& session);

// Saves session.changeFiles.changeNotes as dvchange.vld, after replacing its text by note
// when one is given; 1 when saved.
int WriteChangeMarker(CoreSession& session, const QString& note = QString());
