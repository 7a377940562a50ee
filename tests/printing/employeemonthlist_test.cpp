/*
 * Checks the text lines of an employee's month list, then follows one recurring description
 * through the places that print or show it. The first test feeds stored month records to the
 * builder and reads its lines back through the parser. The second puts a 60-character description
 * into the session's recurring list and looks for it uncut in the month list, the week, the day
 * items, the slots, the PDF and the report rows. The month list built there is also the input for
 * the PDF and the rows. Reading the PDF needs the pdftotext program.
 */
#include "printing/employeemonthlist.h"

#include <QProcess>

#include "core/textcut.h"
#include "office/reportpdffile.h"
#include "planner/daybar.h"
#include "printing/monthpdf.h"
#include "printing/weekoverview.h"
#include "recurring/recurringslots.h"
#include "recurring/recurringstore.h"
#include "support/qtprinters.h"
#include "support/sixtycharacters.h"
#include "support/testenv.h"
#include "support/testtime.h"

namespace {
class EmployeeMonthList : public VelorinTest {};
}  // namespace

TEST_F(EmployeeMonthList, LinesAtTheirColumnsInCaseBlindOrder) {
    // The records are out of date order on purpose. The key "annabell" begins with "anna", and its
    // entry must not slip into anna's list.
    const StringList month{QStringLiteral("20240305anna=E09001100Kunde#U01150130#E01150130früh#"),
                           QStringLiteral("20240305annabell=K01150130#"),
                           QStringLiteral("20240304anna=S08001200Schulung#")};
    const QStringList lines = BuildEmployeeMonthList(session(), QStringLiteral("anna"), 2024, 3, month);
    // The order follows from the text itself. The extra blank before "KW" puts a week's heading
    // ahead of its Monday, and the one before "ganztags" puts the all-day entry ahead of the timed
    // ones. The U entry counts as all day although its record carries 01:15 to 01:30.
    const QStringList expected{
        QStringLiteral("01.03.  KW 09") + QString(38, u' '),
        QStringLiteral("04.03.  KW 10") + QString(38, u' '),
        QStringLiteral("04.03. Mo u08:00 - 12:00-S Schulung"),
        QStringLiteral("05.03. Di  ganztags     -U "),
        QStringLiteral("05.03. Di u01:15 - 01:30-E früh"),
        QStringLiteral("05.03. Di u09:00 - 11:00-E Kunde"),
    };
    EXPECT_EQ(lines.mid(0, 6), expected);
    // Four entries and five week headings, as the part week from Friday 1 March has a heading of
    // its own.
    EXPECT_EQ(lines.size(), 4 + 5);  // the weeks beginning 11, 18 and 25 follow
    const MonthListLine allDay = ParseMonthListLine(lines[3]);
    EXPECT_EQ(allDay.kind, MonthListLine::Kind::AllDay);
    EXPECT_EQ(allDay.day, 5);
    EXPECT_EQ(allDay.kindLetter, u'U');
    const MonthListLine timed = ParseMonthListLine(lines[5]);
    // Times come back as hour and minute digits read as one number: 09:00 is 900, not 540 minutes.
    EXPECT_EQ(timed.from, 900);
    EXPECT_EQ(timed.to, 1100);
    EXPECT_EQ(ParseMonthListLine(lines[0]).kind, MonthListLine::Kind::Week);
    // An employee without entries gets an empty list, not one of bare week headings.
    EXPECT_TRUE(BuildEmployeeMonthList(session(), QStringLiteral("bert"), 2024, 3, month).isEmpty());
}

