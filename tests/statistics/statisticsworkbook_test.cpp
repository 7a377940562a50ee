// The statistics workbooks as another program reads them back.
#include "statistics/statisticsworkbook.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QJsonArray>

#include "core/catalogue.h"
#include "core/filestore.h"
#include "core/forms/storetelling.h"
#include "office/excel.h"
#include "statistics/appointmentstatistics.h"
#include "support/testenv.h"
#include "support/workbookreader.h"

namespace {

// Builds text tables in the form the computation gives, exports them to a real file and reads that
// file back as JSON. A test calls Export() with a sheet layout, a table and a path, then looks at
// the returned outcome, at the members Export() filled and at single cells through Cell() and
// Value().
class StatisticsWorkbook : public VelorinTest {
  protected:
    // A week table of the given employees, each with one hour on Monday and
    // 2.5 on Wednesday.
    QStringList WeekTable(const QStringList& names) {
        StatisticsTable t;
        std::array<double, 7> sums{};
        for (int i = 0; i < names.size(); ++i) {
            // A rule line goes in after each block of six names, but not before the first: with 13
            // names it stands before the 7th and the 13th. The export has to leave these lines out
            // of its rows.
            if (i > 0 && i % 6 == 0) t.text << u' ' + QString(127, u'-');
            t.text << WeekTableLine(names[i], {1, 0, 2.5, 0, 0, 0, 0}, 3.5);
            // Each employee adds the same hours, so the expected sums follow from the number of
            // names: three give 3 on Monday, 7.5 on Wednesday and 10.5 for the week.
            sums[0] += 1;
            sums[2] += 2.5;
        }
        t.text << u' ' + QString(127, u'-')
               << WeekTableLine(QStringLiteral("Summen"), sums, 3.5 * names.size());
        return t.text;
    }
    StatisticsExport Export(const StatisticsSheetLayout& layout, const QStringList& table,
                            const QString& path) {
        StatisticsExportInput in;
        in.table = table;
        in.infoLine = QStringLiteral("  KW 11  11.03.-17.03.2024");
        in.kindsLine = QStringLiteral("  Termin ");
        in.department = QStringLiteral("_Alle Mitarbeiter");
        in.now = fixedNow;
        // The callback stands in for the file dialog: it notes the proposed name and answers with
        // the test's path. An empty path means that the user cancelled. The whole result is kept
        // in last, so a test can also check the saved text and the refusals.
        last = ExportStatistics(excel, layout, in, QStringLiteral("ue_test"), [&](const QString& proposed) {
            proposedName = proposed;
            return path;
        });
        return last.outcome;
    }
    static QJsonObject Cell(const QJsonObject& cells, const QString& at) {
        return cells.value(at).toObject();
    }
    // Goes through QVariant so that numbers and texts both come back as text;
    // QJsonValue::toString() alone gives an empty string for a number.
    static QString Value(const QJsonObject& cells, const QString& at) {
        return Cell(cells, at).value(QStringLiteral("value")).toVariant().toString();
    }

    TExcelRemoteControl excel;
    QString proposedName;
    StatisticsExportResult last;
};

}  // namespace

