#pragma once

struct AppointmentsLayer;
struct Session;
// The day dialog's buttons that open the editors, and its closing. Each
// opener fills its editor's rows and per-row extended descriptions from the
// shown day and then takes the lock, which checks the edit right and shows
// the editor; a refusal leaves the filled editor hidden.

// "&Einmalige Termine ändern": the day's one-time items into the ten rows of
// the one-time editor, read afresh when another workstation saved the month.
void OpenOneTimeEditor(AppointmentsLayer& session);
// "&Wiederkehrende Termine ändern": the employee's recurring entries into the
// recurring editor's rows.
void OpenRecurringEditor(Session& session);
// Showing the dialog: first page, no selection, an empty memo.
void PrepareDayDialog(AppointmentsLayer& session);
// Every way of closing: the one-time editor's rows emptied, the main window's
// date captions rewritten and its current view repainted.
void CloseDayDialog(AppointmentsLayer& session);