// A recurring description of 60 characters is read by characters: every
// printout and view shows it whole, wherever its emoji stands.
TEST_F(EmployeeMonthList, ARecurringDescriptionOfSixtyCharactersIsWholeInEveryPrintoutAndView) {
    const QString emoji = QStringLiteral("\U0001F600");
    std::vector<SixtyCharacters> cases = SixtyCharacterDescriptions();
    // The emoji is one character but two UTF-16 units, so this text has 60 characters and a
    // QString size of 61. Code that cuts at 60 units would lose the last letter.
    cases.push_back({"an emoji in its middle", QString(30, u'b') + emoji + QString(29, u'c')});
    for (const SixtyCharacters& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(CharacterCount(c.text), 60);
        // The record runs from 01.01.2024 to 31.12.2024, 08:00 to 09:00, and falls on each day of
        // March, which gives the 31 lines expected below.
        session().recurring.store.RecurringList =
            StringList{QStringLiteral("MA1=T010101202431122024E08000900") + c.text + u'#'};
        session().recurring.store.RecurringExceptionsEmployee.clear();
        // The blank before the text catches a cut at the front, endsWith one at the back. A split
        // emoji would turn up as U+FFFD or a question mark after conversion, so neither may
        // appear.
        auto whole = [&](const QString& line) {
            return line.endsWith(u' ' + c.text) && !line.contains(QChar(0xFFFD)) && !line.contains(u'?');
        };

        const QStringList monthList = BuildEmployeeMonthList(session(), QStringLiteral("MA1"), 2024, 3, {});
        const QStringList items = monthList.filter(QStringLiteral(" u08:00 - 09:00WE "));
        ASSERT_EQ(items.size(), 31);
        for (const QString& line : items) EXPECT_TRUE(whole(line)) << line.toStdString();

        const StringList none;
        // A week gives seven items, one per day. The empty list is handed over by address, so it
        // has to outlive the call.
        const WeekBuild week = BuildWeek(session(), {QStringLiteral("MA1"), 2024, 3, 1, &none, &none, &none});
        const QStringList weekItems = week.weekList.filter(QStringLiteral(" u08:00 - 09:00W"));
        ASSERT_EQ(weekItems.size(), 7);
        for (const QString& line : weekItems) EXPECT_TRUE(whole(line)) << line.toStdString();
        // value(0) yields an empty item if a day has none, so a missing entry fails the comparison
        // instead of reading out of range.
        for (const WeekDay& day : week.days) EXPECT_EQ(day.items.value(0).description, c.text);

        // The views take their items from the recurring slots.
        SortedItemList dayItems;
        CollectDayItems(session(), dayItems, QStringLiteral("MA1"), 2024, 3, 5, &none);
        ASSERT_EQ(dayItems.Count(), 1);
        EXPECT_TRUE(dayItems[0].endsWith(c.text));
        QStringList viewItems;
        MatchRecurringOnDay(session(), QStringLiteral("MA1"), QDate(2024, 3, 5), viewItems);
        ASSERT_EQ(viewItems.size(), 1);
        // The first 12 units hold what precedes the description; from there on the text must match
        // completely.
        EXPECT_EQ(viewItems[0].mid(12), c.text);

        const MonthPdfRequest request{.monthList = monthList,
                                      .employee = QStringLiteral("MA1"),
                                      .year = 2024,
                                      .month = 3,
                                      .clickTime = QDateTime(QDate(2024, 3, 5), QTime(14, 7)),
                                      .folder = dataFolder + QStringLiteral("pdf-dateien/")};
        const ReportPdfResult pdf = ExportMonthPdf(session(), request, WriteWholePdfFile);
        ASSERT_EQ(pdf.outcome, ReportPdfOutcome::Written);
        QProcess text;
        // The "-" sends the extracted text to standard output. If the program is not installed,
        // waitForFinished returns false and the test stops at the next line.
        text.start(QStringLiteral("pdftotext"), {pdf.folder + pdf.fileName, QStringLiteral("-")});
        ASSERT_TRUE(text.waitForFinished(TestWait(30000)));
        const QString printed = QString::fromUtf8(text.readAllStandardOutput());
        EXPECT_FALSE(printed.contains(QChar(0xFFFD)));
        EXPECT_FALSE(printed.contains(u'?'));
        // The text of the PDF does not name characters beyond the 16 bits:
        // what follows the emoji stands whole on each day.
        if (c.text.endsWith(QString(29, u'c'))) EXPECT_EQ(printed.count(QString(29, u'c')), 31);
        int rows = 0;
        // The comparison adds 1 for each row whose description is the complete text, so 31 means
        // one matching row for each day of March.
        for (const MonthReportRow& row : MonthReportRows(session(), monthList, QStringLiteral("MA1")))
            rows += row.c_bes == c.text;
        EXPECT_EQ(rows, 31);
    }
}