TEST_F(StatisticsWorkbook, WeekRowsHoldNumbersTextNamesAndSumFormulas) {
    const QString path = tempRoot.path() + QStringLiteral("/woche.xlsx");
    // The first two names begin with characters that a spreadsheet can take for the start of a
    // formula. They must arrive as text, which the type "s" below shows.
    const QStringList names{QStringLiteral("=A1"), QStringLiteral("-Anna"), QStringLiteral("Müller")};
    ASSERT_EQ(Export(WeekSheetLayout({"11.03.", "12.03.", "13.03.", "14.03.", "15.03.", "16.03.", "17.03."}),
                     WeekTable(names), path),
              StatisticsExport::Saved);
    // The export adds the ending to the stem it was given.
    EXPECT_EQ(proposedName, "ue_test.xlsx");
    EXPECT_EQ(last.savedText, "Daten sind in Datei\n\n" + path + "\n\ngespeichert.");
    EXPECT_TRUE(last.refusals.empty());
    // The success text is handed back in the result; the export itself shows no message.
    EXPECT_TRUE(messages.Shown().empty());
    const QJsonObject book = ReadWorkbookBack(path);
    EXPECT_EQ(book.value(QStringLiteral("sheets")).toArray().first().toString(), "Tage- und Wochenübersicht");
    const QJsonObject cells = book.value(QStringLiteral("cells")).toObject();
    EXPECT_EQ(Value(cells, "C2"), "Tage- und Wochenübersicht");
    EXPECT_TRUE(Cell(cells, "C2").value("bold").toBool());
    EXPECT_EQ(Value(cells, "I2"), "Stand: 12.03.2024 10:30");
    EXPECT_EQ(Value(cells, "C6"), "  _Alle Mitarbeiter");
    EXPECT_EQ(Value(cells, "F6"), "[Stunden]");
    EXPECT_EQ(Value(cells, "D8"), "Montag");
    EXPECT_EQ(Value(cells, "D9"), "11.03.");
    EXPECT_EQ(Value(cells, "K9"), "Woche");
    EXPECT_EQ(Cell(cells, "C8").value("fill").toString(), "FFE7E7E7");
    EXPECT_EQ(Cell(cells, "E9").value("align").toString(), "center");
    // Employees start in row 11, so row r holds number r - 10 and names[r - 11].
    for (int r = 11; r <= 13; ++r) {
        const QString row = QString::number(r);
        EXPECT_EQ(Value(cells, "B" + row), QString::number(r - 10));
        EXPECT_EQ(Cell(cells, "C" + row).value("type").toString(), "s");
        EXPECT_EQ(Value(cells, "C" + row), names[r - 11]);
        EXPECT_EQ(Cell(cells, "D" + row).value("type").toString(), "n");
        EXPECT_EQ(Cell(cells, "D" + row).value("value").toDouble(), 1.0);
        EXPECT_EQ(Cell(cells, "E" + row).value("value").toDouble(), 0.0);  // "---" arrives as 0
        EXPECT_EQ(Cell(cells, "F" + row).value("value").toDouble(), 2.5);
        EXPECT_EQ(Cell(cells, "F" + row).value("format").toString(), "0.00");
        // The week column is a formula over the seven day columns D to J, not the 3.5 printed in
        // the text table.
        EXPECT_EQ(Value(cells, "K" + row), "=SUM(D" + row + ":J" + row + ")");
    }
    EXPECT_EQ(Value(cells, "C15"), "Summen vertikal");
    // The sums stand two rows below the last employee: three employees end in row 13, so the sums
    // are in row 15 and the grand total in row 16.
    EXPECT_EQ(Value(cells, "D15"), "=SUM(D11:D13)");
    EXPECT_EQ(Value(cells, "K15"), "=SUM(K11:K13)");
    // K15 adds the employees' week sums downwards and K16 the day sums across, so the same total
    // is reached in two ways.
    EXPECT_EQ(Value(cells, "K16"), "=D15+E15+F15+G15+H15+I15+J15");
    EXPECT_EQ(Cell(cells, "C16").value("fill").toString(), "FFE7E7E7");
    const QJsonArray k16 = Cell(cells, "K16").value("borders").toArray();  // left, right, top, bottom
    EXPECT_EQ(k16[0].toString(), "thin");
    EXPECT_EQ(k16[1].toString(), "thin");
    // Index 3 is the bottom border: the row of sums has one, while D16 in the total row has none.
    EXPECT_EQ(Cell(cells, "D15").value("borders").toArray()[3].toString(), "thin");
    EXPECT_TRUE(Cell(cells, "D16").value("borders").toArray()[3].isNull());
}

