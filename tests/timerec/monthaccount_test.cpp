/*
 * Feeds invented bookings of one employee and month to the time account and compares the
 * fixed-width lines, minute totals and label texts that come back. March supplies a basic input
 * that the account tests alter as they need, Line builds booking lines, and SumsOf cuts the sums
 * out of a result line. For all-day items and stamped night shifts the expected minutes come from
 * a second, plainer calculation inside the test, so a change of those rules has to be made there
 * as well.
 */
#include "timerec/monthaccount.h"

#include <gtest/gtest.h>

#include <QMap>

#include "support/qtprinters.h"
#include "timerec/bookingdisplay.h"
#include "timerec/bookingfile.h"

namespace {

// March 2024: 1st is a Friday; without holidays 21 working days.
MonthAccountInput March(const QStringList& bookings) {
    MonthAccountInput in;
    in.year = 2024;
    in.month = 3;
    in.employee = QStringLiteral("anna");
    in.bookingLines = bookings;
    // Year, month, day and time as hhmm. An open booking of the 12th runs to this 11:15, not to
    // the 10:00 of clockMinute below: from 08:00 that makes 195 minutes instead of 120.
    in.reference = {2024, 3, 12, 1115};
    in.today = QDate(2024, 3, 12);
    in.clockMinute = 10 * 60;
    // Without holidays the table reaches 8 working days on the 12th and 21 on the 31st.
    in.workingDays = WorkingDaysToDay(2024, 3, nullptr);
    in.limitFrom = QStringLiteral("08:00");
    in.limitTo = QStringLiteral("22:00");
    // Counted from 0, characters 5 to 8 are a window's start, 9 to 12 its end, and the last three
    // the minutes in it that stay free of deduction. The second character is 0 in these three, and
    // they take nothing off; a test that needs a window writes a 1 there.
    in.breakWindows = {QStringLiteral("0001508451030030"), QStringLiteral("0006012001400060"),
                       QStringLiteral("0001515451630030")};
    return in;
}

QString Line(int day, int number, const QString& value, const QString& who = QStringLiteral("anna")) {
    // Number 0 gives the day's counter line, numbers from 1 on give bookings.
    return BookingKey(2024, 3, day, number, who) + u'=' + value;
}

// The day-sum fields of the day's last line: SumT, AbzZ of the line, AbzP, flags, SumToZP.
struct DaySums {
    QString sumT, abzZ, abzP, flags, sumToZP;
};
DaySums SumsOf(const QString& l) {
    // The positions fit a line of full length; from a shorter one mid returns empty strings, so
    // the comparison fails without a crash. In the flags, Z tells that the booking limits cut time
    // off and P that a break window did.
    return {l.mid(32, 5), l.mid(39, 5), l.mid(45, 5), l.mid(51, 2), l.mid(53, 5)};
}

}  // namespace

// The digits after the point are a fraction of an hour: 1.15 is one hour and 0.15 * 60 = 9
// minutes, 69 in total. Reading stops at the first character that does not fit, so 1.2.3 counts as
// 1.2, or 72 minutes, and 7,5 as 7 hours. A text without a leading number gives 0. The minus has
// to survive even when the whole hours are 0, as in -0.5.
TEST(SplitDecimalHours, TurnsTheDecimalDigitsIntoWholeMinutes) {
    const struct {
        const char* text;
        int total;
        const char* shown;
    } cases[] = {
        {"0.05", 3, "   0:03"},
        {"1.15", 69, "   1:09"},
        {"7.25", 435, "   7:15"},
        {"-0.5", -30, "  -0:30"},
        {"-1.5", -90, "  -1:30"},
        {"160", 9600, " 160:00"},
        {"abc", 0, "   0:00"},
        {"0.35", 21, "   0:21"},
        {"2.95", 177, "   2:57"},
        // Blanks before the number are skipped; it ends where it cannot go on.
        {"  160h", 9600, " 160:00"},
        {"160.5x", 9630, " 160:30"},
        {"  7,5", 420, "   7:00"},
        {"-0.5h", -30, "  -0:30"},
        {".25", 15, "   0:15"},
        {"", 0, "   0:00"},
        {"+2", 120, "   2:00"},
        {"1.2.3", 72, "   1:12"},
        {"- 5", 0, "   0:00"},
    };
    for (const auto& c : cases) {
        const SplitHours h = SplitDecimalHours(QString::fromLatin1(c.text));
        EXPECT_EQ(h.totalMinutes, c.total) << c.text;
        EXPECT_EQ(FormatSplitHours(h), QString::fromLatin1(c.shown)) << c.text;
    }
}

