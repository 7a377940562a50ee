#pragma once
// The day dialog's buttons that open the editors, and its closing. Each
// opener fills its editor's rows and per-row extended descriptions from the
// shown day and then takes the lock, which checks the edit right and shows
// the editor; a refusal leaves the filled editor hidden.
#include "core/refusal.h"

struct RecurringLayer;
struct UserTalk;

// "&Einmalige Termine ändern": the day's one-time items into the ten rows of
// the one-time editor, read afresh when another workstation saved the month.
// Refused without the synchronisation in cloud mode, and when the month could
// not be read or was found cut or emptied: an editor opened on a cut month
// would show the day empty, and its save would replace the day; and by the
// day lock or the edit right. A month that lacks only days the records tell
// of is offered to be kept first, with the day save's question, where talk
// can ask: "Nein" opens nothing and tells nothing.
[[nodiscard]] Refusal StartOneTimeEdit(RecurringLayer& session, const UserTalk* talk = nullptr);
// "&Wiederkehrende Termine ändern": the employee's recurring entries into the
// recurring editor's rows. Refused without the synchronisation in cloud mode
// and by the recurring lock (LockAndShowRecurringEditor).
[[nodiscard]] Refusal StartRecurringEdit(RecurringLayer& session);
// Checks the right, enters shownEmployeeKey into wlockterm.vld and shows the
// recurring editor. The value is true after the editor was shown; false when
// refused, with the refusal where the edit right or the lock list's entry words it.
[[nodiscard]] Outcome<bool> LockAndShowRecurringEditor(RecurringLayer& session);
// Showing the dialog: first page, no selection, an empty memo.
void PrepareDayDialog(RecurringLayer& session);
// Every way of closing: the one-time editor's rows emptied, the main window's
// date captions rewritten and its current view repainted.
void CloseDayDialog(RecurringLayer& session);
