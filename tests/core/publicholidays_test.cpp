/*
 * Checks how the public holidays of a shown year are worked out, named and stored. The tests pick
 * a year with ShowYear or by setting the shown year, then read the feast dates, the slot table and
 * the caption from the session they share. IsHoliday and SetHolidayName are checked side by side,
 * because a day can count as a holiday by its date, by a regional flag or by a line in the year's
 * file of extra free days. The last tests cover saving the regional flags, including a settings
 * file that can't be read.
 */
#include "core/publicholidays.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "calendarfixture.h"
#include "core/foldersettings.h"
#include "core/viewdate.h"
#include "support/upwardfakes.h"

namespace {

class Holidays : public CalendarDataTest {
  protected:
    // SetHolidayName returns nothing here; its result is the caption in the session. Each call
    // therefore replaces the caption, and an ordinary day leaves it empty.
    QString NameOf(int day, int month) {
        SetHolidayName(session(), day, month);
        return session().publicHolidays.caption;
    }
};

}  // namespace

TEST(Easter, SundaysFrom1980To2030) {
    const int table[][3] = {
        {1980, 4, 6},  {1981, 4, 19}, {1982, 4, 11}, {1983, 4, 3},  {1984, 4, 22}, {1985, 4, 7},
        {1986, 3, 30}, {1987, 4, 19}, {1988, 4, 3},  {1989, 3, 26}, {1990, 4, 15}, {1991, 3, 31},
        {1992, 4, 19}, {1993, 4, 11}, {1994, 4, 3},  {1995, 4, 16}, {1996, 4, 7},  {1997, 3, 30},
        {1998, 4, 12}, {1999, 4, 4},  {2000, 4, 23}, {2001, 4, 15}, {2002, 3, 31}, {2003, 4, 20},
        {2004, 4, 11}, {2005, 3, 27}, {2006, 4, 16}, {2007, 4, 8},  {2008, 3, 23}, {2009, 4, 12},
        {2010, 4, 4},  {2011, 4, 24}, {2012, 4, 8},  {2013, 3, 31}, {2014, 4, 20}, {2015, 4, 5},
        {2016, 3, 27}, {2017, 4, 16}, {2018, 4, 1},  {2019, 4, 21}, {2020, 4, 12}, {2021, 4, 4},
        {2022, 4, 17}, {2023, 4, 9},  {2024, 3, 31}, {2025, 4, 20}, {2026, 4, 5},  {2027, 3, 28},
        {2028, 4, 16}, {2029, 4, 1},  {2030, 4, 21},
    };
    // The rows hold year, month, day, but DayMonth takes the day first, hence e[2] before e[1]:
    // {2024, 3, 31} is compared as DayMonth{31, 3}.
    for (const auto& e : table) EXPECT_EQ(EasterSundayOf(e[0]), (DayMonth{e[2], e[1]})) << e[0];
}