// The text is seven characters wide with the minus directly before the hours: -450 becomes -7:30
// after two blanks, while -6000 fills the width as -100:00.
TEST(FormatLabelMinutes, RightAlignsHoursAndMovesTheMinus) {
    const struct {
        int minutes;
        const char* shown;
    } cases[] = {{-30, "  -0:30"},  {-450, "  -7:30"}, {0, "   0:00"},    {450, "   7:30"},
                 {9600, " 160:00"}, {600, "  10:00"},  {-6000, "-100:00"}};
    for (const auto& c : cases)
        EXPECT_EQ(FormatLabelMinutes(c.minutes), QString::fromLatin1(c.shown)) << c.minutes;
}

TEST(WorkingDays, CountMondayToFridayWithoutHolidays) {
    // The table is indexed by the day of the month and holds a running count, so a weekend or
    // holiday repeats the value of the day before: the 28th brings it to 20, and the 29th, a
    // holiday here, leaves it there.
    const WorkingDayTable t = WorkingDaysToDay(2024, 3, [](int d) { return d == 29; });  // Good Friday
    EXPECT_EQ(t[1], 1);                                                                  // Friday
    EXPECT_EQ(t[3], 1);                                                                  // Sunday
    EXPECT_EQ(t[4], 2);
    EXPECT_EQ(t[29], 20);
    EXPECT_EQ(t[31], 20);
}

TEST(MonthAccount, WorkedCasesInMinutes) {
    // With the window from 12:00 to 14:00 switched on, 07:30 to 16:00 is 510 minutes; 30 lie
    // before the limit, and of the 120 worked in the window 60 are free, so 510 - 30 - 60 = 420.
    // In the second case 12:00 to 12:30 and 13:30 to 14:00 make just the 60 free minutes, and
    // nothing is lost. 08:00 to 17:00 loses 60 of its 540. An S as first character cancels a
    // booking.
    const struct {
        const char* name;
        QStringList bookings;
        int booked;                // the month's SumToZP total
        const char* lastLineSums;  // SumT|AbzP|flags|SumToZP of the day's last line
    } cases[] = {
        {"before the limit", {Line(5, 1, ManualBookingValue(730, 1600))}, 420, "08:30|01:00|ZP|07:00"},
        {"breaks taken within the free minutes",
         {Line(5, 1, ManualBookingValue(800, 1230)), Line(5, 2, ManualBookingValue(1330, 1700))},
         480,
         "08:00|00:00|  |08:00"},
        {"a long day loses the surplus of the window",
         {Line(5, 1, ManualBookingValue(800, 1700))},
         480,
         "09:00|01:00| P|08:00"},
        {"cancelled adds nothing",
         {Line(5, 1, QStringLiteral("S") + ManualBookingValue(800, 1700).mid(1))},
         0,
         "00:00|00:00|  |00:00"},
        {"open booking of the reference date runs to 11:15",
         {Line(12, 1, QStringLiteral("01080002999903") + QStringLiteral("0000"))},
         195,
         "03:15|00:00|  |03:15"},
        {"open booking of an earlier day lasts nothing",
         {Line(11, 1, QStringLiteral("010800029999030000"))},
         0,
         "00:00|00:00|  |00:00"},
        {"booking number 10 counts, the counter does not",
         {Line(6, 0, QStringLiteral("10")), Line(6, 10, ManualBookingValue(900, 1000))},
         60,
         "01:00|00:00|  |01:00"},
    };
    for (const auto& c : cases) {
        MonthAccountInput in = March(c.bookings);
        in.breakWindows[1] = QStringLiteral("0106012001400060");  // the 12:00-14:00 window, 60 free
        const MonthAccount a = ComputeMonthTimeAccount(in);
        ASSERT_FALSE(a.lines.isEmpty()) << c.name;
        for (const QString& l : a.lines) EXPECT_EQ(l.size(), kAccountLineLength) << c.name;
        // The bookings of a case lie on one day, so the last line of the result carries that day's
        // sums.
        const DaySums s = SumsOf(a.lines.last());
        EXPECT_EQ(s.sumT + u'|' + s.abzP + u'|' + s.flags + u'|' + s.sumToZP,
                  QString::fromLatin1(c.lastLineSums))
            << c.name;
        EXPECT_EQ(a.bookedMinutes, c.booked) << c.name;
    }
}

