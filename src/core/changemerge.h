#pragma once
// Lays this workstation's own cloud-mode change files over freshly loaded
// lists, so that its changes show before the synchronisation has folded them
// into the shared files. Each merge reads every own file of its kind in the
// order of FindOwnChangeFiles and notes it as read, so that this
// workstation's next change file is laid after it; none writes or deletes a
// file, none reports.
// A file gone before it is read, or too short for its kind, is skipped.
//
// Merges whose target list belongs to a later unit take that list; the
// caller passes it right after loading it from its shared file.
#include "core/stringlist.h"

struct CoreSession;
struct OwnChangeFile;

// Kind 1, the month year/month (the planner's MergeMonthChangeFiles picks the
// list). Every file's second line replaces the day line of its name
// ("delete" removes it); from the third line on, descriptions replace theirs
// when descriptions is given ("vorher" lines remove the description they name).
void MergeMonthChangeFilesInto(CoreSession& session, StringList& entries, StringList* descriptions, int year,
                               int month);

// Kind 6: replaces one employee's recurring lines (entry, exception days,
// extended descriptions) by the file's new state.
void MergeRecurringChangeFiles(CoreSession& session, StringList& recurringList);

// In one order: kind 3 adds hint lines not held yet, kind 5 removes the first
// identical line.
void MergeHintChangeFiles(CoreSession& session, StringList& appointmentHints);

// Kind 7 into session.employeeLists.presenceList: "=in" adds a missing line, "=delete" removes one.
void MergePresenceChangeFiles(CoreSession& session);
void MergePresenceChangeFiles(CoreSession& session, StringList& presenceList);

// Kind 8: come and go bookings into a month's booking list (keys YYYYMMDD, two
// digits of booking number, employee key; number 00 is the day's counter).
void MergeTimeChangeFiles(CoreSession& session, StringList& bookingList);

// Kind 9: a file of several lines replaces the whole list, a one-line file
// changes the value of a line the list has. target is any of the password lists
// (AktPassREdit, the employee list's, the administrators' …).
void MergePasswordChangeFiles(CoreSession& session, StringList& passwordLines);

// Kind 0: appends every line to the event-log lines.
void MergeLogChangeFiles(CoreSession& session, StringList& eventLogLines);

// One change file of any user laid over the list its kind changes, as the
// merges above lay it: the month (descriptions beside it) for kind 1, the
// hints for 3 and 5, the recurring list for 6, presence for 7, bookings for
// 8, passwords for 9, the event log for 0. Kind A (records) changes no list.
void LayChangeFile(CoreSession& session, const OwnChangeFile& file, StringList& list,
                   StringList* descriptions = nullptr);
