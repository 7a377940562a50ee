/*
 * Gathers what a month's account needs from the session, has it computed, and turns the result
 * into display lines, an overlap verdict and explanatory texts. ShowMonthBookings fills the
 * session's booking list first, because ComputeAccountOf takes the bookings from there and does
 * not load them. Limits, account and print list stay behind in the session, so a call for another
 * employee replaces them. While appointments are collected, the session's current employee key is
 * switched and then put back.
 */
#include "timerec/monthbookings.h"

#include "core/catalogue.h"
#include "core/foldersettings.h"
#include "core/shownmonth.h"
#include "core/systemsettings.h"
#include "core/targethours.h"
#include "core/textcut.h"
#include "core/viewdate.h"
#include "planner/nextdaymarks.h"
#include "planner/plannerstate.h"
#include "platform/clock.h"
#include "printing/employeemonthlist.h"
#include "timerec/bookingdisplay.h"
#include "timerec/bookingfile.h"
#include "timerec/bookinglimits.h"
#include "timerec/targetfile.h"
#include "timerec/timerecordingsession.h"

MonthAccount ComputeAccountOf(TimeRecordingLayer& session, const QString& employee, const ReferenceTime& ref,
                              const QDateTime& now, Refusal& unread) {
    TimeRecordingSession& tr = session.timeRecording;
    const QString folder = session.dataFolder.path;
    const int year = session.view.shownYear, month = session.view.shownMonth;
    StringList& targets = session.targetHours.TargetList;
    const BookingLimits limits = LoadBookingTimeLimits(session, folder, year, targets);
    // Assigned on a refusal alone: in a loop over employees, a later successful read must not wipe
    // an earlier refusal. The account is still computed, with the limits as returned.
    if (limits.unread) unread = limits.unread;
    tr.bookingLimitFrom = limits.from;
    tr.bookingLimitTo = limits.to;
    const SystemSettingsState& settings = session.systemSettings;

    MonthAccountInput in;
    in.year = year;
    in.month = month;
    in.employee = employee;
    in.bookingLines = BookingIndex(tr.bookingList).LinesOf(employee);
    in.reference = ref;
    in.today = now.date();
    in.clockMinute = now.time().hour() * 60 + now.time().minute();
    in.targetValue = targets.Value(TargetLineName(year, month, employee));
    // The limit arrays are indexed by month - 1, so a month outside 1..12 leaves both limits empty
    // instead of reading past the arrays.
    if (month >= 1 && month <= 12) {
        in.limitFrom = limits.from[month - 1];
        in.limitTo = limits.to[month - 1];
    }
    in.breakWindows = {settings.breakWindow1, settings.breakWindow2, settings.breakWindow3};
    in.externalFlags = settings.externalTimeTypeFlags;
    in.workingDays = WorkingDaysToDay(session, year, month);
    // FillDayList is given no employee, so the session's key has to name this one while dayItems
    // can be called. ComputeMonthTimeAccount must therefore run between the switch and the
    // restore, and an early return added here would leave the wrong employee current.
    const QString keyBefore = session.view.currentEmployeeKey;
    session.view.currentEmployeeKey = employee;
    // The items pass through the planner's shared appointmentItems list, which is read out right
    // after FillDayList and before the next day is asked for.
    in.dayItems = [&session](int day) {
        FillDayList(session, 0, day);
        return session.planner.view.appointmentItems.Items();
    };
    MonthAccount account = ComputeMonthTimeAccount(in);
    session.view.currentEmployeeKey = keyBefore;
    tr.lastAccount = account;
    return account;
}

MonthBookingsView ShowMonthBookings(TimeRecordingLayer& session, const QString& employee) {
    TimeRecordingSession& tr = session.timeRecording;
    PrintingSession& printing = session.printing;
    MonthBookingsView v;
    const QString folder = session.dataFolder.path;
    const int year = session.view.shownYear, month = session.view.shownMonth;
    const bool cloud = session.folderSettings.cloudMode;
    // The assignment in the condition is intended: a refusal is stored in the view and ends the
    // call, with loaded still false and the account empty.
    if ((v.unread = LoadBookingList(session, folder, year, month, cloud, tr.bookingList))) return v;
    v.loaded = true;
    const ReferenceTime ref = ReadServerTime(tr, folder, cloud);
    const QDateTime now = Clock::Now();
    const SystemSettingsState& settings = session.systemSettings;
    // A refusal set here concerns the limits; loaded stays true and the view is completed. Callers
    // thus tell the two cases apart by loaded, not by unread alone.
    v.account = ComputeAccountOf(session, employee, ref, now, v.unread);

    const int refMinute = v.account.referenceMinute;
    // Minutes since midnight: 485 gives 485 / 60 = 8 and 485 % 60 = 5, shown as 08:05.
    v.referenceText = QString::asprintf("Bezugszeit: %.2i:%.2i", refMinute / 60, refMinute % 60);
    v.displayLines = DisplayLines(v.account.lines, true);

    printing.reportEmployeeName = employee;
    {
        const QString keyBefore = session.view.currentEmployeeKey;
        session.view.currentEmployeeKey = employee;
        printing.monthList =
            BuildEmployeeMonthList(session, employee, year, month, session.shownMonth.monthEntries);
        session.view.currentEmployeeKey = keyBefore;
    }
    OverlapInput overlap;
    overlap.bookingLines = BookingLinesWithDays(v.displayLines);
    overlap.employeeMonthList = printing.monthList;
    overlap.externalFlags = settings.externalTimeTypeFlags;
    overlap.workHoursFrom = settings.workHoursFrom;
    overlap.workHoursTo = settings.workHoursTo;
    // Clock digits, not minutes: 14:35 becomes 1435 here, while clockMinute in the account input
    // would be 875.
    overlap.nowHhmm = now.time().hour() * 100 + now.time().minute();
    v.overlap = CheckBookingOverlaps(overlap);
    return v;
}