TEST(MonthAccount, AccountLineOfAnOpenBookingAndOfAManualOne) {
    const MonthAccount a = ComputeMonthTimeAccount(March(
        {Line(12, 1, QStringLiteral("010800029999030000")), Line(12, 2, ManualBookingValue(730, 1600))}));
    ASSERT_EQ(a.lines.size(), 2);
    // The open booking has blanks in place of the go and a star after its duration. In the manual
    // one below, a K stands after each time where the stamped line has 1 and 2.
    EXPECT_EQ(a.lines[0].left(31), QStringLiteral("12.03.01  08:0010      2 03:15*"));
    EXPECT_EQ(a.lines[1].mid(0, 30), QStringLiteral("12.03.02  07:30K0 16:00K 08:30"));
    EXPECT_EQ(a.lines[1].mid(39, 5), QStringLiteral("00:30"));  // before the limit 08:00
    // Z without P: the limit cut time off, while the break windows of March are switched off.
    EXPECT_EQ(a.lines[1].mid(51, 2), QStringLiteral("Z "));
}

TEST(MonthAccount, AppointmentsTargetsAndBalance) {
    MonthAccountInput in = March({Line(4, 1, ManualBookingValue(800, 1600))});
    // Three fields of ten characters each: the month's target, the carry-over and the correction,
    // in decimal hours. Shifting one of them by a blank moves digits into the neighbouring field.
    in.targetValue = QStringLiteral("       160      -0.5      1.15");
    in.externalFlags = QStringLiteral("000000100000");  // kind O
    // The 5th has an all-day absence, worth the day's target, and one hour of kind O. The 6th has
    // four hours of absence and one hour of kind E, which is not flagged. The item on the 20th
    // must not show up in the sick minutes.
    in.dayItems = [](int day) -> QStringList {
        if (day == 5) return {QStringLiteral("01150130 U"), QStringLiteral("10001100 O")};
        if (day == 6) return {QStringLiteral("08001200 U"), QStringLiteral("09001000 E")};
        if (day == 20) return {QStringLiteral("01150130 K")};  // after the period
        return {};
    };
    const MonthAccount a = ComputeMonthTimeAccount(in);
    EXPECT_EQ(a.periodLastDay, 12);
    EXPECT_EQ(a.labels.period, QStringLiteral("für Zeitraum : 01.03 - 12.03.2024  "));
    // 9600 / 21 is 457.14; the fraction is dropped, and the period's target is 8 times the
    // shortened value, 3656, rather than a share of the 9600.
    EXPECT_EQ(a.labels.targetPerDay, FormatLabelMinutes(457));  // 9600 / 21
    EXPECT_EQ(a.vacationMinutes, 457 + 240);
    EXPECT_EQ(a.sickMinutes, 0);
    EXPECT_EQ(a.externalMinutes, 60);  // O flagged, E not
    // Index 0 is kind E. Its hour is listed here although the missing flag keeps it out of
    // externalMinutes and the balance.
    EXPECT_EQ(a.minutesPerKind[0], 60);
    EXPECT_EQ(a.labels.carryOver, QStringLiteral("  -0:30"));
    EXPECT_EQ(a.labels.correction, QStringLiteral("   1:09"));
    EXPECT_EQ(a.labels.monthTarget, QStringLiteral(" 160:00"));
    EXPECT_EQ(a.labels.workingDaysMonth, QStringLiteral("     21"));
    EXPECT_EQ(a.labels.workingDaysPeriod, QStringLiteral("      8"));
    EXPECT_EQ(a.periodTargetMinutes, 8 * 457);
    // Bookings, absences and flagged items, then carry-over and correction, less the period's
    // target: 1276 - 3656 = -2380, which gives the caption for missing hours.
    EXPECT_EQ(a.balanceMinutes, 480 + 697 + 60 - 30 + 69 - 8 * 457);
    EXPECT_EQ(a.labels.balanceCaption, QStringLiteral("Fehlstunden"));
}

