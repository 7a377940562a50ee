/*
 * Drives the reminder check minute by minute with a fixed clock and compares when it raises a
 * reminder and which start it shows. The fixture puts appointments into the month file or the
 * recurring store, sets the clock, calls CheckReminders and reads the captions left in
 * session().planner.reminders. That state links one check to the next, so a test that starts over
 * within itself first replaces it with a fresh TimerState. DismissReminder has to follow the check
 * whose reminder it answers; leaving it out stands for a user who merely closes the window. A last
 * test covers small helper functions that need no session.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "core/catalogue.h"
#include "core/foldersettings.h"
#include "core/systemsettings.h"
#include "core/viewdate.h"
#include "core/workstationstate.h"
#include "planner/timer.h"
#include "platform/clock.h"
#include "recurring/recurringstore.h"
#include "session/session.h"
#include "staff/workstationsettings.h"
#include "support/qtprinters.h"
#include "support/testenv.h"

namespace {

// Tuesday 12 March 2024 (an odd ISO week); Anna Berg (key AB) works at this PC.
class Reminders_ : public VelorinTest {
  protected:
    // The base class must set up first, as the steps after it already use session(). All kinds are
    // switched on and the lead is 15 minutes, so a test sets only what it wants different.
    void SetUp() override {
        VelorinTest::SetUp();
        BuildCatalogue(session());
        WorkstationSettings& s = session().workstation;
        s.workstationEmployee = QStringLiteral("AB");
        s.workstationEmployeeName = QStringLiteral("Anna Berg");
        s.reminderKindFlags = QStringLiteral("11111111111111111111");
        SetLead(15);
        // The order follows ReminderKindIndex: E is 0 and shows as "Termin", U is 4 and shows as
        // "Urlaub".
        session().folderSettings.KindNames =
            StringList{QStringLiteral("Termin"),    QStringLiteral("Intern"), QStringLiteral("Schulung"),
                       QStringLiteral("Gleitfrei"), QStringLiteral("Urlaub"), QStringLiteral("Krank")};
        // Hours are written as hhmm numbers, so 800 is 8:00. An all-day entry takes these two as
        // its start and end.
        session().systemSettings.viewHoursFrom = 800;
        session().systemSettings.viewHoursTo = 1600;
    }

    // The setting holds a position in WarnzeitItems, not the minutes. The minutes must therefore
    // be one of the list's texts; for others indexOf gives -1.
    void SetLead(int minutes) {
        session().workstation.reminderLeadTimeItem =
            static_cast<int>(WarnzeitItems().indexOf(QString::number(minutes)));
    }
    // An entry is the kind letter, start and end as hhmm, the text and a closing #:
    // E09000930Besprechung# runs from 9:00 to 9:30.
    void Month(const QString& entries) {
        WriteDataFile(QStringLiteral("dv202403.vld"), {"20240312AB=" + entries});
    }
    // Goes straight into the store in memory, not through a file. Exceptions stand on a line of
    // their own, whose key has a leading underscore.
    void Recurring(const QString& entries, const QString& exceptions = {}) {
        StringList& list = session().recurring.store.RecurringList;
        list.Add(QStringLiteral("AB=") + entries);
        if (!exceptions.isEmpty()) list.Add(QStringLiteral("_AB=") + exceptions);
    }

    // How the user answers each reminder window.
    enum class Answer { Dismiss, Close };

    // Checks from..to (inclusive) every step seconds; the clock reading of each
    // check that raised a reminder, with the start it showed.
    QStringList Raised(const QTime& from, const QTime& to, int stepSeconds, Answer answer = Answer::Dismiss) {
        QStringList out;
        for (QTime t = from; t.isValid() && t <= to; t = t.addSecs(stepSeconds)) {
            Clock::SetFixed(QDateTime(QDate(2024, 3, 12), t));
            if (CheckReminders(session()).value == 1) {
                out << t.toString(QStringLiteral("hh:mm:ss")) + u' ' +
                           session().planner.reminders.timeCaption;
                // With Answer::Close nothing is called, so the start stays open for later checks.
                if (answer == Answer::Dismiss) DismissReminder(session());
            }
            // QTime wraps at midnight: 23:59:00 plus 120 seconds is 00:01:00, which is again below
            // the end time. Without this stop a range ending close to midnight would run on
            // without end.
            if (t.addSecs(stepSeconds) < t) break;
        }
        return out;
    }
    // One check at h:m; the start it raised, or an empty text.
    QString CheckAt(int h, int m) {
        // Nothing is dismissed here, so a reminder raised this way counts as closed until the test
        // calls DismissReminder itself.
        Clock::SetFixed(QDateTime(QDate(2024, 3, 12), QTime(h, m)));
        return CheckReminders(session()).value == 1 ? session().planner.reminders.timeCaption : QString();
    }
};

TEST_F(Reminders_, AppointmentIsRaisedOnceFromStartMinusLead) {
    Month(QStringLiteral("E09000930Besprechung#"));
    // Checks two minutes apart: the 08:45:00 check is the first that may raise it.
    EXPECT_EQ(Raised(QTime(8, 31, 0), QTime(9, 30, 0), 120), QStringList{"08:45:00 Termin um  9:00 Uhr"});
    // Drops the dismissal of 9:00 along with the rest of the state; otherwise the second run over
    // the same morning would stay silent.
    session().planner.reminders = TimerState{};
    // The due moment 8:45:00 falls between the checks at 8:44:50 and 8:46:50, so the later one has
    // to raise it.
    EXPECT_EQ(Raised(QTime(8, 30, 50), QTime(9, 30, 0), 120), QStringList{"08:46:50 Termin um  9:00 Uhr"});

    const TimerState& t = session().planner.reminders;
    EXPECT_EQ(t.employeeCaption, QStringLiteral(" Terminerinnerung für Anna Berg"));
    EXPECT_EQ(t.descriptionCaption, QStringLiteral(" 9:00 -  9:30  Termin  Besprechung"));
    // Counted in minutes since midnight, here 540.
    EXPECT_EQ(t.ReminderCandidateStart, 9 * 60);
}

TEST_F(Reminders_, StartsOffTheGridAndFullHoursAreFoundWhateverTheTickTiming) {
    struct Case {
        const char* entry;
        int lead;
        QTime first;  // the first check only looks ahead; each later one covers the time since the one before
        int step;     // seconds between checks
        const char* raised;
    };
    // Each expected time is the first check at or after start minus lead. For 9:07 with 15 minutes
    // that is 8:52:00: steps of 120 seconds from 8:30:10 reach 8:52:10, steps of 170 go from
    // 8:50:00 to 8:52:50. In the last case the checks fall at 8:56:50 and 9:01:50, so a start
    // passed in between is still raised although it has begun.
    const Case cases[] = {
        {"E09070930Kunde#", 15, {8, 30, 10}, 120, "08:52:10 Termin um  9:07 Uhr"},
        {"E09000930Kunde#", 0, {8, 30, 10}, 120, "09:00:10 Termin um  9:00 Uhr"},
        {"E10001030Kunde#", 60, {8, 30, 10}, 120, "09:00:10 Termin um 10:00 Uhr"},
        // Checks that skip whole minutes still find every start once.
        {"E09070930Kunde#", 15, {8, 30, 10}, 170, "08:52:50 Termin um  9:07 Uhr"},
        {"E09000930Kunde#", 0, {8, 31, 50}, 300, "09:01:50 Termin um  9:00 Uhr"},
    };
    for (const Case& c : cases) {
        // The clock jumps back to the morning for each case, so the last check and the dismissal
        // of the case before must not carry over.
        session().planner.reminders = TimerState{};
        SetLead(c.lead);
        Month(QString::fromLatin1(c.entry));
        EXPECT_EQ(Raised(c.first, QTime(10, 30, 0), c.step), QStringList{QString::fromLatin1(c.raised)})
            << c.entry << " lead " << c.lead << " every " << c.step << " s";
    }
}

TEST_F(Reminders_, FirstCheckRemindsOfAppointmentsWithinTheirLeadThatHaveNotBegun) {
    // At 8:50 the three starts differ: 8:00 has begun, 9:00 has been due since 8:45, and 10:00 is
    // not due until 9:45.
    Month(QStringLiteral("E08000815Frueh#E09000930Gleich#E10000930Spaeter#"));
    Clock::SetFixed(QDateTime(QDate(2024, 3, 12), QTime(8, 50, 0)));
    ASSERT_EQ(CheckReminders(session()).value, 1);
    EXPECT_EQ(session().planner.reminders.timeCaption, QStringLiteral("Termin um  9:00 Uhr"));
    DismissReminder(session());
    EXPECT_EQ(Raised(QTime(8, 52, 0), QTime(10, 30, 0), 120), QStringList{"09:46:00 Termin um 10:00 Uhr"});
}

TEST_F(Reminders_, SeveralDueInOneCheckComeOneAfterTheOtherEarliestFirst) {
    SetLead(0);
    // All three starts lie between the checks at 9:00:30 and 9:05:30, yet one check raises a
    // single reminder; the rest wait for the next.
    Month(QStringLiteral("T09020930Zwei#E09010930Eins#A09010930Auch eins#"));
    // Lines sort by kind letter: of two lines with one start the first in that order shows.
    EXPECT_EQ(Raised(QTime(9, 0, 30), QTime(9, 10, 0), 300), QStringList{"09:05:30 Termin um  9:01 Uhr"});
    EXPECT_TRUE(session().planner.reminders.descriptionCaption.endsWith(QStringLiteral("Auch eins")));
    Clock::SetFixed(QDateTime(QDate(2024, 3, 12), QTime(9, 10, 30)));
    // Dismissing 9:01 covered both entries with that start, so "Eins" gets no reminder of its own
    // and 9:02 is next.
    ASSERT_EQ(CheckReminders(session()).value, 1);
    EXPECT_EQ(session().planner.reminders.timeCaption, QStringLiteral("Termin um  9:02 Uhr"));
    // 9:02 was not dismissed, but it has begun, and a closed reminder returns only until its
    // start.
    Clock::SetFixed(QDateTime(QDate(2024, 3, 12), QTime(9, 12, 30)));
    EXPECT_EQ(CheckReminders(session()).value, 0);
}

TEST_F(Reminders_, ClosedWithoutDismissingComesBackAtEveryCheckUntilItBegins) {
    Month(QStringLiteral("E09000930Besprechung#E09050930Zweite#"));
    // A newly due start goes first; of two closed ones, the one shown longer ago.
    EXPECT_EQ(Raised(QTime(8, 41, 0), QTime(9, 30, 0), 120, Answer::Close),
              (QStringList{"08:45:00 Termin um  9:00 Uhr", "08:47:00 Termin um  9:00 Uhr",
                           "08:49:00 Termin um  9:00 Uhr", "08:51:00 Termin um  9:05 Uhr",
                           "08:53:00 Termin um  9:00 Uhr", "08:55:00 Termin um  9:05 Uhr",
                           "08:57:00 Termin um  9:00 Uhr", "08:59:00 Termin um  9:05 Uhr",
                           "09:01:00 Termin um  9:05 Uhr", "09:03:00 Termin um  9:05 Uhr"}));
    // The checks after 9:03 raise nothing and leave the captions of the last reminder in place.
    EXPECT_EQ(session().planner.reminders.descriptionCaption,
              QStringLiteral(" 9:05 -  9:30  Termin  Zweite"));
}

TEST_F(Reminders_, ADismissedStartNeverComesBackNotEvenAfterALaterDismissal) {
    Month(QStringLiteral("E09000930Besprechung#E09050930Zweite#"));
    EXPECT_EQ(CheckAt(8, 45), QStringLiteral("Termin um  9:00 Uhr"));  // closed only
    EXPECT_EQ(CheckAt(8, 51), QStringLiteral("Termin um  9:05 Uhr"));
    DismissReminder(session());
    EXPECT_EQ(CheckAt(8, 53), QStringLiteral("Termin um  9:00 Uhr"));
    DismissReminder(session());  // replaces the dismissal of 9:05
    // Both starts are still ahead at these minutes, so only their dismissals can keep the checks
    // quiet.
    for (int m = 55; m <= 59; m += 2) EXPECT_EQ(CheckAt(8, m), QString()) << m;
    for (int m = 1; m <= 9; m += 2) EXPECT_EQ(CheckAt(9, m), QString()) << m;
}

TEST_F(Reminders_, RecurringAppointmentsOfTodayAreReminded) {
    Month(QString());
    // The exception text below has empty fields for the first two entries, so 12.03.2024 applies
    // to the third alone. Checking until 15:00 gives the other two time to show up wrongly, at
    // 10:46 and 12:46.
    Recurring(QStringLiteral("W200101202431122024E09300945Jour fixe#"         // every Tuesday
                             "W210101202431122024E11001130Gerade Woche#"      // Tuesdays of even weeks
                             "T000101202431122024S13001400Ausnahme heute#"),  // daily, but not today
              QStringLiteral("##12032024#"));
    EXPECT_EQ(Raised(QTime(8, 0, 0), QTime(15, 0, 0), 120), QStringList{"09:16:00 Termin um  9:30 Uhr"});
    EXPECT_EQ(session().planner.reminders.descriptionCaption,
              QStringLiteral(" 9:30 -  9:45  Termin  Jour fixe"));
}

TEST_F(Reminders_, KindsSwitchedOffAreNotReminded) {
    Month(QStringLiteral("E09000930Besprechung#U01150130Ferien#"));
    Recurring(QStringLiteral("W200101202431122024E11001130Jour fixe#"));
    // The place in the text is the kind's index; U has index 4, so the fifth character switches it
    // on.
    session().workstation.reminderKindFlags = QStringLiteral("00001000000000000000");  // only U
    // The all-day vacation is reminded as the day view's hours.
    EXPECT_EQ(Raised(QTime(7, 0, 0), QTime(12, 0, 0), 120), QStringList{"07:46:00 Termin um  8:00 Uhr"});
    EXPECT_EQ(session().planner.reminders.descriptionCaption,
              QStringLiteral(" 8:00 - 16:00  Urlaub  Ferien"));

    session().planner.reminders = TimerState{};
    session().workstation.reminderKindFlags = QStringLiteral("00000000000000000000");
    EXPECT_TRUE(Raised(QTime(7, 0, 0), QTime(12, 0, 0), 120).isEmpty());
    // Entries of switched-off kinds do not even enter the day's list.
    EXPECT_EQ(session().planner.reminders.todaysReminders.Count(), 0);
}

TEST_F(Reminders_, DismissedStartIsSilencedAndForgottenOnEmployeeChange) {
    Month(QStringLiteral("E09000930Besprechung#"));
    Clock::SetFixed(QDateTime(QDate(2024, 3, 12), QTime(8, 50, 0)));
    ASSERT_EQ(CheckReminders(session()).value, 1);
    DismissReminder(session());
    // Restarting alone keeps the dismissal, so the same 8:50 check finds nothing. Once it is
    // forgotten, 9:00 is still ahead and within its lead, and is raised again.
    RestartReminderChecks(session());
    EXPECT_EQ(CheckReminders(session()).value, 0);
    ForgetDismissedReminder(session());
    RestartReminderChecks(session());
    EXPECT_EQ(CheckReminders(session()).value, 1);
}

TEST_F(Reminders_, MidnightAppointmentsAndLeadsReachingBackOverMidnight) {
    SetLead(0);
    Month(QStringLiteral("E00000030Mitternacht#"));
    session().view.todayDay = 11;  // the last check was yesterday
    Clock::SetFixed(QDateTime(QDate(2024, 3, 11), QTime(23, 59, 0)));
    EXPECT_EQ(CheckReminders(session()).value, 0);
    // The day in the view and the clock are moved together by hand. 0:00 has begun by 0:01, but it
    // fell between the two checks and so is still raised.
    session().view.todayDay = 12;
    Clock::SetFixed(QDateTime(QDate(2024, 3, 12), QTime(0, 1, 0)));
    ASSERT_EQ(CheckReminders(session()).value, 1);
    EXPECT_EQ(session().planner.reminders.timeCaption, QStringLiteral("Termin um  0:00 Uhr"));

    // 00:30 with an hour's lead: due at 23:30 of the day before, raised at the first check of its day.
    session().planner.reminders = TimerState{};
    // 0:30 minus 60 minutes lies before midnight. The check at 23:59 stays silent although the
    // reminder is due by then, and at 0:01 the start is still ahead.
    SetLead(60);
    Month(QStringLiteral("E00300100Frueh#"));
    session().view.todayDay = 11;
    Clock::SetFixed(QDateTime(QDate(2024, 3, 11), QTime(23, 59, 0)));
    EXPECT_EQ(CheckReminders(session()).value, 0);
    session().view.todayDay = 12;
    Clock::SetFixed(QDateTime(QDate(2024, 3, 12), QTime(0, 1, 0)));
    EXPECT_EQ(CheckReminders(session()).value, 1);
}

TEST_F(Reminders_, UnreadableMonthFileIsLookedAtAgainNextTime) {
    Clock::SetFixed(QDateTime(QDate(2024, 3, 12), QTime(8, 40, 0)));
    EXPECT_EQ(CheckReminders(session()).value, 0);
    // A folder in the month file's place cannot be read.
    const QString path = MonthFilePath(session(), 2024, 3);
    ASSERT_TRUE(QDir().mkpath(path));
    Clock::SetFixed(QDateTime(QDate(2024, 3, 12), QTime(8, 46, 0)));
    // The failure comes back in the outcome with its path, and no message window appears.
    const Outcome<int> unread = CheckReminders(session());
    EXPECT_EQ(unread.value, 0);
    EXPECT_EQ(unread.refusal.reason, RefusalReason::ReadFailed);
    EXPECT_EQ(unread.refusal.path, path);
    EXPECT_TRUE(messages.Shown().empty());
    ASSERT_TRUE(QDir(path).removeRecursively());
    Month(QStringLiteral("E09000930Besprechung#"));
    Clock::SetFixed(QDateTime(QDate(2024, 3, 12), QTime(8, 48, 0)));
    // The failed read must not count as an empty day: 9:00 was due at 8:45, before that check, and
    // still has to be raised now.
    EXPECT_EQ(CheckReminders(session()).value, 1);
}

TEST(ReminderHelpers, KindIndexSoundsAndWindowEdges) {
    EXPECT_EQ(ReminderKindIndex(u'E'), 0);
    EXPECT_EQ(ReminderKindIndex(u'U'), 4);
    EXPECT_EQ(ReminderKindIndex(u'W'), 19);
    // 99 marks a letter without a kind, as does a null character. It lies beyond the end of the
    // flags text, so it must not be used as a position there.
    EXPECT_EQ(ReminderKindIndex(u'Q'), 99);
    EXPECT_EQ(ReminderKindIndex(QChar()), 99);

    // The name is matched without regard to case and put in capitals; an unknown or empty name
    // gives an empty text.
    EXPECT_EQ(ReminderSoundResource(QStringLiteral("Glocke")), QStringLiteral(":/sounds/GLOCKE.wav"));
    EXPECT_EQ(ReminderSoundResource(QStringLiteral("xylophon")), QStringLiteral(":/sounds/XYLOPHON.wav"));
    EXPECT_EQ(ReminderSoundResource(QStringLiteral("Gong")), QString());
    EXPECT_EQ(ReminderSoundResource(QString()), QString());

    // The arguments are screen size, window size and a random number. The room is 1920 - 432 - 200
    // = 1288, so the edge runs from 100 to 1387, which leaves at least 101 on the far side. A room
    // of zero needs its own case, as the remainder would divide by zero.
    EXPECT_EQ(RandomWindowEdge(1920, 432, 0), 100);
    EXPECT_EQ(RandomWindowEdge(1920, 432, 1287), 100 + 1287 % 1288);
    EXPECT_EQ(RandomWindowEdge(632, 432, 12345), 100);        // no room: always 100
    EXPECT_EQ(RandomWindowEdge(500, 432, 7), 100 + 7 % 132);  // narrower than window + 200
}

}  // namespace
