#pragma once
// The editing locks of appointments: lockterm.vld names every employee-day
// whose one-time appointments are open in an editor somewhere, wlockterm.vld
// every employee whose recurring appointments are. A list is read and
// rewritten only while its mutex file ("~" + name) exists; the mutex is
// created exclusively and deleted on every way out.
//
// AddToLockList and TakeFromLockList hand their refusal to the caller, who
// tells it (a window) or logs it (a batch run).
#include <QString>

#include "core/refusal.h"

struct AppointmentsLayer;

struct LockListTexts {
    QString mutexHeld;    // the mutex stayed for two tests one second apart and is stale
    QString mutexFailed;  // the mutex could not be created
    QString mutexBusy;    // the mutex stayed, held by another workstation's change
};

enum class LockListEntry { Entered, AlreadyListed, Failed };

// What became of an entry: Failed with the refusal (the mutex's, or the file
// store's). AlreadyListed has none: the caller words whose edit it is, with
// the mutex given back.
struct [[nodiscard]] LockListEntering {
    LockListEntry entry = LockListEntry::Failed;
    Refusal refusal;
};

// Adds the line "name=value" unless a line of that name is listed.
LockListEntering AddToLockList(AppointmentsLayer& session, const QString& listPath, const QString& mutexPath,
                               const QString& name, const QString& value, const LockListTexts& texts);

enum class LockListRemoval {
    Removed,          // the mutex was taken and given back; no line of the name is left
    MutexRefused,     // the mutex could not be taken; nothing changed
    MutexLeftBehind,  // removed, but the own mutex file stayed because it could not be deleted
};

// What became of a removal: MutexRefused with the mutex's refusal; the other
// two may carry the file store's, when the list could not be read or written.
struct [[nodiscard]] LockListRemovalOutcome {
    LockListRemoval removal = LockListRemoval::Removed;
    Refusal refusal;
};

// Removes the lines named name; the list is rewritten only when it had one.
LockListRemovalOutcome TakeFromLockList(AppointmentsLayer& session, const QString& listPath,
                                        const QString& mutexPath, const QString& name,
                                        const LockListTexts& texts);