TEST(MonthAccount, AMonthWithoutWorkingDaysHasNoTargetPerDay) {
    MonthAccountInput in = March({});
    in.targetValue = QStringLiteral("160");
    // With no working day there is nothing to divide the 9600 minutes by; the day's target is then
    // 0, and so is the balance. A balance of exactly 0 takes the caption for surplus hours.
    in.workingDays.fill(0);
    const MonthAccount a = ComputeMonthTimeAccount(in);
    EXPECT_EQ(a.labels.targetPerDay, QStringLiteral("   0:00"));
    EXPECT_EQ(a.balanceMinutes, 0);
    EXPECT_EQ(a.labels.balance, QStringLiteral("   0:00"));
    EXPECT_EQ(a.labels.balanceCaption, QStringLiteral("Überstunden"));
}

TEST(MonthAccount, TimeBeforeTheLimitWithoutBreaks) {
    const MonthAccount a = ComputeMonthTimeAccount(March({Line(5, 1, ManualBookingValue(730, 1600))}));
    ASSERT_EQ(a.lines.size(), 1);
    const DaySums s = SumsOf(a.lines[0]);
    // 08:30 less the half hour before 08:00 leaves 08:00.
    EXPECT_EQ(s.sumT + u'|' + s.abzZ + u'|' + s.flags + u'|' + s.sumToZP,
              QStringLiteral("08:30|00:30|Z |08:00"));
    // A second sum with three digits for the hours follows the first; with a single booking the
    // two agree.
    EXPECT_EQ(a.lines[0].mid(53, 12).trimmed(), QStringLiteral("08:00 008:00"));
}

// Target, carry-over and correction read up to the first character that
// cannot continue their number; the balance keeps its sign.
TEST(MonthAccount, TargetTextsReadTheirLeadingNumber) {
    // The texts are cut into fields of ten characters before they are read. The first one is
    // shorter than a field, so carry-over and correction are missing and count as 0.
    const struct {
        const char* value;
        int target, carry, correction;
        double carryHours;
    } cases[] = {
        {"  160h", 9600, 0, 0, 0.0},
        {"      160h    160.5x", 9600, 9630, 0, 160.5},
        {"       160     -2.5h       7,5", 9600, -150, 420, -2.5},
    };
    for (const auto& c : cases) {
        MonthAccountInput in = March({});
        in.targetValue = QString::fromLatin1(c.value);
        const MonthAccount a = ComputeMonthTimeAccount(in);
        EXPECT_EQ(a.labels.monthTarget, QStringLiteral(" 160:00")) << c.value;
        const int perDay = c.target / 21;
        EXPECT_EQ(a.periodTargetMinutes, 8 * perDay) << c.value;
        // There are no bookings, so the balance is carry-over plus correction less 3656. For the
        // second text that is 9630 - 3656 = 5974, for the third -150 + 420 - 3656 = -3386.
        EXPECT_EQ(a.balanceMinutes, c.carry + c.correction - 8 * perDay) << c.value;
        EXPECT_DOUBLE_EQ(a.carryOverHours, c.carryHours) << c.value;
        EXPECT_EQ(a.labels.balanceCaption,
                  a.balanceMinutes < 0 ? QStringLiteral("Fehlstunden") : QStringLiteral("Überstunden"))
            << c.value;
    }
    MonthAccountInput in = March({});
    in.targetValue = QStringLiteral("       160       0.0       7,5");
    EXPECT_DOUBLE_EQ(ComputeMonthTimeAccount(in).correctionHours, 7.0);
    EXPECT_EQ(ComputeMonthTimeAccount(in).labels.correction, QStringLiteral("   7:00"));
}

