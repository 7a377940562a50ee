/*
 * Checks the editor for one year's extra free days: adding, listing, picking, deleting, loading
 * and saving. An editor works on its own Lines, with day and month before '=' and the name behind
 * it. Load fills them from the year's file, and the session's shared list stays as it was until
 * Save. Add and Delete answer with an empty text on success and otherwise with the message for the
 * user, so the tests compare texts.
 */
#include "core/extrafreedays.h"

#include <gtest/gtest.h>

#include "calendarfixture.h"
#include "core/viewdate.h"

namespace {
class ExtraFreeDays : public CalendarDataTest {};
}  // namespace

TEST_F(ExtraFreeDays, TheThirteenthIsRefusedUntilOneIsDeleted) {
    ExtraFreeDayEditor e(2024);
    for (int month = 1; month <= 12; ++month)
        ASSERT_EQ(e.Add(QString::asprintf("02.%02i.2024", month), QStringLiteral("frei")), QString())
            << month;
    EXPECT_EQ(e.CounterText(), QStringLiteral("12 von max 12 Tagen"));
    EXPECT_EQ(e.Add(QStringLiteral("03.03.2024"), QStringLiteral("frei")),
              QStringLiteral(" Es können maximal 12 freie Tage erfasst werden !"));
    EXPECT_EQ(e.Lines.Count(), 12);
    // Delete takes the item text as the list shows it, "02.05. > frei", not the stored key 0205.
    // One freed place is enough for the refused day to go in.
    EXPECT_EQ(e.Delete(QStringLiteral("02.05. > frei")), QString());
    EXPECT_EQ(e.Lines.Count(), 11);
    EXPECT_EQ(e.Add(QStringLiteral("03.03.2024"), QStringLiteral("frei")), QString());
    EXPECT_EQ(e.Lines.Count(), 12);
}

TEST_F(ExtraFreeDays, AddChecksAndStoresForTheEditedYear) {
    ExtraFreeDayEditor e(2024);
    EXPECT_EQ(e.Add(QString(), QStringLiteral("x")),
              QStringLiteral(" Datum- oder Bezeichnungsfeld ist leer!"));
    EXPECT_EQ(e.Add(QStringLiteral("01.01.2024"), QString()),
              QStringLiteral(" Datum- oder Bezeichnungsfeld ist leer!"));
    // The year of the picked date is not used.
    EXPECT_EQ(e.Add(QStringLiteral("31.10.2023"), QStringLiteral("Ein sehr langer Name und mehr")),
              QString());
    // The key is 31.10. without its year, and the name is cut to twenty characters. The next Add,
    // for 31.10.2024, therefore meets the same key 3110 and is refused as a duplicate.
    EXPECT_EQ(e.Lines.Lines(), QStringList{QStringLiteral("3110=Ein sehr langer Name")});
    EXPECT_EQ(e.Add(QStringLiteral("31.10.2024"), QStringLiteral("nochmal")),
              QStringLiteral(" Zusätzlicher freier Tag ist bereits vorhanden !"));
    EXPECT_EQ(e.Lines.Count(), 1);
    EXPECT_EQ(e.ExtraFreeDaysChanged, 1);
}

TEST_F(ExtraFreeDays, ListInCalendarOrderAndChangeFillsTheFields) {
    ExtraFreeDayEditor e(2024);
    e.Lines = StringList{QStringLiteral("2412=Heiligabend"), QStringLiteral("0310=Brückentag"),
                         QStringLiteral("1505=Ausflug")};
    // Lines keep the order they were put in, with the day ahead of the month in the key. Sorted as
    // text, 0310 would come before 1505; the list has to compare months first.
    EXPECT_EQ(e.Items(),
              (QStringList{QStringLiteral("15.05. > Ausflug"), QStringLiteral("03.10. > Brückentag"),
                           QStringLiteral("24.12. > Heiligabend")}));
    EXPECT_EQ(e.CounterText(), QStringLiteral("3 von max 12 Tagen"));

    const auto f = e.FieldsOfItem(QStringLiteral("03.10. > Brückentag"));
    EXPECT_EQ(f.date, QStringLiteral("03.10.2024"));
    EXPECT_EQ(f.name, QStringLiteral("Brückentag"));
    EXPECT_EQ(e.Delete(QStringLiteral("03.10. > Brückentag")), QString());
    EXPECT_EQ(e.Lines.IndexOfName(QStringLiteral("0310")), -1);
    EXPECT_EQ(e.Delete(QString()), QStringLiteral("Es ist kein Tag markiert"));
}

TEST_F(ExtraFreeDays, SaveMakesTheSharedListCancelDiscards) {
    session().view.shownYear = 2024;
    WriteDataFile(QStringLiteral("dvzf2024.vld"), {QStringLiteral("0310=Brückentag")});
    session().extraFreeDays.ExtraFreeDays = StringList{QStringLiteral("0310=Brückentag")};
    {
        ExtraFreeDayEditor cancelled(2024);
        ASSERT_EQ(cancelled.Load(session()).value, ListLoad::Loaded);
        ASSERT_EQ(cancelled.Add(QStringLiteral("02.05.2024"), QStringLiteral("Ausflug")), QString());
    }
    EXPECT_EQ(session().extraFreeDays.ExtraFreeDays.Count(), 1);

    ExtraFreeDayEditor e(2024);
    ASSERT_EQ(e.Load(session()).value, ListLoad::Loaded);
    ASSERT_EQ(e.Add(QStringLiteral("02.05.2024"), QStringLiteral("Ausflug")), QString());
    EXPECT_TRUE(e.Save(session()).saved);
    // The new day is written behind the old one, so 0310 stays ahead of 0205. The literal is split
    // after \xBC because the c of "ckentag" would otherwise be read as another hex digit.
    EXPECT_EQ(ReadRaw(QStringLiteral("dvzf2024.vld")), QByteArray("\xEF\xBB\xBF"
                                                                  "0310=Br\xC3\xBC"
                                                                  "ckentag\r\n0205=Ausflug\r\n"));
    EXPECT_EQ(session().extraFreeDays.ExtraFreeDays, e.Lines);
    EXPECT_EQ(IsHoliday(session(), 2, 5), 1);

    ExtraFreeDayEditor missing(2031);
    EXPECT_EQ(missing.Load(session()).value, ListLoad::Missing);
}