TEST_F(StatisticsWorkbook, ThirteenEmployeesFillContiguousRowsAndAnEmptySelectionSumsNothing) {
    QStringList names;
    for (int i = 1; i <= 13; ++i) names << QString::asprintf("MA%02d", i);
    const QString path = tempRoot.path() + QStringLiteral("/dreizehn.xlsx");
    ASSERT_EQ(Export(WeekSheetLayout(QStringList(7, QStringLiteral("01.01."))), WeekTable(names), path),
              StatisticsExport::Saved);
    QJsonObject cells = ReadWorkbookBack(path).value(QStringLiteral("cells")).toObject();
    // The table holds rule lines after the 6th and the 12th name. They leave no gap: 13 names fill
    // rows 11 to 23, and the sums follow in row 25.
    for (int r = 11; r <= 23; ++r) EXPECT_EQ(Value(cells, QStringLiteral("C%1").arg(r)), names[r - 11]);
    EXPECT_EQ(Value(cells, "B23"), "13");
    EXPECT_EQ(Value(cells, "D25"), "=SUM(D11:D23)");

    const QString empty = tempRoot.path() + QStringLiteral("/leer.xlsx");
    // A table without employees consists of just the closing rule and the line of sums.
    ASSERT_EQ(Export(YearSheetLayout(), {u' ' + QString(130, u'-'), YearTableLine("Summen", {}, 0)}, empty),
              StatisticsExport::Saved);
    cells = ReadWorkbookBack(empty).value(QStringLiteral("cells")).toObject();
    EXPECT_EQ(Value(cells, "C12"), "Summen vertikal");
    // The range runs from the first employee row, 11, to the last, 10 + 0 = 10; with no employees
    // its end lies before its start.
    EXPECT_EQ(Value(cells, "D12"), "=SUM(D11:D10)");
    EXPECT_EQ(Value(cells, "P13"), "=SUM(D12:O12)");
    // The year layout puts the time of the export in G2, the week layout in I2. Six characters
    // cover just "Stand:".
    EXPECT_EQ(Value(cells, "G2").left(6), "Stand:");
    EXPECT_EQ(Value(cells, "P9"), "Jahr");
}

// One employee in row 11 puts the sums in row 13 and the grand total in row 14. January goes to
// column D and December to O, eleven columns further.
TEST_F(StatisticsWorkbook, YearValuesComeFromTheMonthFieldsOfTheTable) {
    std::array<double, 12> months{};
    months[0] = 12.5;
    months[11] = 10000.26;
    const QStringList table{YearTableLine(QStringLiteral("Anna"), months, 10012.76),
                            u' ' + QString(130, u'-'),
                            YearTableLine(QStringLiteral("Summen"), months, 10012.76)};
    const QString path = tempRoot.path() + QStringLiteral("/jahr.xlsx");
    ASSERT_EQ(Export(YearSheetLayout(), table, path), StatisticsExport::Saved);
    const QJsonObject cells = ReadWorkbookBack(path).value(QStringLiteral("cells")).toObject();
    EXPECT_EQ(Value(cells, "C11"), "Anna");
    EXPECT_EQ(Cell(cells, "D11").value("value").toDouble(), 12.5);
    EXPECT_EQ(Cell(cells, "E11").value("value").toDouble(), 0.0);
    // A month field in the text table is seven characters wide, and 10000.26 needs eight. The last
    // digit is cut off, not rounded, so 10000.2 arrives; the export reads the table's text and not
    // the numbers behind it.
    EXPECT_EQ(Cell(cells, "O11").value("value").toDouble(), 10000.2);
    EXPECT_EQ(Value(cells, "P11"), "=SUM(D11:O11)");
    EXPECT_EQ(Cell(cells, "P14").value("borders").toArray()[3].toString(), "thin");
}