TEST_F(Holidays, DatesOf2024) {
    ShowYear(2024);
    const MovableFeasts& m = session().publicHolidays.movableFeasts;
    // The feasts follow Easter Sunday by fixed distances. From 31 March, two days back is Good
    // Friday on 29 March, 39 days on is Ascension on 9 May, 49 on is Whit Sunday on 19 May and 60
    // on is Corpus Christi on 30 May. Repentance Day doesn't depend on Easter: it is the Wednesday
    // before 23 November.
    EXPECT_EQ(m.EasterSunday, (DayMonth{31, 3}));
    EXPECT_EQ(m.GoodFriday, (DayMonth{29, 3}));
    EXPECT_EQ(m.EasterMonday, (DayMonth{1, 4}));
    EXPECT_EQ(m.Ascension, (DayMonth{9, 5}));
    EXPECT_EQ(m.WhitSunday, (DayMonth{19, 5}));
    EXPECT_EQ(m.WhitMonday, (DayMonth{20, 5}));
    EXPECT_EQ(m.CorpusChristi, (DayMonth{30, 5}));
    EXPECT_EQ(m.RepentanceDay, (DayMonth{20, 11}));

    // Corpus Christi and Repentance Day are left out although their dates were just checked: a
    // worked-out date makes no holiday until its regional flag is on.
    const int always[][2] = {{1, 1},  {29, 3}, {31, 3}, {1, 4},   {1, 5},  {9, 5},
                             {19, 5}, {20, 5}, {3, 10}, {25, 12}, {26, 12}};
    for (const auto& d : always) EXPECT_EQ(IsHoliday(session(), d[0], d[1]), 1) << d[0] << "." << d[1];
    for (const auto& d : {std::pair{2, 1}, {28, 3}, {2, 4}, {24, 12}, {31, 12}})
        EXPECT_EQ(IsHoliday(session(), d.first, d.second), 0) << d.first << "." << d.second;

    EXPECT_EQ(session().publicHolidays.table[0], (DayMonth{1, 1}));
    EXPECT_EQ(session().publicHolidays.table[2], (DayMonth{29, 3}));
    EXPECT_EQ(session().publicHolidays.table[8], (DayMonth{20, 5}));
    EXPECT_EQ(session().publicHolidays.table[16], (DayMonth{26, 12}));
    // The eleven nationwide holidays and the six regional ones take slots 0 to 16, so everything
    // from 17 on must still be a default DayMonth. A regional holiday that is switched off leaves
    // its own slot empty and the later ones do not move up.
    for (int i = 17; i < kHolidaySlots; ++i) EXPECT_EQ(session().publicHolidays.table[i], DayMonth{}) << i;
}

TEST_F(Holidays, EarlierNameWinsWhenTwoFallOnOneDay) {
    ShowYear(2008);
    // Easter 2008 was 23 March, and 39 days later is 1 May, so Ascension meets the fixed holiday.
    // The day can show one name only, and the fixed one is expected.
    EXPECT_EQ(session().publicHolidays.movableFeasts.Ascension, (DayMonth{1, 5}));
    EXPECT_EQ(IsHoliday(session(), 1, 5), 1);
    EXPECT_EQ(NameOf(1, 5), QStringLiteral(" Maifeiertag "));
    EXPECT_EQ(NameOf(3, 10), QStringLiteral(" Tag der deut.Einheit "));
    EXPECT_EQ(NameOf(25, 12), QStringLiteral(" 1.Weihnachtsfeiertag "));
}

TEST_F(Holidays, EachRegionalFlagSwitchesItsHoliday) {
    const struct {
        // The flag is a position in the regionalFlags string, the slot an index into the holiday
        // table. The two run in the same order but not in step: flag 1 fills slot 9.
        int flag, slot, day, month;
        const char* name;
    } regional[] = {
        {0, 1, 6, 1, " Heilige Drei Könige "}, {1, 9, 30, 5, " Fronleichnam "},
        {2, 10, 15, 8, " Mariä Himmelfahrt "}, {3, 12, 31, 10, " Reformationstag "},
        {4, 13, 1, 11, " Allerheiligen "},     {5, 14, 20, 11, " Buß- und Bettag "},
    };
    for (const auto& r : regional) {
        SCOPED_TRACE(r.name);
        session().publicHolidays.regionalFlags = QStringLiteral("000000");
        ShowYear(2024);
        EXPECT_EQ(IsHoliday(session(), r.day, r.month), 0);
        EXPECT_EQ(session().publicHolidays.table[r.slot], DayMonth{});
        EXPECT_EQ(NameOf(r.day, r.month), QString());

        // Starting from all zeros again leaves exactly one flag on, so the check of the other
        // regional days below means something. ShowYear comes after the change so that the checks
        // see the table for the new flags.
        session().publicHolidays.regionalFlags = QStringLiteral("000000");
        session().publicHolidays.regionalFlags[r.flag] = u'1';
        ShowYear(2024);
        EXPECT_EQ(IsHoliday(session(), r.day, r.month), 1);
        EXPECT_EQ(session().publicHolidays.table[r.slot], (DayMonth{r.day, r.month}));
        EXPECT_EQ(NameOf(r.day, r.month), QString::fromUtf8(r.name));
        // The other regional days stay ordinary.
        for (const auto& other : regional)
            if (other.flag != r.flag) {
                EXPECT_EQ(IsHoliday(session(), other.day, other.month), 0) << other.name;
            }
    }
    // Repentance Day is the regional day that moves without Easter, so a second year is needed: 22
    // November in 2023 against 20 November in 2024.
    session().publicHolidays.regionalFlags = QStringLiteral("000001");
    ShowYear(2023);
    EXPECT_EQ(IsHoliday(session(), 22, 11), 1);
    EXPECT_EQ(IsHoliday(session(), 20, 11), 0);
}