// Reads fixed positions: the switch at 1, minutes at 2-4, start HHMM at 5-8, end HHMM at 9-12.
// "0103012001300" gives 30 min. from 12:00 to 13:00. The size check comes first because w[1] needs
// it, and a shorter text counts as inactive.
QString BreakRuleText(const QString& w) {
    if (w.size() < 13 || w[1] != u'1') return QString();
    return QString::asprintf("  %i min. im Zeitraum von %2.2i:%2.2i bis %2.2i:%2.2i\n", w.mid(2, 3).toInt(),
                             w.mid(5, 2).toInt(), w.mid(7, 2).toInt(), w.mid(9, 2).toInt(),
                             w.mid(11, 2).toInt());
}

QString BookingInformationText(const QString& limitFrom, const QString& limitTo,
                               const std::array<QString, 3>& windows) {
    // Counted just to choose the wording: none or one active window gives "Pause", two or three
    // give "Pausen".
    int active = 0;
    QString rules;
    for (const QString& w : windows) {
        const QString t = BreakRuleText(w);
        if (!t.isEmpty()) ++active;
        rules += t;
    }
    return QStringLiteral(
               "\n Erklärung der Abkürzungen: \n\n Dauer\t = Buchungsdauer \n SumT\t = Summe "
               "Ist-Tagesstunden \n "
               "AbzZ\t = Zeitabzug da Buchung außerhalb Zeitgrenzen \n AbzP\t = Zeitabzug Pausen \n\n "
               "SumToZP\t = "
               "Summe Ist-Tagesstunden mit Abzug Zeitgrenzen+Pausen \n SumMon\t = Summe Ist-Monatsstunden "
               "\n\n "
               "Buchungszeiten innerhalb %1 und %2 werden berücksichtigt \n\n Zeitabzug erfolgt für folgende "
               "%3:\n")
               .arg(limitFrom, limitTo, active < 2 ? QStringLiteral("Pause") : QStringLiteral("Pausen")) +
           rules;
}

QStringList BuildExternalTimesExplanation(const QString& flags,
                                          const std::array<int, kExternalKinds>& minutes,
                                          const QStringList& kindNames) {
    // Blanks up to two leading hour zeros while keeping the width: 65 minutes go from " 001:05" to
    // "   1:05", 750 to "  12:30". The third hour digit is kept, so 0 reads "   0:00".
    auto timeText = [](int m) {
        QString t = QString::asprintf(" %.3i:%.2i", m / 60, m % 60);
        if (t[1] == u'0') {
            t[1] = u' ';
            if (t[2] == u'0') t[2] = u' ';
        }
        return t;
    };
    QStringList l{QString(), QStringLiteral("  Die Summe der externen Zeiten wird"),
                  QStringLiteral("  aus folgenden Terminarten gebildet:"), QString()};
    int sum = 0, listed = 0;
    for (int k = 0; k < kExternalKinds; ++k) {
        // flags, minutes and kindNames share the index k. A flag text shorter than twelve counts
        // as off for the rest, and the size test must precede the access.
        if (k >= flags.size() || flags[k] != u'1') continue;
        sum += minutes[k];
        ++listed;
        l << QStringLiteral("    ") + FitCharacters(kindNames.value(k), 16) + QStringLiteral("   ") +
                 timeText(minutes[k]);
    }
    // Decided by the kinds listed, not by the sum: a kind switched on with 0 minutes still gets
    // its line and a total of 0:00.
    if (listed > 0) {
        l << QStringLiteral("    --------------------------")
          << QStringLiteral("    ") + QStringLiteral("Summe").leftJustified(16, u' ') +
                 QStringLiteral("   ") + timeText(sum)
          << QStringLiteral("    --------------------------") << QString();
    } else {
        l << QString() << QStringLiteral("    Keine Terminarten für externe")
          << QStringLiteral("    Zeiten festgelegt !") << QString();
    }
    return l;
}

QString ShownMonthBookingInformation(TimeRecordingLayer& session, Refusal& unread) {
    TimeRecordingSession& tr = session.timeRecording;
    const BookingLimits limits = LoadBookingTimeLimits(
        session, session.dataFolder.path, session.view.shownYear, session.targetHours.TargetList);
    // Unlike in ComputeAccountOf, unread is overwritten in either case, so a refusal from before
    // the call does not survive.
    unread = limits.unread;
    tr.bookingLimitFrom = limits.from;
    tr.bookingLimitTo = limits.to;
    const SystemSettingsState& s = session.systemSettings;
    // A month outside 1..12 is pulled to the nearest end, 0 to January, so the index stays within
    // 0..11.
    const int m = std::clamp(session.view.shownMonth, 1, 12) - 1;
    return BookingInformationText(limits.from[m], limits.to[m],
                                  {s.breakWindow1, s.breakWindow2, s.breakWindow3});
}