// A program that only reads a workbook shows the result stored beside each formula. These results
// must therefore be in the file when it is saved, or such a reader would find no sums.
TEST_F(StatisticsWorkbook, AReaderThatDoesNotRecalculateSeesEverySum) {
    const QString week = tempRoot.path() + QStringLiteral("/woche.xlsx");
    ASSERT_EQ(
        Export(WeekSheetLayout(QStringList(7, QStringLiteral("01.01."))),
               WeekTable({QStringLiteral("Anna"), QStringLiteral("Bert"), QStringLiteral("Cara")}), week),
        StatisticsExport::Saved);
    std::array<double, 12> months{};
    // Chosen so that each total can be told apart: 12.5 + 0.25 + 100.75 = 113.5 per employee and
    // 227 for both. June, index 5, lands in column I, where the two add up to 0.5.
    months[0] = 12.5;
    months[5] = 0.25;
    months[11] = 100.75;
    const QString year = tempRoot.path() + QStringLiteral("/jahr.xlsx");
    ASSERT_EQ(Export(YearSheetLayout(),
                     {YearTableLine(QStringLiteral("Anna"), months, 113.5),
                      YearTableLine(QStringLiteral("Bert"), months, 113.5), u' ' + QString(130, u'-'),
                      YearTableLine(QStringLiteral("Summen"), months, 227)},
                     year),
              StatisticsExport::Saved);
    // With true the reader gives the stored results; without it, as in the tests above, it gives
    // the formulas.
    const QJsonObject weekCells = ReadWorkbookBack(week, true).value(QStringLiteral("cells")).toObject();
    const QJsonObject yearCells = ReadWorkbookBack(year, true).value(QStringLiteral("cells")).toObject();
    struct Case {
        const QJsonObject* cells;
        const char* cell;
        double value;  // the sum of what the table holds
    };
    // Three employees put the week's sums in row 15 and the total in row 16; two employees put the
    // year's in rows 14 and 15.
    const Case cases[] = {
        {&weekCells, "K11", 3.5},   {&weekCells, "K13", 3.5},  {&weekCells, "D15", 3},
        {&weekCells, "F15", 7.5},   {&weekCells, "K15", 10.5}, {&weekCells, "K16", 10.5},
        {&yearCells, "P11", 113.5}, {&yearCells, "D14", 25},   {&yearCells, "I14", 0.5},
        {&yearCells, "P14", 227},   {&yearCells, "P15", 227},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        EXPECT_EQ(Cell(*c.cells, c.cell).value("type").toString(), "n");
        EXPECT_DOUBLE_EQ(Cell(*c.cells, c.cell).value("value").toDouble(), c.value);
    }
}

TEST_F(StatisticsWorkbook, OnlyASavedWorkbookIsReportedAsSavedAndCancelWritesNothing) {
    // The folder "fehlt" is not created, so the file cannot be written there.
    const QString blocked = tempRoot.path() + QStringLiteral("/fehlt/woche.xlsx");
    // A failed save gives a refusal for the caller to show and no saved text; the export shows
    // nothing itself.
    EXPECT_EQ(Export(YearSheetLayout(), {}, blocked), StatisticsExport::NotSaved);
    ASSERT_EQ(last.refusals.size(), 1);
    EXPECT_TRUE(RefusalText(last.refusals.front()).startsWith("0020: Fehler beim Speichern"));
    EXPECT_TRUE(last.savedText.isEmpty());
    EXPECT_TRUE(messages.Shown().empty());
    EXPECT_EQ(Export(YearSheetLayout(), {}, QString()), StatisticsExport::Cancelled);
    // Export() replaces last on each call, so the refusal of the failed save before is gone;
    // cancelling is not an error.
    EXPECT_TRUE(last.refusals.empty());
    EXPECT_TRUE(messages.Shown().empty());
    // Holds after a failed save and a cancel, so neither leaves an application object behind in
    // excel.
    EXPECT_EQ(excel.Application(), nullptr);
}

// The week's number decides the year in the file name, not the month shown: 30.12.2024 lies in
// week 01 of 2025, and 01.01.2021 in week 53 of 2020. The date and time at the end come from now
// and are the same for both cases.
TEST(StatisticsWeekNames, AWeekAtTheYearsTurnIsNamedByTheYearItsNumberBelongsTo) {
    const QDateTime now(QDate(2025, 1, 3), QTime(8, 15));
    struct Case {
        int year, month;
        const char* stem;
    };
    const Case cases[] = {
        {2024, 12, "ue_tage_wochen_01_2025_03012025_08h15"},  // 30.12.2024 - 05.01.2025
        {2021, 1, "ue_tage_wochen_53_2020_03012025_08h15"},   // its first row: 28.12.2020 - 03.01.2021
    };
    for (const Case& c : cases) {
        const StatisticsMonthWeeks weeks = LayOutStatisticsWeeks(c.year, c.month);
        // Picks the row that crosses the year's turn: the last one in December, the first one in
        // January.
        const StatisticsWeek week = FillWeekDays(weeks, c.month == 12 ? weeks.lastWeekIndex : 0);
        EXPECT_EQ(WeekWorkbookStem(week.number, week.NumberYear(), now), QString::fromLatin1(c.stem));
    }
}