TEST_F(Holidays, ExtraFreeDaysOfTheShownYear) {
    // The keys are day then month, two digits each: 0205 is 2 May and 0110 is 1 October.
    WriteDataFile(QStringLiteral("dvzf2025.vld"),
                  {QStringLiteral("0205=Betriebsausflug"), QStringLiteral("0110=Brücke")});
    ShowYear(2025);  // a change of year loads that year's file
    EXPECT_EQ(IsHoliday(session(), 2, 5), 1);
    EXPECT_EQ(NameOf(2, 5), QStringLiteral(" Betriebsausflug "));
    EXPECT_EQ(IsHoliday(session(), 3, 5), 0);

    // A holiday that is also an extra free day shows the holiday's name.
    WriteDataFile(QStringLiteral("dvzf2026.vld"), {QStringLiteral("0310=Brückentag")});
    session().view.shownYear = 2026;  // IsHoliday reloads by itself when the year moved on
    EXPECT_EQ(IsHoliday(session(), 3, 10), 1);
    // One entry, not three: the list of 2026 replaces the two lines of 2025 instead of adding to
    // them.
    EXPECT_EQ(session().extraFreeDays.ExtraFreeDays.Count(), 1);
    EXPECT_EQ(NameOf(3, 10), QStringLiteral(" Tag der deut.Einheit "));
    EXPECT_EQ(IsHoliday(session(), 2, 5), 0);

    session().view.shownYear = 2027;  // no file: the list is emptied
    EXPECT_EQ(IsHoliday(session(), 3, 10), 1);
    EXPECT_TRUE(session().extraFreeDays.ExtraFreeDays.IsEmpty());
}

TEST_F(Holidays, YearChangeLoadsVacationAndTargetFiles) {
    WriteDataFile(QStringLiteral("dvurl2025.vld"), {QStringLiteral("MUE=30")});
    WriteDataFile(QStringLiteral("msz2025.vld"), {QStringLiteral("MUE=40")});
    // This entry exists in memory only, so it shows whether a reload took place: it survives
    // ShowYear(2024) and is gone once 2025 is read.
    session().vacation.accounts.AccountList.Add(QStringLiteral("alt=1"));
    ShowYear(2024);  // the year the folder was opened with: nothing reloaded
    EXPECT_EQ(session().vacation.accounts.AccountList.Count(), 1);
    ShowYear(2025);
    EXPECT_EQ(session().vacation.accounts.AccountList.Lines(), QStringList{QStringLiteral("MUE=30")});
    EXPECT_EQ(session().targetHours.TargetList.Lines(), QStringList{QStringLiteral("MUE=40")});
    EXPECT_EQ(session().catalogue.VacationFilePath, DataPath(QStringLiteral("dvurl2025.vld")));
    ShowYear(2026);
    // 2026 has neither file, so both lists must end up empty rather than keep the values of 2025.
    EXPECT_TRUE(session().vacation.accounts.AccountList.IsEmpty());
    EXPECT_TRUE(session().targetHours.TargetList.IsEmpty());
}

