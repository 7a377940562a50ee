#pragma once

struct RecurringLayer;
// The day dialog's buttons that open the editors, and its closing. Each
// opener fills its editor's rows and per-row extended descriptions from the
// shown day and then takes the lock, which checks the edit right and shows
// the editor; a refusal leaves the filled editor hidden.

// "&Einmalige Termine ändern": the day's one-time items into the ten rows of
// the one-time editor, read afresh when another workstation saved the month.
void OpenOneTimeEditor(RecurringLayer& session);
// "&Wiederkehrende Termine ändern": the employee's recurring entries into the
// recurring editor's rows.
void OpenRecurringEditor(RecurringLayer& session);
// Checks the right, enters shownEmployeeKey into wlockterm.vld and shows the
// recurring editor. True after the editor was shown, false when refused.
[[nodiscard]] bool AcquireRecurringLock(RecurringLayer& session);
// Showing the dialog: first page, no selection, an empty memo.
void PrepareDayDialog(RecurringLayer& session);
// Every way of closing: the one-time editor's rows emptied, the main window's
// date captions rewritten and its current view repainted.
void CloseDayDialog(RecurringLayer& session);