// An all-day item is worth the day's target; an absence (G, U, K) only on the
// days the period's target counts, not on a weekend or a holiday, where it
// still stands. Every other kind counts on every day.
TEST(MonthAccount, AllDayItemsCountTheDayTargetAbsencesOnlyOnWorkingDays) {
    MonthAccountInput in = March({});
    // A reference date after the month makes the period run to the 31st.
    in.reference = {2024, 4, 2, 900};  // the whole of March
    const int goodFriday = 29;
    in.workingDays = WorkingDaysToDay(2024, 3, [&](int d) { return d == goodFriday; });
    in.targetValue = QStringLiteral("160");
    // One item per day; the model below reads the first of a list and would miss a second.
    const QMap<int, QStringList> items{
        {2, {"01150130 U"}},                                 // Saturday
        {3, {"01150130 U"}},                                 // Sunday
        {goodFriday, {"01150130 U"}}, {4, {"01150130 U"}},   // Monday
        {30, {"01150130 K"}},         {9, {"08001200 U"}},   // a Saturday's hours are hours
        {16, {"01150130 E"}},         {18, {"01150130 E"}},  // a business trip, Saturday and Monday
        {23, {"01150130 G"}},         {10, {"01150130 S"}},  // Saturday, Sunday
        {24, {"01150130 R"}},
    };
    // Days without an entry give an empty list. The map is captured by reference and has to live
    // until the account is computed.
    in.dayItems = [&](int day) { return items.value(day); };
    const MonthAccount a = ComputeMonthTimeAccount(in);

    // The model: Monday to Friday except the holiday; the target spread over them.
    int workingDays = 0;
    for (int d = 1; d <= 31; ++d) workingDays += QDate(2024, 3, d).dayOfWeek() <= 5 && d != goodFriday;
    const int perDay = 160 * 60 / workingDays;
    QMap<QChar, int> perKind;
    for (auto it = items.begin(); it != items.end(); ++it) {
        const QString item = it.value().first();
        const QChar kind = item.back();
        const bool working = QDate(2024, 3, it.key()).dayOfWeek() <= 5 && it.key() != goodFriday;
        const bool absence = QStringLiteral("GUK").contains(kind);
        // 01150130 marks an all-day item. Other items are taken from their hour digits alone, so
        // test data with minutes would be valued wrongly here: 08001200 gives (12 - 8) * 60 = 240.
        const int worth = item.startsWith(QLatin1String("01150130"))
                              ? (working || !absence ? perDay : 0)
                              : (item.mid(4, 2).toInt() - item.left(2).toInt()) * 60;
        perKind[kind] += worth;
    }
    EXPECT_EQ(workingDays, 20);
    EXPECT_EQ(perDay, 480);
    EXPECT_EQ(a.vacationMinutes, perKind.value(u'U'));
    // The Monday brings 480 and the hours on the 9th 240; the Saturday, the Sunday and the holiday
    // bring nothing.
    EXPECT_EQ(a.vacationMinutes, 480 + 240);
    EXPECT_EQ(a.sickMinutes, perKind.value(u'K'));
    EXPECT_EQ(a.sickMinutes, 0);
    for (int k = 0; k < kExternalKinds; ++k)
        EXPECT_EQ(a.minutesPerKind[k], perKind.value(QChar(kTimeKindLetters[k]))) << k;
    EXPECT_EQ(a.minutesPerKind[0], 960);  // E: Saturday and Monday
    // 720 - 20 * 480 = -8880. The other kinds stay out of the balance because the input sets no
    // flags for them.
    EXPECT_EQ(a.balanceMinutes, perKind.value(u'U') + perKind.value(u'K') - workingDays * perDay);
    EXPECT_EQ(a.labels.balanceCaption, QStringLiteral("Fehlstunden"));
}