TEST_F(Holidays, NameIsWrittenOnlyWhileTheYearCalendarIsNotPainting) {
    RecordingMiniCalendar miniCalendar;
    session().miniCalendar.Connect(miniCalendar);
    QStringList& written = miniCalendar.holidayNames;
    ShowYear(2024);
    SetHolidayName(session(), 25, 12);
    SetHolidayName(session(), 26, 12);  // clears the old name first
    // Two calls give three writes. The first finds no old name to clear; the second writes an
    // empty name and then its own.
    EXPECT_EQ(written, (QStringList{QStringLiteral(" 1.Weihnachtsfeiertag "), QString(),
                                    QStringLiteral(" 2.Weihnachtsfeiertag ")}));
    written.clear();
    SetHolidayName(session(), 2, 1);  // no holiday: only the old name is cleared
    EXPECT_EQ(written, QStringList{QString()});
    EXPECT_EQ(session().publicHolidays.caption, QString());

    written.clear();
    // With this at 0 the caption in the session is still set, but nothing is passed on to the mini
    // calendar.
    session().publicHolidays.yearCalendarPaintDone = 0;
    SetHolidayName(session(), 1, 1);
    EXPECT_EQ(session().publicHolidays.caption, QStringLiteral(" Neujahr "));
    EXPECT_TRUE(written.isEmpty());
}

TEST_F(Holidays, SavingFlagsRewritesOnlyTheirLine) {
    WriteDataFile(QStringLiteral("dvconfig.vld"),
                  {QStringLiteral("dbversion=13081"), QStringLiteral("firma=Muster")});
    EXPECT_TRUE(SaveHolidayFlags(session(), QStringLiteral("100001")).saved);
    // The file had no feiertag line, so one is added at the end. The expected bytes also fix the
    // format: a UTF-8 byte order mark, and CR LF after every line including the last.
    EXPECT_EQ(ReadRaw(QStringLiteral("dvconfig.vld")),
              QByteArray("\xEF\xBB\xBF"
                         "dbversion=13081\r\nfirma=Muster\r\nfeiertag=100001\r\n"));
    EXPECT_EQ(session().publicHolidays.regionalFlags, QStringLiteral("100001"));
    EXPECT_EQ(session().folderSettings.settingsLines.Value(QStringLiteral("feiertag")),
              QStringLiteral("100001"));
    // A successful save also writes the change marker, which is how polling workstations learn
    // that settings have changed.
    EXPECT_FALSE(ReadRaw(QStringLiteral("dvchange.vld")).isEmpty());

    // Another workstation's change made meanwhile survives: the file is read afresh.
    WriteDataFile(
        QStringLiteral("dvconfig.vld"),
        {QStringLiteral("dbversion=13081"), QStringLiteral("feiertag=100001"), QStringLiteral("neu=1")});
    const MarkedSave again = SaveHolidayFlags(session(), QStringLiteral("010000"));
    EXPECT_TRUE(again.saved);
    EXPECT_FALSE(again.refusal.Refused());
    // The existing line is replaced where it stands. Writing back the lines remembered from the
    // first save would have lost neu=1 and brought firma=Muster back.
    EXPECT_EQ(ReadRaw(QStringLiteral("dvconfig.vld")),
              QByteArray("\xEF\xBB\xBF"
                         "dbversion=13081\r\nfeiertag=010000\r\nneu=1\r\n"));
}

TEST(HolidayFlagsSetting, DefaultWithoutLine) {
    EXPECT_EQ(HolidayFlagsFromConfig(StringList{QStringLiteral("a=b")}), QStringLiteral("000000"));
    // The key is found whatever its case: Feiertag here, feiertag in the saved file.
    EXPECT_EQ(HolidayFlagsFromConfig(StringList{QStringLiteral("Feiertag=001000")}),
              QStringLiteral("001000"));
}

TEST_F(Holidays, UnreadableSettingsAreNotWrittenOver) {
    // A folder with the file's name makes reading fail although the path exists, which is a
    // different case from a missing file.
    ASSERT_TRUE(QDir().mkpath(DataPath(QStringLiteral("dvconfig.vld"))));
    const MarkedSave saved = SaveHolidayFlags(session(), QStringLiteral("111111"));
    EXPECT_FALSE(saved.saved);
    EXPECT_EQ(saved.refusal.reason, RefusalReason::ReadFailed);
    // A refused save leaves the flags in memory as they were and writes no marker, so other
    // workstations aren't told of a change that never happened.
    EXPECT_EQ(session().publicHolidays.regionalFlags, QStringLiteral("000000"));
    EXPECT_FALSE(QFile::exists(DataPath(QStringLiteral("dvchange.vld"))));
    EXPECT_TRUE(messages.Shown().empty());  // the dialog tells it
}
