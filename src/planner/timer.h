#pragma once
// Appointment reminders for the employee of this workstation: which of today's
// appointments has become due, and what the reminder window shows of it.
//
// An appointment is due when its start minus the lead time falls after the
// previous check and not after this one, so a start is found once however the
// checks are spaced. When several fall into one check, the earliest start is
// raised and the others follow at the next checks. A start that was raised
// and not dismissed comes back at every later check until it begins, once no
// newly due start is waiting.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include "core/refusal.h"
#include "core/stringlist.h"
#include "staff/remindersounds.h"

struct PlannerLayer;

// No dismissed start: every start, 00:00 included, can be reminded.
constexpr int kNoDismissedStart = -1;

struct TimerState {
    StringList todaysReminders;                      // today's wanted appointments, sorted as text
    StringList MonthFileLines;                       // today's month file as last read
    int ReminderDismissedStart = kNoDismissedStart;  // minutes after midnight
    int ReminderCandidateStart = 0;                  // start of the appointment last found due

    // Reminder times up to this minute of that day have been looked at;
    // an invalid date means no check since the checks were restarted.
    QDate CheckedUpToDate;
    int CheckedUpToMinute = 0;
    // Starts raised on that day and not dismissed: they come back until they begin.
    QList<int> RaisedStarts;

    // What the reminder window shows.
    QString employeeCaption = QStringLiteral("Mitarbeiter");
    QString timeCaption = QStringLiteral("<  Termin !! >");
    QString descriptionCaption = QStringLiteral("  Terminbeschreibung nicht vorhanden");
};

// TTimerForm::CheckReminders: 1 when an appointment is due (the labels are
// filled), else 0. A month file that cannot be read counts as no check, so its
// appointments are looked at again next time; the refusal says why.
[[nodiscard]] Outcome<int> CheckReminders(PlannerLayer& session);

// The next check starts afresh: it reminds of the appointments that have not
// begun and whose lead time has started. For reminders switched on again and
// for another employee at this workstation.
void RestartReminderChecks(PlannerLayer& session);
// "&Nicht mehr an diesen Termin erinnern": no more reminders of this start.
void DismissReminder(PlannerLayer& session);
// The workstation's employee changed: nothing is dismissed any more.
void ForgetDismissedReminder(PlannerLayer& session);

// Position of a kind letter in "EISGUKOFTPARLMNXYZVW"; 99 for any other letter.
int ReminderKindIndex(QChar kindLetter);

// One edge of the window at a random place: 100 + (r mod |screen - window - 200|),
// or 100 when that difference is 0.
int RandomWindowEdge(int screenSize, int windowSize, quint32 r);
