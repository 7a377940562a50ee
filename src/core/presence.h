#pragma once
// How workstations see each other: the presence list dvanwe.vld (one
// "<key>=in" line per employee whose PC has the folder open with the presence
// lamp on), the change marker dvchange.vld and, in cloud mode, whether the
// synchronisation runs.
#include <QString>

// dvanwe.vld's modification time as just read and as last acted upon.
extern QString PresenceFileTimeText;
extern QString PresenceSeenTimeText;
void ResetPresenceState();

// "YYYY-MM-DD hh:mm:ss" of a file's last write (local time); empty when the
// time cannot be read.
QString ModificationTimeText(const QString& path);

// First opening of a run: empties a list last written on an earlier day,
// then enters this PC's employee when the presence lamp is on.
void EnterWorkstationPresence();
void ResetStalePresenceList();
void EnterPresence();
// The way out: takes this PC's employee out of the list again.
void RemovePresence();

// Saves Main().ChangeNotes as dvchange.vld, after replacing its text by note
// when one is given; 1 when saved.
int WriteChangeMarker(const QString& note = QString());

// Cloud-mode synchronisation counts as active while dxnum.vld exists and was
// written within the last 10 minutes.
bool SynchronisationActive();
// Sets SyncroImage's flag and visibility from it; run at every change poll.
void UpdateSyncStatus();
