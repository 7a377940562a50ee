/*
 * Finds the appointment of this workstation's employee that is due for a reminder and fills the
 * window's labels. CheckReminders gathers the day's recurring and one-time appointments as text
 * lines, sorts them and picks one whose reminder time falls between the previous check and now;
 * failing that, it repeats one raised earlier. TimerState carries the checked minute, the raised
 * starts and the dismissed start from one call to the next. DismissReminder acts on the start that
 * was raised last.
 */
#include "planner/timer.h"

#include <QFile>
#include <algorithm>
#include <cstdlib>

#include "appointments/monthfile.h"
#include "core/catalogue.h"
#include "core/filestore.h"
#include "core/foldersettings.h"
#include "core/systemsettings.h"
#include "core/textcut.h"
#include "core/texts.h"
#include "core/viewdate.h"
#include "core/workstationstate.h"
#include "planner/plannersession.h"
#include "platform/clock.h"
#include "recurring/recurringslots.h"
#include "staff/workstationsettings.h"

namespace {

constexpr int kMinutesPerDay = 24 * 60;

// The flags hold one character per kind, in the order of ReminderKindIndex. A position past their
// end is not wanted, which also drops an unknown letter (99) unless the string is longer than
// that.
bool Wanted(PlannerLayer& session, QChar kindLetter) {
    const int index = ReminderKindIndex(kindLetter);
    const QString& flags = session.workstation.reminderKindFlags;
    return index < flags.size() && flags[index] == u'1';
}

// "%s%s:%s - %s:%s  %s  %s": kind letter, times, kind name, description.
QString ReminderLine(PlannerLayer& session, QChar kind, const QString& fromHour, const QString& fromMinute,
                     const QString& toHour, const QString& toMinute, const QString& description) {
    // StartOfLine and FillLabels cut this line by position: kind letter at 0, start hour at 1, its
    // minute at 4, end hour at 9. They have to follow any change of the format.
    return QStringLiteral("%1%2:%3 - %4:%5  %6  %7")
        .arg(QString(kind), fromHour, fromMinute, toHour, toMinute,
             KindName(session.folderSettings, ReminderKindIndex(kind)),
             LeftCharacters(description, MaxDescriptionLength));
}

void AddRecurringLines(PlannerLayer& session, const QString& employee, const QDate& today,
                       StringList& lines) {
    LoadRecurringSlots(session, employee);
    QStringList items;  // from HHMM, to HHMM, rule letter and parameters, kind, description
    MatchRecurringOnDay(session, employee, today, items);
    for (const QString& item : items) {
        // Items have fixed columns: 09001030 at the front gives 09:00 to 10:30, and the kind
        // stands at position 11.
        const QChar kind = item.size() > 11 ? item[11] : QChar();
        if (!Wanted(session, kind)) continue;
        lines.Add(ReminderLine(session, kind, item.mid(0, 2), item.mid(2, 2), item.mid(4, 2), item.mid(6, 2),
                               item.mid(12)));
    }
}

// Refused when today's month file exists but could not be read.
Refusal AddOneTimeLines(PlannerLayer& session, const QString& employee, const QDate& today,
                        StringList& lines) {
    const QString path = MonthFilePath(session, today.year(), today.month());
    if (!QFile::exists(path)) return {};
    StringList& month = session.planner.reminders.MonthFileLines;
    month.Clear();
    if (Refusal refused = LoadData(session, path, month)) return refused;
    const int line = month.IndexOfName(DayKey(today.year(), today.month(), today.day(), employee));
    if (line < 0) return {};
    for (const DayItem& item : DayItemsRead(month.ValueFromIndex(line))) {
        if (!Wanted(session, item.kind)) continue;
        if (IsAbsenceKind(item.kind) && IsAllDayItem(item)) {
            // A whole day is reminded as the day view's hour range.
            lines.Add(ReminderLine(session, item.kind, TwoDigits(session.systemSettings.viewHoursFrom / 100),
                                   QStringLiteral("00"), TwoDigits(session.systemSettings.viewHoursTo / 100),
                                   QStringLiteral("00"), item.description));
        } else {
            lines.Add(ReminderLine(session, item.kind, item.from.mid(0, 2), item.from.mid(2, 2),
                                   item.to.mid(0, 2), item.to.mid(2, 2), item.description));
        }
    }
    return {};
}

// Minutes after midnight of a line's start; -1 when its time is not numeric.
int StartOfLine(const QString& line) {
    bool hourOk = false, minuteOk = false;
    const int hour = line.mid(1, 2).toInt(&hourOk);
    const int minute = line.mid(4, 2).toInt(&minuteOk);
    return hourOk && minuteOk ? 60 * hour + minute : -1;
}

int LeadMinutes(PlannerLayer& session) {
    // Text that is not a number counts as 0; an appointment is then due at its start.
    return WarnzeitText(session.workstation).toInt();
}

void FillLabels(PlannerLayer& session, const QString& line) {
    TimerState& t = session.planner.reminders;
    t.employeeCaption =
        QStringLiteral(" Terminerinnerung für %1").arg(session.workstation.workstationEmployeeName);
    QString times = LeftCharacters(line.mid(1), 99);
    // With the kind letter cut off, the end hour begins at position 8. Leading zeros of both hours
    // become blanks.
    if (times.startsWith(u'0')) times[0] = u' ';
    if (times.size() > 8 && times[8] == u'0') times[8] = u' ';
    t.descriptionCaption = times;
    QString hour = line.mid(1, 2);
    if (hour.startsWith(u'0')) hour[0] = u' ';
    t.timeCaption = QStringLiteral("Termin um %1:%2 Uhr").arg(hour, line.mid(4, 2));
}

// A start raised before, closed without dismissing and not yet begun: of
// several, the one shown longest ago. Its first line in list order; -1 for none.
int RepeatedLine(TimerState& t, int nowMinute) {
    // Starts that cannot come back are dropped first. One whose line has vanished from today's
    // list is passed over below, and the next is tried.
    t.RaisedStarts.removeIf(
        [&](int start) { return start <= nowMinute || start == t.ReminderDismissedStart; });
    for (const int start : t.RaisedStarts) {
        for (int i = 0; i < t.todaysReminders.Count(); ++i)
            if (StartOfLine(t.todaysReminders[i]) == start) return i;
    }
    return -1;
}

}  // namespace