// A month made negative by an item that ends before it starts shows "---"
// and counts nothing: the window's year column, the text table's year field
// and the workbook's sums give one year total, employee by employee and in
// the sums, also where another employee's month is above 0.
TEST_F(StatisticsWorkbook, AYearWithANegativeMonthHasOneTotalInTheWindowAndTheWorkbook) {
    // The month files below are written as plain text, so the computation must read them as such.
    session().folderSettings.encipherAppointmentFiles = false;
    // AB has 08:00 to 18:00 in January, 10 hours.
    ASSERT_TRUE(SaveListToFile(MonthFilePath(session(), 2024, 1),
                               StringList{QStringLiteral("20240108AB=E08001800Januar#")}));
    // AB's February is negative: 10:30 to 09:00 gives -1.5 and 08:00 to 08:30 gives 0.5, together
    // -1. CD has 08:00 to 10:00, 2 hours.
    ASSERT_TRUE(SaveListToFile(MonthFilePath(session(), 2024, 2),
                               StringList{QStringLiteral("20240212AB=E10300900rückwärts#E08000830vorwärts#"),
                                          QStringLiteral("20240213CD=E08001000Februar#")}));
    StatisticsChoice choice;
    choice.employees = choice.names = {QStringLiteral("AB"), QStringLiteral("CD")};
    // One entry per employee, in the same order as employees.
    choice.privateMasked = {false, false};
    choice.kindFlags = QStringLiteral("11111111111100000000");
    choice.measure = StatisticsMeasure::Hours;
    const StatisticsTable t = ComputeYearStatistics(session(), choice, 2024, StringList());
    EXPECT_EQ(t.rows[0][3], QStringLiteral("  -1.00"));  // February as the window lists it
    // The list keeps the -1.00, but the text table prints "---" in February's field of seven
    // characters from position 32. The export reads this text and so writes 0.
    EXPECT_EQ(t.text[0].mid(32, 7), QStringLiteral("    ---"));
    const QString path = tempRoot.path() + QStringLiteral("/jahr.xlsx");
    ASSERT_EQ(Export(YearSheetLayout(), t.text, path), StatisticsExport::Saved);
    const QJsonObject cells = ReadWorkbookBack(path, true).value(QStringLiteral("cells")).toObject();
    struct Case {
        int row;                      // in the window's list
        const char *cell, *february;  // the workbook's year cell and February cell of that row
        double year;
    };
    // AB's year is 10 and not 9, as February counts nothing; with CD's 2 the sum is 12. The list
    // has its separator in row 2 and the sums in row 3, which matches workbook rows 14 and 15. The
    // grand total in P15 has no February cell to compare.
    const Case cases[] = {
        {0, "P11", "E11", 10}, {1, "P12", "E12", 2}, {3, "P14", "E14", 12}, {3, "P15", nullptr, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        EXPECT_EQ(t.rows[c.row][15], QString::asprintf("%9.2f", c.year));
        EXPECT_DOUBLE_EQ(Cell(cells, c.cell).value("value").toDouble(), c.year);
        // For AB the list shows -1.00 where the workbook holds 0, so 0 is expected there; for CD
        // and the sums both must show the same number.
        if (c.february)
            EXPECT_EQ(Cell(cells, c.february).value("value").toDouble(),
                      c.row == 0 ? 0.0 : t.rows[c.row][3].toDouble());
    }
    const QString& sumLine = t.text.last();
    EXPECT_EQ(sumLine.mid(122, 9), QStringLiteral("    12.00"));
    // February's sum is CD's 2.00 alone; adding AB's -1 would give 1.00.
    EXPECT_EQ(sumLine.mid(32, 7), QStringLiteral("   2.00"));
}
