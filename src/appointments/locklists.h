#pragma once
// The editing locks of appointments: lockterm.vld names every employee-day
// whose one-time appointments are open in an editor somewhere, wlockterm.vld
// every employee whose recurring appointments are. A list is read and
// rewritten only while its mutex file ("~" + name) exists; the mutex is
// created exclusively and deleted on every way out.
#include <QString>

struct AppointmentsLayer;

struct LockListTexts {
    QString mutexHeld;    // the mutex stayed for two tests one second apart and is stale
    QString mutexFailed;  // the mutex could not be created
    QString mutexBusy;    // the mutex stayed, held by another workstation's change
};

enum class LockListEntry { Entered, AlreadyListed, Failed };

// Adds the line "name=value" unless a line of that name is listed. Failed
// after telling the user (mutex) or the file store's notice; AlreadyListed
// says nothing: the caller tells whose edit it is, with the mutex given back.
LockListEntry EnterLockList(AppointmentsLayer& session, const QString& listPath, const QString& mutexPath,
                            const QString& name, const QString& value, const LockListTexts& texts);

enum class LockListRemoval {
    Removed,          // the mutex was taken and given back; no line of the name is left
    MutexRefused,     // the mutex could not be taken (the user was told); nothing changed
    MutexLeftBehind,  // removed, but the own mutex file stayed because it could not be deleted
};

// Removes the lines named name; the list is rewritten only when it had one.
[[nodiscard]] LockListRemoval RemoveFromLockList(AppointmentsLayer& session, const QString& listPath,
                                                 const QString& mutexPath, const QString& name,
                                                 const LockListTexts& texts);