Outcome<int> CheckReminders(PlannerLayer& session) {
    TimerState& t = session.planner.reminders;
    t.todaysReminders.Clear();
    const QString employee = session.workstation.workstationEmployee;
    const QDate today(session.view.todayYear, session.view.todayMonth, session.view.todayDay);
    AddRecurringLines(session, employee, today, t.todaysReminders);
    // Returns before the check marks are moved, so the next call looks at the same span again.
    if (Refusal refused = AddOneTimeLines(session, employee, today, t.todaysReminders)) return refused;
    // The kind letter leads each line, so this order is by kind before time; the loop below has to
    // compare starts to find the earliest.
    t.todaysReminders.Lines().sort();

    const QDateTime now = Clock::Now();
    // Counted from the midnight of the session's today: if the clock already shows 00:10 of the
    // following day, this gives 1450.
    const int nowMinute = static_cast<int>(today.daysTo(now.date())) * kMinutesPerDay +
                          now.time().hour() * 60 + now.time().minute();
    const int lead = LeadMinutes(session);
    // Reminder times after this minute have not been looked at. Without an
    // earlier check today, the appointments not yet begun whose lead time has
    // started are new as well.
    int after = nowMinute - lead;
    if (t.CheckedUpToDate.isValid()) {
        const int checked =
            t.CheckedUpToMinute - static_cast<int>(t.CheckedUpToDate.daysTo(today)) * kMinutesPerDay;
        // A check at 23:50 yesterday counts as 1430 - 1440 = -10 today. With a lead of 15 minutes
        // a start at 00:05 is also due at -10 and would be skipped. On a new day the smaller value
        // is therefore used: at 00:02 that is -13, and the appointment is raised.
        after = t.CheckedUpToDate < today ? std::min(checked, after) : checked;
    }
    if (t.CheckedUpToDate != today) t.RaisedStarts.clear();

    int found = -1;
    for (int i = 0; i < t.todaysReminders.Count(); ++i) {
        const int start = StartOfLine(t.todaysReminders[i]);
        if (start < 0 || start == t.ReminderDismissedStart) continue;
        const int due = start - lead;
        // With a lead of 15 at 10:00, starts at 10:05 and 10:10 are due at 590 and 595. Raising
        // the first sets the mark to 590, so the next check still finds the second.
        if (due <= after || due > nowMinute) continue;
        if (found < 0 || start < StartOfLine(t.todaysReminders[found])) found = i;
    }
    t.CheckedUpToDate = today;
    int shown = found;
    if (found >= 0) {
        // Later reminder times of this check come at the next ones.
        t.CheckedUpToMinute = StartOfLine(t.todaysReminders[found]) - lead;
    } else {
        t.CheckedUpToMinute = nowMinute;
        shown = RepeatedLine(t, nowMinute);
        if (shown < 0) return 0;
    }
    const QString& line = t.todaysReminders[shown];
    t.ReminderCandidateStart = StartOfLine(line);
    // The start shown longest ago comes back first.
    t.RaisedStarts.removeAll(t.ReminderCandidateStart);
    t.RaisedStarts.append(t.ReminderCandidateStart);
    FillLabels(session, line);
    return 1;
}

void RestartReminderChecks(PlannerLayer& session) {
    TimerState& t = session.planner.reminders;
    // The dismissed start is kept, so a restart does not bring that appointment back.
    t.CheckedUpToDate = QDate();
    t.RaisedStarts.clear();
}

void DismissReminder(PlannerLayer& session) {
    TimerState& t = session.planner.reminders;
    t.ReminderDismissedStart = t.ReminderCandidateStart;
    // A later dismissal replaces this one; the start stays silent all the same.
    t.RaisedStarts.removeAll(t.ReminderCandidateStart);
}

void ForgetDismissedReminder(PlannerLayer& session) {
    session.planner.reminders.ReminderDismissedStart = kNoDismissedStart;
}

int ReminderKindIndex(QChar kindLetter) {
    static const QString kKinds = QStringLiteral("EISGUKOFTPARLMNXYZVW");
    const int i = static_cast<int>(kKinds.indexOf(kindLetter));
    return kindLetter.isNull() || i < 0 ? 99 : i;
}

int RandomWindowEdge(int screenSize, int windowSize, quint32 r) {
    // A screen of 1920 and a window of 400 give a span of 1320 and edges from 100 to 1419; r =
    // 5000 gives 1140. A span of 0 must not reach the remainder, which would divide by zero.
    const int d = std::abs(screenSize - (windowSize + 200));
    return d == 0 ? 100 : 100 + static_cast<int>(r % static_cast<quint32>(d));
}