// A go before the come ends on the next day: 22:00 to 06:00 is eight hours,
// whatever an older file holds as its duration; the booking limits apply on
// each side of midnight.
TEST(MonthAccount, NightShiftsLastIntoTheNextDay) {
    // -960 is what 06:00 less 22:00 gives without the step over midnight. Whichever of the three
    // is stored, the duration is worked out from the two times.
    for (const char* stored : {"0000", "0480", "-960"}) {
        const QString value =
            QStringLiteral("012200020600") + QStringLiteral("03") + QString::fromLatin1(stored);
        const Booking b = ParseBookingLine(Line(5, 1, value));
        EXPECT_TRUE(b.valid) << stored;
        EXPECT_EQ(b.duration, 480) << stored;
    }
    // With the go after the come the stored minutes stand, even where the clock gives 480.
    EXPECT_EQ(ParseBookingLine(Line(5, 1, QStringLiteral("010800021600030470"))).duration, 470);  // as stored
    EXPECT_EQ(ManualBookingValue(2200, 600), QStringLiteral("0K22000K0600030480"));

    MonthAccountInput in = March({Line(5, 1, QStringLiteral("012200020600030000"))});
    // Five dashes switch a limit off.
    in.limitFrom = in.limitTo = QStringLiteral("-----");
    EXPECT_EQ(ComputeMonthTimeAccount(in).bookedMinutes, 480);
    // Limits 02:00-22:00: 22:00-24:00 and 00:00-02:00 lie outside.
    in.limitFrom = QStringLiteral("02:00");
    in.limitTo = QStringLiteral("22:00");
    const MonthAccount a = ComputeMonthTimeAccount(in);
    ASSERT_EQ(a.lines.size(), 1);
    EXPECT_EQ(a.lines[0].mid(25, 5), QStringLiteral("08:00"));
    // The line reports the minutes cut off on both sides of midnight as one value, 120 + 120, and
    // leaves 480 - 240 booked.
    EXPECT_EQ(a.lines[0].mid(39, 5), QStringLiteral("04:00"));
    EXPECT_EQ(a.bookedMinutes, 240);
    // A break window 23:00-23:59 with 30 free minutes takes its surplus.
    in.limitFrom = in.limitTo = QStringLiteral("-----");
    // The window's end is not part of it, so 59 minutes fall inside. 29 of them are free, 30 are
    // taken off, and 450 remain.
    in.breakWindows = {QStringLiteral("0103023002359029"), QString(), QString()};
    EXPECT_EQ(ComputeMonthTimeAccount(in).bookedMinutes, 480 - (59 - 29));
}

