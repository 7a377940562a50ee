/*
 * Checks whether a day falls in the stored school holidays, and the editor that changes the list
 * of periods. A period is one line of text, which serves as file line, list item and key for
 * deletion alike. The editor works on its own PeriodLines: Load fills them from dvferien.vld, Add
 * and Delete change them, and the session's shared list follows only when Save succeeds.
 */
#include "core/schoolholidays.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "calendarfixture.h"
#include "core/viewdate.h"

namespace {

class SchoolHolidays : public CalendarDataTest {};

// The tests compare whole lines, so the hyphen and the three blanks before the slashes are part of
// the format Add has to produce.
const QString kJuly = QStringLiteral("01.07.2024-15.07.2024   // Sommer");

}  // namespace

TEST(SchoolHolidayTest, FirstAndLastDayCount) {
    const StringList periods{kJuly, QStringLiteral("24.12.2024-24.12.2024   // Heiligabend"),
                             QString()};  // an empty line matches no day
    // The year counts too: 5 July 2023 lies between the days of the July period but gives 0.
    const struct {
        int y, m, d, want;
    } cases[] = {
        {2024, 6, 30, 0}, {2024, 7, 1, 1},   {2024, 7, 15, 1},  {2024, 7, 16, 0},
        {2023, 7, 5, 0},  {2024, 12, 24, 1}, {2024, 12, 23, 0}, {2024, 12, 25, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsInSchoolHolidays(periods, c.y, c.m, c.d), c.want) << c.m << "/" << c.d;
}

TEST_F(SchoolHolidays, ShownMonthIsTested) {
    session().schoolHolidays.periods = StringList{kJuly};
    session().view.shownYear = 2024;
    session().view.shownMonth = 7;
    // This overload gets just the day; 15 means 15.07.2024 through the view's shown year and
    // month.
    EXPECT_EQ(IsInSchoolHolidays(session(), 15), 1);
    EXPECT_EQ(IsInSchoolHolidays(session(), 16), 0);
}

TEST_F(SchoolHolidays, AddRefusesDuplicatesReversedAndOverlappingPeriods) {
    SchoolHolidayEditor e;
    EXPECT_EQ(e.Add(QStringLiteral("01.07.2024"), QStringLiteral("15.07.2024"), QStringLiteral("Sommer")),
              QString());
    EXPECT_EQ(e.PeriodLines.Lines(), QStringList{kJuly});
    EXPECT_EQ(e.SchoolHolidaysChanged, 1);

    const QString overlap =
        QStringLiteral("Es liegt eine Überschneidung mit Zeitraum 01.07.2024-15.07.2024 vor!");
    // A null want stands for the overlap message, which names the period already in the list. The
    // exact duplicate overlaps too but must get its own message, and 01.01.2025 to 31.12.2024 is
    // reversed only when compared as dates, since "01" sorts before "31" as text.
    const struct {
        const char *from, *to, *want;
    } refused[] = {
        {"01.07.2024", "15.07.2024", " Ferienzeitraum ist bereits vorhanden !"},
        {"10.07.2024", "20.07.2024", nullptr},  // overlaps the end
        {"01.06.2024", "31.08.2024", nullptr},  // encloses it
        {"15.07.2024", "15.07.2024", nullptr},  // its last day
        {"20.07.2024", "19.07.2024", "Das bis-Datum muss größer oder gleich als das von-Datum sein!"},
        {"01.01.2025", "31.12.2024", "Das bis-Datum muss größer oder gleich als das von-Datum sein!"},
    };
    for (const auto& r : refused) {
        const QString want = r.want ? QString::fromUtf8(r.want) : overlap;
        EXPECT_EQ(e.Add(QString::fromLatin1(r.from), QString::fromLatin1(r.to), QStringLiteral("x")), want)
            << r.from;
    }
    EXPECT_EQ(e.PeriodLines.Count(), 1);

    // A one-day period right after the last one, and a long comment cut to 40.
    const QString longComment(50, u'k');
    // Both ends of a period count, so 16.07. shares no day with one ending on 15.07. and is
    // accepted.
    EXPECT_EQ(e.Add(QStringLiteral("16.07.2024"), QStringLiteral("16.07.2024"), longComment), QString());
    EXPECT_EQ(e.PeriodLines[1], QStringLiteral("16.07.2024-16.07.2024   // ") + QString(40, u'k'));
}

TEST_F(SchoolHolidays, ListShowsTheLatestFirstAndDeleteTakesTheSelected) {
    SchoolHolidayEditor e;
    e.PeriodLines = StringList{QStringLiteral("28.10.2024-31.10.2024   // Herbst"),
                               QStringLiteral("14.04.2025-25.04.2025   // Ostern"), kJuly,
                               QStringLiteral("03.03.2025-07.03.2025   // Fasching")};
    // The order is by date, not by text: 28.10.2024 would come first as text but stands third,
    // after the two periods of 2025.
    const QStringList items = e.Items();
    EXPECT_EQ(items, (QStringList{e.PeriodLines[1], e.PeriodLines[3], e.PeriodLines[0], kJuly}));

    EXPECT_EQ(e.Delete(QString()), QStringLiteral("Es ist kein Ferienzeitraum markiert"));
    EXPECT_EQ(e.SchoolHolidaysChanged, 0);
    // items[1] is the March line, at index 3 in PeriodLines, so Delete must find it by its text
    // and not by its place in the shown list.
    EXPECT_EQ(e.Delete(items[1]), QString());
    EXPECT_EQ(e.PeriodLines.Count(), 3);
    EXPECT_EQ(e.PeriodLines.IndexOf(items[1]), -1);
    EXPECT_EQ(e.SchoolHolidaysChanged, 1);

    const auto f = SchoolHolidayEditor::FieldsOfItem(kJuly);
    EXPECT_EQ(f.from, QStringLiteral("01.07.2024"));
    EXPECT_EQ(f.to, QStringLiteral("15.07.2024"));
    EXPECT_EQ(f.comment, QStringLiteral("Sommer"));
}

TEST_F(SchoolHolidays, SaveWritesFileAndSharedListCancelDiscards) {
    WriteDataFile(QStringLiteral("dvferien.vld"), {kJuly});
    session().schoolHolidays.periods = StringList{kJuly};
    {
        // The deletion reaches just this editor's copy; without Save neither the shared list nor
        // the file may change.
        SchoolHolidayEditor cancelled;
        ASSERT_EQ(cancelled.Load(session()).value, ListLoad::Loaded);
        EXPECT_EQ(cancelled.Delete(kJuly), QString());
    }  // never saved
    EXPECT_EQ(session().schoolHolidays.periods.Lines(), QStringList{kJuly});
    EXPECT_EQ(ReadRaw(QStringLiteral("dvferien.vld")), QByteArray("\xEF\xBB\xBF") + kJuly.toUtf8() + "\r\n");

    SchoolHolidayEditor e;
    ASSERT_EQ(e.Load(session()).value, ListLoad::Loaded);
    ASSERT_EQ(
        e.Add(QStringLiteral("23.12.2024"), QStringLiteral("03.01.2025"), QStringLiteral("Weihnachten")),
        QString());
    EXPECT_TRUE(e.Save(session()).saved);
    const QString added = QStringLiteral("23.12.2024-03.01.2025   // Weihnachten");
    EXPECT_EQ(ReadRaw(QStringLiteral("dvferien.vld")),
              QByteArray("\xEF\xBB\xBF") + (kJuly + "\r\n" + added + "\r\n").toUtf8());
    EXPECT_EQ(session().schoolHolidays.periods.Lines(), (QStringList{kJuly, added}));
    EXPECT_FALSE(ReadRaw(QStringLiteral("dvchange.vld")).isEmpty());
}

TEST_F(SchoolHolidays, MissingFileStartsEmpty) {
    SchoolHolidayEditor e;
    e.PeriodLines.Add(QStringLiteral("stale"));
    EXPECT_EQ(e.Load(session()).value, ListLoad::Missing);
    EXPECT_TRUE(e.PeriodLines.IsEmpty());
}

TEST_F(SchoolHolidays, FailedWriteKeepsTheEditAndMarksNothing) {
    // A folder under the file's name makes both reading and writing fail, which Load reports
    // differently from a missing file.
    ASSERT_TRUE(QDir().mkpath(DataPath(QStringLiteral("dvferien.vld"))));
    SchoolHolidayEditor e;
    EXPECT_EQ(e.Load(session()).value, ListLoad::Failed);
    ASSERT_EQ(e.Add(QStringLiteral("01.07.2024"), QStringLiteral("15.07.2024"), QStringLiteral("Sommer")),
              QString());
    EXPECT_FALSE(e.Save(session()).saved);
    // The edit and its change mark survive the failed write, while the shared list and
    // dvchange.vld show nothing that did not reach the file.
    EXPECT_EQ(e.SchoolHolidaysChanged, 1);
    EXPECT_EQ(e.PeriodLines.Lines(), QStringList{kJuly});
    EXPECT_TRUE(session().schoolHolidays.periods.IsEmpty());
    EXPECT_FALSE(QFile::exists(DataPath(QStringLiteral("dvchange.vld"))));
}