// A booking line shorter than its format stands in the account with its raw
// text and counts nothing; the others of its day count as usual.
TEST(MonthAccount, DamagedBookingLinesAreShownAndNotCounted) {
    // 0K08000K1200 has 12 characters where a whole value has 18. The counter of the 6th comes
    // after its booking, so the order of the input does not matter here.
    const MonthAccount a = ComputeMonthTimeAccount(
        March({Line(5, 1, QStringLiteral("0K08000K1200")), Line(5, 2, ManualBookingValue(1300, 1400)),
               Line(6, 1, QStringLiteral("01080002")), Line(6, 0, "1")}));
    ASSERT_EQ(a.lines.size(), 3);
    // Damaged lines are filled up to the same length, which keeps the fixed positions of the sums
    // readable in them.
    for (const QString& l : a.lines) EXPECT_EQ(l.size(), kAccountLineLength);
    EXPECT_EQ(a.lines[0].left(22), QStringLiteral("05.03.01! 0K08000K1200"));
    EXPECT_TRUE(IsDamagedAccountLine(a.lines[0]));
    EXPECT_EQ(SumsOf(a.lines[1]).sumToZP, QStringLiteral("01:00"));
    EXPECT_EQ(a.lines[2].left(18), QStringLiteral("06.03.01! 01080002"));
    EXPECT_EQ(SumsOf(a.lines[2]).sumT, QStringLiteral("00:00"));
    EXPECT_EQ(a.bookedMinutes, 60);

    const QStringList shown = DisplayLines(a.lines, true);
    ASSERT_EQ(shown.size(), 4);  // day 6, a separator, day 5's two bookings
    // The display turns the order round: the 6th comes first, and the damaged first booking of the
    // 5th ends up last, at index 3.
    EXPECT_EQ(shown[0].left(18), QStringLiteral("06.03. !  01080002"));
    EXPECT_TRUE(IsDamagedDisplayLine(shown[3]));
    const QStringList cells = DisplayRowCells(shown[3]);
    EXPECT_EQ(cells[1], QStringLiteral("!"));
    // The raw text takes the place of the come, behind a word that tells it is damaged. The cells
    // for go, duration and sums stay empty, so nothing looks like a valid time.
    EXPECT_EQ(cells[2], QStringLiteral("beschädigt: 0K08000K1200"));
    for (int c = 3; c <= 7; ++c) EXPECT_EQ(cells[c], QString()) << c;
    EXPECT_FALSE(IsDamagedDisplayLine(shown[2]));
}

// A night shift stamped with the clock arrives as an open come, the last
// booking of its day, and a lone go, the first of the next day. The model
// takes the stamps as points in time: they make one shift when the go comes
// on the day after the come and less than a day later; its minutes outside
// the limits and inside the windows are counted minute by minute.
TEST(MonthAccount, StampedNightShiftsAreJoinedAsTheClockSaysAndValued) {
    struct Stamp {
        int day, hhmm;
    };
    // The cases sit on both sides of the rule: 18:30 to 18:29 is 1439 minutes and still one shift,
    // while 22:00 to 22:00 is 1440 and is not. The come of the 7th has the 8th between it and its
    // go.
    const struct {
        Stamp come, go;
        bool cancelled;
        const char* what;
    } cases[] = {
        {{8, 2200}, {9, 600}, false, "22:00 to 06:00"},
        {{8, 1830}, {9, 1829}, false, "a minute under a day"},
        {{8, 600}, {9, 700}, false, "25 hours"},
        {{8, 2200}, {9, 2200}, false, "a whole day"},
        {{7, 2200}, {9, 600}, false, "a come two days old"},
        {{8, 2200}, {9, 600}, true, "a cancelled come"},
    };
    // The two windows lie on either side of midnight: 23:00 to 23:59 with 29 minutes free, and
    // 00:00 to 01:00 with 45. For 22:00 to 06:00 they take 30 and 15 minutes. The last set moves
    // them to other places in the array, so a window must not depend on its position.
    const struct {
        const char *from, *to;
        std::array<QString, 3> windows;
    } rules[] = {
        {"-----", "-----", {}},
        {"05:00", "23:00", {}},
        {"-----",
         "-----",
         {QStringLiteral("0103023002359029"), QStringLiteral("0101500000100045"), QString()}},
        {"06:00",
         "20:00",
         {QString(), QStringLiteral("0103023002359029"), QStringLiteral("0101500000100045")}},
    };
    // Takes the first two and the last two characters, so it reads both 2300 and 23:00.
    auto minutes = [](const QString& hhmm) { return hhmm.left(2).toInt() * 60 + hhmm.right(2).toInt(); };
    for (const auto& c : cases) {
        for (const auto& r : rules) {
            const QString what = QString::fromLatin1(c.what) + u' ' + QString::fromLatin1(r.from);
            StringList list{
                Line(c.come.day, 0, "1"),
                Line(c.come.day, 1,
                     QString::asprintf("%c1%.4i029999030000", c.cancelled ? 'S' : '0', c.come.hhmm)),
                Line(c.go.day, 0, "1"),
                Line(c.go.day, 1, QString::asprintf("01999902%.4i030000", c.go.hhmm)),
            };
            // Changes the list in place and has to run before the input is built, as the account
            // is given the lines afterwards.
            JoinNightShifts(list);
            MonthAccountInput in = March(list.Lines());
            // After the month's end no stamp falls on the reference date, so an open come that
            // found no go counts 0 and does not run on.
            in.reference = {2024, 4, 2, 900};
            in.limitFrom = QString::fromLatin1(r.from);
            in.limitTo = QString::fromLatin1(r.to);
            in.breakWindows = r.windows;
            const MonthAccount a = ComputeMonthTimeAccount(in);

            const QDateTime come(QDate(2024, 3, c.come.day), QTime(c.come.hhmm / 100, c.come.hhmm % 100));
            const QDateTime go(QDate(2024, 3, c.go.day), QTime(c.go.hhmm / 100, c.go.hhmm % 100));
            const qint64 shift = come.secsTo(go) / 60;
            const bool joined = !c.cancelled && come.date().addDays(1) == go.date() && shift < 24 * 60;
            int expected = 0;
            if (joined) {
                const bool limited = in.limitFrom != QStringLiteral("-----");
                int outside = 0;
                std::array<int, 3> inWindow{};
                // The go itself is left out, so the number of steps equals the shift's length.
                // Limits and windows are tested separately, and a minute may count in both.
                for (QDateTime t = come; t < go; t = t.addSecs(60)) {
                    const int m = t.time().hour() * 60 + t.time().minute();
                    if (limited && (m < minutes(in.limitFrom) || m >= minutes(in.limitTo))) ++outside;
                    for (int w = 0; w < 3; ++w) {
                        const QString& v = r.windows[w];
                        if (!v.isEmpty() && m >= minutes(v.mid(5, 4)) && m < minutes(v.mid(9, 4)))
                            ++inWindow[w];
                    }
                }
                int breaks = 0;
                for (int w = 0; w < 3; ++w)
                    if (!r.windows[w].isEmpty())
                        breaks += std::max(0, inWindow[w] - r.windows[w].mid(13, 3).toInt());
                // With limits from 05:00 to 23:00, a shift from 22:00 to 06:00 has 360 minutes
                // outside and keeps 480 - 360 = 120.
                expected = int(shift) - outside - breaks;
            }
            EXPECT_EQ(a.bookedMinutes, expected) << what.toStdString();
            // Joined: one line on the come's day, its go before its come.
            ASSERT_EQ(a.lines.size(), joined ? 1 : 2) << what.toStdString();
            EXPECT_EQ(a.lines[0].left(6), QString::asprintf("%.2i.03.", c.come.day)) << what.toStdString();
            if (joined) {
                EXPECT_EQ(a.lines[0].mid(18, 5), go.time().toString(QStringLiteral("hh:mm")));
                // The line shows the full length of the shift; limits and breaks reduce the booked
                // minutes, not this field.
                EXPECT_EQ(FieldMinutes(QStringView(a.lines[0]).mid(25, 5)), shift) << what.toStdString();
            }
        }
    }
}
