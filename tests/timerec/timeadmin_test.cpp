// Administering time recording: corrections of past bookings, the target
// hours editor's checks and save, the month's evaluation and its carry.
#include <QFile>
#include <QProcess>

#include "core/catalogue.h"
#include "core/filestore.h"
#include "core/foldersettings.h"
#include "core/forms/storetelling.h"
#include "core/viewdate.h"
#include "support/qtprinters.h"
#include "support/testenv.h"
#include "support/testtime.h"
#include "timerec/bookingcorrections.h"
#include "timerec/bookingdisplay.h"
#include "timerec/bookingfile.h"
#include "timerec/monthaccount.h"
#include "timerec/monthevaluation.h"
#include "timerec/targeteditor.h"
#include "timerec/targetfile.h"
#include "timerec/timerecordingsession.h"

namespace {

// Drives the time recording functions on real month and year files in a data folder and compares
// the stored lines, the returned results and the refusal texts. Tests on the fixture write a file,
// call one function and read the file back from disk, so what counts is what another workstation
// would find. A second workstation is played by writing a changed file or a file with "~" before
// its name, which acts as a held lock. Checks without files, such as those of typed times and
// target cells, run as plain tests over tables of input and expected message.
class TimeAdministration : public VelorinTest {
  protected:
    // The base class is set up first because the session's folder is taken from dataFolder. The
    // catalogue is built last, so that it already works on a session that points at this folder.
    void SetUp() override {
        VelorinTest::SetUp();
        session().dataFolder.path = dataFolder;
        BuildCatalogue(session());
    }
    // Reads the file anew at each call, so a comparison sees the disk and not a list some function
    // returned. A failed load is reported, but the test goes on with whatever the list then holds.
    StringList Lines(const QString& name) {
        StringList l;
        EXPECT_EQ(LoadDataFile(session(), DataPath(name), l), 1);
        return l;
    }
    const QString anna = QStringLiteral("anna");
};

// The entries of args follow the script and arrive as sys.argv[1] and up. A nonzero exit code
// fails the test and shows the script's error output. The trimming removes the last print's line
// end, so expected texts end without one.
QString RunPython(const QString& script, const QStringList& args) {
    QProcess py;
    py.start(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-c"), script} + args);
    EXPECT_TRUE(py.waitForFinished(TestWait(60000)));
    EXPECT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString();
    return QString::fromUtf8(py.readAllStandardOutput()).trimmed();
}

}  // namespace

TEST(ManualTimes, TheFirstFaultyFieldDecides) {
    // Fields are numbered in typing order: 0 come hour, 1 come minute, 2 go hour, 3 go minute. The
    // row with "x" also lacks both go values, yet field 1 is reported because it comes first.
    // Equal times are refused at field 0 with the text for a go that is too small.
    const struct {
        ManualTimeFields fields;
        int field;
        const char* message;
    } cases[] = {
        {{"8", "5a", "12", "30"}, 1, "Der eingegebene Kommen-Minutenwert ist kein Ganzzahlwert"},
        {{"8", "-5", "12", "30"}, 1, "Der eingegebene Kommen-Minutenwert ist nicht nummerisch"},
        {{"8", "75", "12", "30"}, 1, "Der eingegebene Kommen-Minutenwert muss zwischen 0 und 59 Uhr liegen"},
        {{"24", "00", "12", "30"}, 0, "Der eingegebene Kommen-Stundenwert muss zwischen 0 und 23 Uhr liegen"},
        {{"8", "00", "", "30"}, 2, "Kein Gehen-Stundenwert eingetragen"},
        {{"8", "x", "", ""}, 1, "Der eingegebene Kommen-Minutenwert ist kein Ganzzahlwert"},
        {{"8", "00", "12", "60"}, 3, "Der eingegebene Gehen-Minutenwert muss zwischen 0 und 59 Uhr liegen"},
        {{"12", "00", "12", "00"}, 0, "Gehen-Wert ist kleiner als Kommen-Wert"},
    };
    for (const auto& c : cases) {
        const ManualTimesCheck r = CheckManualTimes(c.fields);
        EXPECT_FALSE(r.ok) << c.message;
        EXPECT_EQ(r.field, c.field) << c.message;
        EXPECT_EQ(r.message, QString::fromUtf8(c.message));
    }
    const ManualTimesCheck ok = CheckManualTimes({"08", "00", "12", "30"});
    EXPECT_TRUE(ok.ok);
    // Times are carried as one number, hour times 100 plus minute: 8 and 00 give 800, 12 and 30
    // give 1230. Differences of such numbers are not minutes.
    EXPECT_EQ(ok.comeHhmm, 800);
    EXPECT_EQ(ok.goHhmm, 1230);
    EXPECT_FALSE(ok.nextDay);
    // A go before the come is on the next day.
    const ManualTimesCheck night = CheckManualTimes({"22", "00", "6", "00"});
    EXPECT_TRUE(night.ok);
    EXPECT_TRUE(night.nextDay);
    // The go stays 600 and is not raised by 24 hours; nextDay alone tells that it belongs to the
    // following day, so a caller has to look at both.
    EXPECT_EQ(night.goHhmm, 600);
    EXPECT_TRUE(IsBeforeToday(QDate(2024, 3, 11), QDate(2024, 3, 12)));
    // The comparison is strict: today itself does not count as a past day.
    EXPECT_FALSE(IsBeforeToday(QDate(2024, 3, 12), QDate(2024, 3, 12)));
}

TEST_F(TimeAdministration, ManualBookingsCancelAndDeleteOnTheFileAsItIsThen) {
    StringList list;
    const QDate yesterday(2024, 3, 11);
    ASSERT_EQ(AddManualBooking(session(), dataFolder, yesterday, anna, 800, 1230, list),
              CorrectionResult::Saved);
    StringList l = Lines(QStringLiteral("zz202403.vld"));
    // The key is made of the date, a two-digit booking number and the employee. The value's last
    // four digits are the duration in minutes: 08:00 to 12:30 is 270.
    EXPECT_EQ(l.Value(QStringLiteral("2024031101anna")), QStringLiteral("0K08000K1230030270"));
    // Number 00 is no booking but the day's counter, holding the highest number given out so far.
    EXPECT_EQ(l.Value(QStringLiteral("2024031100anna")), QStringLiteral("1"));

    // Another workstation stamps a booking after this one loaded the month.
    l.Add(QStringLiteral("2024031102anna=0A09000A1000010060"));
    l.SetValue(QStringLiteral("2024031100anna"), QStringLiteral("2"));
    ASSERT_EQ(SaveListToFile(DataPath(QStringLiteral("zz202403.vld")), l), 1);

    const QString stamped = QStringLiteral("2024031102anna");
    ASSERT_EQ(CorrectBooking(session(), dataFolder, 2024, 3, stamped, BookingCorrection::ToggleCancel, list),
              CorrectionResult::Saved);
    // Cancelling replaces just the first character, 0 by S. Times and duration stay in the line,
    // which is why the same call can make the booking valid again.
    EXPECT_EQ(Lines(QStringLiteral("zz202403.vld")).Value(stamped), QStringLiteral("SA09000A1000010060"));
    ASSERT_EQ(CorrectBooking(session(), dataFolder, 2024, 3, stamped, BookingCorrection::ToggleCancel, list),
              CorrectionResult::Saved);
    EXPECT_EQ(Lines(QStringLiteral("zz202403.vld")).Value(stamped), QStringLiteral("0A09000A1000010060"));

    ASSERT_EQ(CorrectBooking(session(), dataFolder, 2024, 3, QStringLiteral("2024031101anna"),
                             BookingCorrection::DeleteManual, list),
              CorrectionResult::Saved);
    // A second deletion of the same key is answered with NotFound, not with Saved, so a caller can
    // tell that nothing was there to delete.
    EXPECT_EQ(CorrectBooking(session(), dataFolder, 2024, 3, QStringLiteral("2024031101anna"),
                             BookingCorrection::DeleteManual, list),
              CorrectionResult::NotFound);
    ASSERT_EQ(AddManualBooking(session(), dataFolder, yesterday, anna, 1300, 1400, list),
              CorrectionResult::Saved);
    l = Lines(QStringLiteral("zz202403.vld"));
    EXPECT_LT(l.IndexOfName(QStringLiteral("2024031101anna")), 0);
    // The new booking gets number 03 although 01 is free: the counter stood at 2 and the deletion
    // did not lower it. Numbers of deleted bookings are therefore not reused.
    EXPECT_EQ(l.Value(QStringLiteral("2024031103anna")), QStringLiteral("0K13000K1400030060"));
    EXPECT_EQ(l.Value(stamped),
              QStringLiteral("0A09000A1000010060"));  // the other workstation's booking stands
    // The lock file is gone once the corrections are through; one left behind would block the
    // month for other workstations.
    EXPECT_FALSE(QFile::exists(DataPath(QStringLiteral("~zz202403.vld"))));
    // The functions tell their outcome by their return value; no message was shown to the user
    // along the way.
    EXPECT_TRUE(messages.Texts().isEmpty());
}

TEST_F(TimeAdministration, AFullDayOrAHeldLockLeavesTheFileAsItWas) {
    // The booking number has two digits, so a counter of 99 leaves no number for another booking
    // on that day.
    WriteDataFile(QStringLiteral("zz202403.vld"), {QStringLiteral("2024031100anna=99")});
    // Raw bytes are compared instead of lines, so that even a rewrite with equal content but other
    // line ends would be noticed.
    const QByteArray before = ReadRaw(QStringLiteral("zz202403.vld"));
    StringList list;
    const Written<CorrectionResult> full =
        AddManualBooking(session(), dataFolder, QDate(2024, 3, 11), anna, 800, 900, list);
    EXPECT_EQ(full.result, CorrectionResult::DayFull);
    EXPECT_EQ(ReadRaw(QStringLiteral("zz202403.vld")), before);
    EXPECT_EQ(RefusalText(full.refusal), kDayFullMessage);

    // An empty file of this name is enough to hold the lock.
    WriteDataFile(QStringLiteral("~zz202403.vld"), {});
    // Uses the 10th, which has no counter line yet. On the 11th the full day could be the reason
    // for the refusal; here just the lock can be.
    const Written<CorrectionResult> added =
        AddManualBooking(session(), dataFolder, QDate(2024, 3, 10), anna, 800, 900, list);
    const Written<CorrectionResult> corrected =
        CorrectBooking(session(), dataFolder, 2024, 3, QStringLiteral("2024031100anna"),
                       BookingCorrection::ToggleCancel, list);
    EXPECT_EQ(ReadRaw(QStringLiteral("zz202403.vld")), before);
    // Adding and correcting must give the same answer to a held lock: Failed, with a text naming
    // month and file. Failed differs from DayFull because trying again later can help.
    for (const Written<CorrectionResult>& w : {added, corrected}) {
        EXPECT_EQ(w.result, CorrectionResult::Failed);
        EXPECT_EQ(RefusalText(w.refusal),
                  QStringLiteral("Die Zeiterfassung des Monats März 2024 (Datei zz202403.vld) wird gerade an "
                                 "einem anderen Arbeitsplatz gespeichert. Bitte versuchen Sie es gleich noch "
                                 "einmal."));
    }
    EXPECT_TRUE(messages.Texts().isEmpty());
}

TEST(TargetCells, ChecksInOrderAndCommasBecomePoints) {
    // The order of the checks shows in inputs with two faults. "164,255" has seven characters and
    // three decimals, and the length is reported; "64,255" has six characters, passes that check
    // and fails on the decimals. A minus sign is not numeric for a target but is accepted at the
    // start of a correction, where -1000 itself is already too small.
    const struct {
        TargetColumn column;
        const char* text;
        const char* message;  // empty: accepted
    } cases[] = {
        {TargetColumn::Target, "164,25", ""},
        {TargetColumn::Target, "164,255",
         "Monats-Soll: Der eingegebene Wert darf maximal 6 Zeichen haben!\n( z.Bsp. 164,25 )"},
        {TargetColumn::Target, "64,255",
         "Monats-Soll: Maximal 2 Nachkommastellen sind möglich!\n( z.Bsp. 164,25 )"},
        {TargetColumn::Target, "164,26",
         "Monats-Soll: Zeiten sind nur in 0,05 - Schritten möglich!\n( z.Bsp. 164,25 )"},
        {TargetColumn::Target, "1000",
         "Monats-Soll: Der eingegebene Wert muss kleiner 1000 sein!\n( z.Bsp. 164,25 )"},
        {TargetColumn::Target, "-8",
         "Monats-Soll: Der eingegebene Wert ist nicht nummerisch!\n( z.Bsp. 164,25 )"},
        {TargetColumn::Target, "1.2.3",
         "Monats-Soll: Der eingegebene Wert ist nicht nummerisch!\n( z.Bsp. 164,25 )"},
        {TargetColumn::Target, "7.5", ""},
        {TargetColumn::Correction, "-12,5", ""},
        {TargetColumn::Correction, "-12,53",
         "Korrektur - Stunden: Zeiten sind nur in 0,05 - Schritten möglich!\n( z.Bsp. 164,25 )"},
        {TargetColumn::Correction, "12-5",
         "Korrektur - Stunden: Der eingegebene Wert ist nicht nummerisch!\n( z.Bsp. 120,00 )"},
        {TargetColumn::Correction, "-1000",
         "Korrektur - Stunden: Der eingegebene Wert muss Größer -1000 sein!\n( z.Bsp. -120,00 )"},
        {TargetColumn::Correction, "-0.05", ""},
    };
    for (const auto& c : cases) {
        const TargetCellCheck r = CheckTargetCell(c.column, QString::fromUtf8(c.text));
        EXPECT_EQ(r.message, QString::fromUtf8(c.message)) << c.text;
        // The flag and the message must agree: a cell is accepted exactly when there is no
        // message.
        EXPECT_EQ(r.ok, r.message.isEmpty()) << c.text;
    }
    // The returned text has the point that the file uses, so callers should store this text and
    // not the one typed.
    EXPECT_EQ(CheckTargetCell(TargetColumn::Target, QStringLiteral("164,25")).text, QStringLiteral("164.25"));
}

TEST(TargetCells, HoursPerDayAndRowCopy) {
    // The empty text, a sign and zero each have their own message. "7.777" breaks both the limit
    // of two decimals and the 0.05 step, and the decimals are reported; "7.77" gets as far as the
    // step.
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"7,5", ""},
        {"", "Wert für Arbeitsstunden pro Tag ist leer!"},
        {"-7", "Wert für Arbeitsstunden pro Tag ist nicht nummerisch!"},
        {"0", "Wert für Arbeitsstunden pro Tag darf nicht 0.0 sein!"},
        {"7.777", "Maximal 2 Nachkommastellen sind möglich!\n( z.B. Bsp. 7,75 )"},
        {"7.77", "Wert für Arbeitsstunden pro Tag nur in 0,05 - Schritten möglich!\n( z.Bsp. 7,75 )"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckHoursPerDay(QString::fromUtf8(c.text)).message, QString::fromUtf8(c.message));
    // Comma and point are both read as the decimal separator, whatever the locale of the machine.
    EXPECT_DOUBLE_EQ(CheckHoursPerDay(QStringLiteral("7,5")).hours, 7.5);

    // Both numbers are within 1 to 5 here, so that they are equal is the one fault. Rows are
    // counted from 1, and the last argument is the number of employees.
    EXPECT_EQ(CheckRowCopy(QStringLiteral("3"), QStringLiteral("3"), 5).message,
              QStringLiteral("Wert 'von Zeile' muss ungleich 'nach Zeile' sein"));
    EXPECT_EQ(CheckRowCopy(QStringLiteral("0"), QStringLiteral("3"), 5).message,
              QStringLiteral("Wert 'von Zeile' muss >= 1 und <= Anzahl Mitarbeiter sein"));
    EXPECT_EQ(CheckRowCopy(QStringLiteral("2"), QStringLiteral("6"), 5).message,
              QStringLiteral("Wert 'nach Zeile' muss >= 1 und <= Anzahl Mitarbeiter sein"));
    // Text that is no number leads to Ignore, which is kept apart from the refusals that carry a
    // message.
    EXPECT_EQ(CheckRowCopy(QStringLiteral("a"), QStringLiteral("3"), 5).check, RowCopyCheck::Ignore);
    const RowCopy ok = CheckRowCopy(QStringLiteral("2"), QStringLiteral("4"), 5);
    EXPECT_EQ(ok.check, RowCopyCheck::Copy);
    // The target row is returned as typed, counted from 1. Code that uses it as an index into a
    // row vector has to subtract 1.
    EXPECT_EQ(ok.to, 4);
}

TEST(TargetCells, PrefillCountsWeekdaysWithoutHolidays) {
    // May 2024 has 23 weekdays; a Wednesday holiday (the 1st) leaves 22, a Saturday (the 4th) none less.
    auto days = [](const std::function<bool(int)>& holiday) {
        // Just May gets the holiday test; the other months receive an empty function, which
        // WorkingDaysToDay takes as no holidays.
        return [holiday](int month) { return WorkingDaysToDay(2024, month, month == 5 ? holiday : nullptr); };
    };
    // Index 4 is May, as the list starts with January. The 1st and the 9th are both weekdays, so
    // 23 - 2 = 21 days times 8 hours make 168.00.
    EXPECT_EQ(PrefilledTargets(2024, 8, days([](int d) { return d == 1 || d == 9; }))[4],
              QStringLiteral("168.00"));
    // The 4th is a Saturday and was not counted in the first place, so only the 9th is taken off:
    // 22 days times 8 hours make 176.00.
    EXPECT_EQ(PrefilledTargets(2024, 8, days([](int d) { return d == 4 || d == 9; }))[4],
              QStringLiteral("176.00"));
}

TEST_F(TimeAdministration, SaveWritesOnlyWhenEveryCellPassed) {
    // After the key come three columns of ten characters: the target, the carry-over and a third
    // value; "mivo" fills a column that has no value. The employee "gone" has a line here but is
    // not among the rows edited below.
    const StringList file{QStringLiteral("zeitgrenz2024=08:0022:00"),
                          QStringLiteral("202401anna=    160.00  -1000.00      mivo"),
                          QStringLiteral("202401gone=    100.00      mivo      mivo")};
    WriteDataFile(QStringLiteral("msz2024.vld"), file.Lines());
    const StringList loaded = Lines(QStringLiteral("msz2024.vld"));
    std::vector<TargetRow> rows = TargetRowsOf(2024, {anna, QStringLiteral("ben")}, loaded);
    // A typed correction of -1000 would be refused. The stored carry-over keeps this value so that
    // the save further down proves it is not held to that limit.
    EXPECT_EQ(rows[0].months[0].carryOver, QStringLiteral("-1000.00"));

    // This is ben's March: rows and months are vector indexes counted from 0. 164.26 is no
    // multiple of 0.05.
    rows[1].months[2].target = QStringLiteral("164,26");
    const TargetSave failed = BuildTargetLines(2024, rows, LimitsLineOf(2024, loaded));
    EXPECT_FALSE(failed.ok);
    // The two positions are counted differently: row is the index from 0, while month is the
    // calendar month, so index 2 comes back as 3.
    EXPECT_EQ(failed.row, 1);
    EXPECT_EQ(failed.month, 3);
    // One bad cell leaves no lines at all, so a partly checked year cannot reach the file by way
    // of this result.
    EXPECT_TRUE(failed.lines.IsEmpty());

    rows[1].months[2].target = QStringLiteral("164,25");
    const TargetSave s = BuildTargetLines(2024, rows, LimitsLineOf(2024, loaded));
    ASSERT_TRUE(s.ok) << s.message.toStdString();  // the stored carry-over does not block
    ASSERT_EQ(SaveTargetLines(dataFolder, 2024, s.lines), TargetSaveWrite::Saved);
    const StringList l = Lines(QStringLiteral("msz2024.vld"));
    // One line with the limits and twelve months for each of two employees. Months without any
    // value are written as well.
    EXPECT_EQ(l.Count(), 1 + 24);
    EXPECT_EQ(l[0], QStringLiteral("zeitgrenz2024=08:0022:00"));
    EXPECT_EQ(l.Value(QStringLiteral("202401anna")), QStringLiteral("    160.00  -1000.00      mivo"));
    // The comma typed above is stored as a point, and the two columns nobody filled hold "mivo".
    EXPECT_EQ(l.Value(QStringLiteral("202403ben")), QStringLiteral("    164.25      mivo      mivo"));
    // The file is replaced by what the rows yield and not merged with its old lines, so an
    // employee who is not in the rows loses the stored ones.
    EXPECT_LT(l.IndexOfName(QStringLiteral("202401gone")), 0);
}

TEST(MonthEvaluationTable, SeparatorsSumsAndNamesCut) {
    std::vector<EvaluationEmployee> staff;
    for (int i = 1; i <= 7; ++i) {
        EvaluationEmployee e;
        e.key = QStringLiteral("k%1").arg(i);
        e.name = i == 2 ? QStringLiteral("Maximiliane Mustermann-Lüdenscheid") : e.key;
        // The nine values are shown as given and not worked out from each other. The last is the
        // balance, for the first employee 10 - 0.5 = 9.5.
        e.hours = {10.0 * i, 8, 0, 1.5, 19.5 + 10 * i, 0, 0, 20, 10.0 * i - 0.5};
        e.externalMinutes = {510, 20, 0, 0, 0, 0, 3};
        e.period = QStringLiteral("für Zeitraum : 01.03 - 11.03.2024  ");
        staff.push_back(e);
    }
    const MonthEvaluation ev = BuildMonthEvaluation(staff, EvaluationUnit::Decimal);
    // Seven employees, one separator and three closing lines. The separator follows the sixth
    // employee at index 6, so from there on a table index is no longer the employee's index.
    ASSERT_EQ(ev.table.size(), 7 + 1 + 3);
    EXPECT_TRUE(IsEvaluationSeparatorLine(ev.table[6]));
    // In the text table the name has 20 characters, since a longer one would push the number
    // columns to the right. The list rows checked below keep the full name.
    EXPECT_EQ(ev.table[1].mid(1, 20), QStringLiteral("Maximiliane Musterma"));
    EXPECT_EQ(ev.table[0], QStringLiteral(" k1                   |    10.00     8.00        0     1.50    "
                                          "29.50        0        0    20.00     9.50"));
    EXPECT_EQ(ev.table[9].mid(1, 20).trimmed(), QStringLiteral("Summe"));
    // 10 times (1 + 2 + ... + 7) is 280. The sum is in the middle one of the three closing lines.
    EXPECT_EQ(ev.table[9].mid(24, 8), QStringLiteral("  280.00"));
    // A zero is shown as dashes in the list, whereas the text table prints 0 in the same place.
    EXPECT_EQ(ev.listRows[0][4], QStringLiteral("     ---"));
    EXPECT_EQ(ev.listRows[1][1], staff[1].name);
    EXPECT_EQ(ev.listRows.size(), 9);
    EXPECT_EQ(ev.listRows[8][1], QStringLiteral("Summe"));
    // Key, equals sign and the balance in eight characters: the form in which CarryIntoNextMonth
    // takes its balances.
    EXPECT_EQ(ev.balances[0], QStringLiteral("k1=    9.50"));
    EXPECT_EQ(ev.externalLines[0], QStringLiteral("  510    20     0     0     0     0     3"));
    EXPECT_EQ(ev.heading, QStringLiteral("  für Zeitraum : 01.03 - 11.03.2024      7 Mitarbeiter"));
}

TEST_F(TimeAdministration, EvaluationWorkbookHoldsNumbersAndFormulas) {
    std::vector<EvaluationEmployee> staff;
    for (int i = 1; i <= 7; ++i) {
        EvaluationEmployee e;
        e.key = QStringLiteral("k%1").arg(i);
        e.name = i == 2 ? QStringLiteral("Maximiliane Mustermann-Lüdenscheid") : e.key;
        // The values agree with the sheet's formulas: 10.25 + 0 + 0 + 0 = 10.25, and 10.25 + 0 + 0
        // - 8 = 2.25.
        e.hours = {10.25, 0, 0, 0, 10.25, 0, 0, 8, 2.25};
        staff.push_back(e);
    }
    const MonthEvaluation ev = BuildMonthEvaluation(staff, EvaluationUnit::Decimal);
    const QString path = tempRoot.path() + u'/' + EvaluationWorkbookName(2024, 3);
    // The workbook is made from the finished text table, so it depends on that table's column
    // positions and has the names already cut to 20 characters.
    ASSERT_TRUE(SaveEvaluationWorkbook(session(), path, 2024, 3, ev.table));
    // openpyxl loads formulas as text here and does not calculate them, so the formulas themselves
    // are compared. Row 7 is the first employee and row 13 the seventh, which means that the
    // table's separator line takes up no row. The type of D7 is printed to make sure the cell
    // holds a number and not text that looks like one.
    const QString out = RunPython(
        QStringLiteral("import sys, openpyxl\n"
                       "ws = openpyxl.load_workbook(sys.argv[1]).active\n"
                       "print(ws['C2'].value, '|', ws['K2'].value, '|', ws['C8'].value)\n"
                       "print(type(ws['D7'].value).__name__, ws['D7'].value, ws['D7'].number_format,"
                       " ws['E7'].value, ws['B13'].value)\n"
                       "print(ws['H7'].value, ws['L7'].value, ws['D15'].value, ws['C15'].value,"
                       " ws['L16'].value)\n"),
        {path});
    EXPECT_EQ(out, QStringLiteral("Monatsübersicht Ist-Soll  März 2024 | [h] | Maximiliane Musterma\n"
                                  "float 10.25 0.00 0 7\n"
                                  "=D7+E7+F7+G7 =H7+I7+J7-K7 =SUM(D7:D13) Summen vertikal =H15+I15+J15-K15"));
}

TEST_F(TimeAdministration, CarryMovesBalancesIntoTheNextMonth) {
    // ben's line has the fixed columns, cleo's is parted by tabs; both forms must be readable.
    // anna has no line at all.
    WriteDataFile(QStringLiteral("msz2024.vld"),
                  {QStringLiteral("202404ben=    160.00     12.00      4.50"),
                   QStringLiteral("202404cleo=    120.00\t7.00\t\t1.00      ")});
    StringList shown;
    const QStringList balances{QStringLiteral("anna=   -3.50"), QStringLiteral("ben=   10.25"),
                               QStringLiteral("cleo=    1.00")};
    // The balances of March go into the lines of April, in the second column.
    ASSERT_EQ(CarryIntoNextMonth(session(), dataFolder, 2024, 3, balances, shown), HoursCarryResult::Saved);
    StringList l = Lines(QStringLiteral("msz2024.vld"));
    // Without an earlier line a new one is made, with "mivo" for the target and the third column.
    EXPECT_EQ(l.Value(QStringLiteral("202404anna")), QStringLiteral("      mivo     -3.50      mivo"));
    // The carry replaces the old value and does not add to it: 12.00 becomes 10.25, so a repeated
    // carry gives the same result. Target and third column stay.
    EXPECT_EQ(l.Value(QStringLiteral("202404ben")), QStringLiteral("    160.00     10.25      4.50"));
    // The line that had tabs is written back in the three fixed columns.
    EXPECT_EQ(l.Value(QStringLiteral("202404cleo")), QStringLiteral("    120.00      1.00      1.00"));
    // The caller's list is brought up to the saved state, so a view of this year needs no second
    // load.
    EXPECT_EQ(shown.Lines(), l.Lines());
    EXPECT_TRUE(QFile::exists(DataPath(QStringLiteral("dvchange.vld"))));

    // December carries into next year's file and the shown year's targets stay.
    ASSERT_EQ(CarryIntoNextMonth(session(), dataFolder, 2029, 12, balances, shown), HoursCarryResult::Saved);
    EXPECT_EQ(shown.Lines(), l.Lines());
    EXPECT_EQ(Lines(QStringLiteral("msz2030.vld")).Value(QStringLiteral("203001ben")),
              QStringLiteral("      mivo     10.25      mivo"));
    // December 2030 would need a file for 2031, which is refused before such a file is created.
    EXPECT_EQ(CarryIntoNextMonth(session(), dataFolder, 2030, 12, balances, shown),
              HoursCarryResult::OutOfRange);
    EXPECT_FALSE(QFile::exists(DataPath(QStringLiteral("msz2031.vld"))));

    WriteDataFile(QStringLiteral("~msz2024.vld"), {});
    const QByteArray before = ReadRaw(QStringLiteral("msz2024.vld"));
    // May carries into June of the same year, so the locked file is the one to be written. The
    // refusal must leave its bytes as they were.
    const Written<HoursCarryResult> held =
        CarryIntoNextMonth(session(), dataFolder, 2024, 5, balances, shown);
    EXPECT_EQ(held.result, HoursCarryResult::Failed);
    EXPECT_EQ(ReadRaw(QStringLiteral("msz2024.vld")), before);
    EXPECT_EQ(
        RefusalText(held.refusal),
        QStringLiteral(
            "Datei ist momentan gesperrt ! ( ~msz2024.vld )\n\nBitte versuchen Sie es gleich noch einmal."));
}

TEST_F(TimeAdministration, TheProbeTimeSetOnceDecidesThePeriod) {
    session().view.shownYear = 2024;
    session().view.shownMonth = 3;
    int probes = 0;
    // Stands in for the outside time source and counts how often it is asked. Its time, 5 March at
    // 09:00, lies inside the shown month, so it can be recognised in the period's text.
    session().timeRecording.probeClock = [&](const QString&) -> std::optional<QDateTime> {
        ++probes;
        return QDateTime(QDate(2024, 3, 5), QTime(9, 0));
    };
    Refusal unread;
    const std::vector<EvaluationEmployee> e =
        EvaluateEmployees(session(), {anna, QStringLiteral("ben")}, StringList{}, fixedNow, unread);
    EXPECT_FALSE(unread);
    ASSERT_EQ(e.size(), 2u);
    // Two employees but one question: the time is fetched once for the whole run, so that all rows
    // end at the same moment even if the source's clock moves on.
    EXPECT_EQ(probes, 1);
    EXPECT_TRUE(e[1].period.contains(QStringLiteral("05.03.2024"))) << e[1].period.toStdString();
    // The evaluation moves the session's current employee along and leaves it at the last one. A
    // caller that needs the earlier selection has to restore it.
    EXPECT_EQ(session().view.currentEmployeeKey, QStringLiteral("ben"));
}

TEST(CorrectionsExport, CarriesTheWholeLinesWithTheTargetColumn) {
    BookingExportHeader h{2024,
                          3,
                          QStringLiteral("anna"),
                          QDateTime(QDate(2024, 3, 12), QTime(9, 5)),
                          QStringLiteral("Bezugszeit: 09:05"),
                          true};
    // 73 characters is the full table width including the SumSoll column, the same as the rules
    // and the heading below. A line cut to the narrower table would show up as shorter.
    const QString line(73, u'x');
    const QStringList l = BookingExportLines(h, {line, QString()});
    EXPECT_EQ(l[4], QStringLiteral("für Mitarbeiter           anna"));
    EXPECT_EQ(l[12], QString(73, u'-'));
    EXPECT_EQ(l[13],
              QStringLiteral("Datum    Kommen   Gehen  Dauer   SumT   AbzZ  AbzP SumToZP SumMon SumSoll"));
    EXPECT_EQ(l[14], QString(73, u'-'));
    // The booking lines start at index 16 and are passed on unchanged, an empty one at the end
    // included.
    EXPECT_EQ(l.mid(16), (QStringList{line, QString()}));
}

// A stamped night shift shows as one booking, within a month and over the
// month's end: cancelling it, making it valid again and deleting it change
// both of its lines, and never the go day's other booking. Cancelled, the
// lists show no lone go and the account counts nothing of it.
TEST_F(TimeAdministration, AJoinedNightShiftChangesAsOneBooking) {
    // 9999 stands in the place of the time that is missing: the come line lacks its go, the go
    // line lacks its come. Both have a duration of 0000, because neither can tell it alone.
    const QString come = QStringLiteral("012200029999030000"), go = QStringLiteral("019999020600030000"),
                  other = QStringLiteral("0A09000A1000010060");
    auto key = [this](const QDate& d, int number) {
        return BookingKey(d.year(), d.month(), d.day(), number, anna);
    };
    auto file = [](const QDate& d) { return BookingFileName(d.year(), d.month()); };
    // From the 8th to the 9th both lines are in one file; from 31 March to 1 April they are in
    // two, and a correction has to write both.
    for (const QDate comeDay : {QDate(2024, 3, 8), QDate(2024, 3, 31)}) {
        const QDate goDay = comeDay.addDays(1);
        const std::string what = comeDay.toString(Qt::ISODate).toStdString();
        // Clears what the round before has left, since both rounds use the March file.
        QFile::remove(DataPath(file(comeDay)));
        QFile::remove(DataPath(file(goDay)));
        QStringList comeLines{key(comeDay, 0) + QStringLiteral("=1"), key(comeDay, 1) + u'=' + come};
        const QStringList goLines{key(goDay, 0) + QStringLiteral("=2"), key(goDay, 1) + u'=' + go,
                                  key(goDay, 2) + u'=' + other};
        if (file(goDay) == file(comeDay)) {
            WriteDataFile(file(comeDay), comeLines + goLines);
        } else {
            WriteDataFile(file(comeDay), comeLines);
            WriteDataFile(file(goDay), goLines);
        }
        // LoadBookingList gives back a refusal; converted to false it means that the list was
        // loaded.
        auto listed = [this](const QDate& d) {
            StringList list;
            EXPECT_FALSE(LoadBookingList(session(), dataFolder, d.year(), d.month(), false, list));
            return list.Lines();
        };
        // Checks one state of the shift in three places: the stored lines, the lists of both
        // months and the month's account. Just the first character may differ between the states.
        auto expectShift = [&](QChar state, const char* step) {
            const std::string at = what + " " + step;
            EXPECT_EQ(Lines(file(comeDay)).Value(key(comeDay, 1)), state + come.mid(1)) << at;
            EXPECT_EQ(Lines(file(goDay)).Value(key(goDay, 1)), state + go.mid(1)) << at;
            const QStringList march = listed(comeDay);
            // The joined line takes the come from one record and the go from the other, and its
            // duration is worked out: 22:00 to 06:00 is 480 minutes. It appears under the come's
            // key in the come's month.
            EXPECT_TRUE(march.contains(key(comeDay, 1) + u'=' + state + QStringLiteral("12200020600030480")))
                << at;
            for (const QStringList& shown : {march, listed(goDay)})
                for (const QString& line : shown) EXPECT_FALSE(line.startsWith(key(goDay, 1))) << at;
            MonthAccountInput in;
            in.year = 2024;
            in.month = 3;
            in.employee = anna;
            in.bookingLines = march;
            // A day after both months, so March is evaluated as a finished month.
            in.today = QDate(2024, 5, 2);
            // The other booking of 60 minutes falls on 9 March in the first round and counts,
            // giving 540 with a valid shift. In the second it is on 1 April and adds nothing to
            // March.
            const int otherInMarch = goDay.month() == 3 ? 60 : 0;
            EXPECT_EQ(ComputeMonthTimeAccount(in).bookedMinutes, (state == u'S' ? 0 : 480) + otherInMarch)
                << at;
        };
        StringList list;
        expectShift(u'0', "stamped");
        // Just the come's key is passed. Finding the go that belongs to it, even in the next
        // month's file, is the correction's task.
        ASSERT_EQ(CorrectBooking(session(), dataFolder, 2024, 3, key(comeDay, 1),
                                 BookingCorrection::ToggleCancel, list),
                  CorrectionResult::Saved);
        expectShift(u'S', "cancelled");
        ASSERT_EQ(CorrectBooking(session(), dataFolder, 2024, 3, key(comeDay, 1),
                                 BookingCorrection::ToggleCancel, list),
                  CorrectionResult::Saved);
        expectShift(u'0', "valid again");
        ASSERT_EQ(CorrectBooking(session(), dataFolder, 2024, 3, key(comeDay, 1),
                                 BookingCorrection::DeleteManual, list),
                  CorrectionResult::Saved);
        EXPECT_LT(Lines(file(comeDay)).IndexOfName(key(comeDay, 1)), 0) << what;
        const StringList goFile = Lines(file(goDay));
        EXPECT_LT(goFile.IndexOfName(key(goDay, 1)), 0) << what;
        EXPECT_EQ(goFile.Value(key(goDay, 2)), other) << what;
        EXPECT_EQ(goFile.Value(key(goDay, 0)), QStringLiteral("2")) << what;
        // A shift over the month's end needs the locks of two files, and both have to be released.
        for (const QDate& d : {comeDay, goDay})
            EXPECT_FALSE(QFile::exists(DataPath(QStringLiteral("~") + file(d)))) << what;
    }
    EXPECT_TRUE(messages.Texts().isEmpty());
}

// A booking on a month's last day is corrected in its own month's file. The
// next month's file is locked and read only for an open come that is its
// day's last: the come of a night shift whose go may stand on the 1st. Such a
// correction is refused while that file is damaged, cut or locked; every other
// booking is corrected whatever the next file's state, and so is every
// booking of another day.
TEST_F(TimeAdministration, OnlyANightShiftsComeOnTheLastDayWaitsForTheNextMonthsFile) {
    // The values of both enums serve as indexes into nextNames and actionNames, so a new or moved
    // value needs the same change there.
    enum Next { Damaged, Cut, Locked, Missing, Fine };
    enum Action { Cancel, ValidAgain, Delete };
    struct Kind {
        const char* name;
        QStringList values;  // of the day's bookings 01, 02, …; 01 is corrected
        bool opensShift;
    };
    // The last two kinds start with the same open come at 22:00. In the third a booking 02 follows
    // on the same day, so the come is not the day's last and opens no night shift.
    const Kind kinds[] = {
        {"complete", {QStringLiteral("012000022330030210")}, false},
        {"manual", {QStringLiteral("0K20000K2330030210")}, false},
        {"open come before another booking",
         {QStringLiteral("012200029999030000"), QStringLiteral("0K23000K2330030030")},
         false},
        {"open come, the day's last", {QStringLiteral("012200029999030000")}, true},
    };
    const char* nextNames[] = {"damaged", "cut", "locked", "missing", "fine"};
    const char* actionNames[] = {"cancel", "valid again", "delete"};
    auto key = [this](const QDate& d, int number) {
        return BookingKey(d.year(), d.month(), d.day(), number, anna);
    };
    auto file = [](const QDate& d) { return BookingFileName(d.year(), d.month()); };
    // The day after: a lone go at 06:00, then a manual booking.
    auto goDayLines = [&](const QDate& d, QChar state) {
        return QStringList{key(d, 0) + QStringLiteral("=2"),
                           key(d, 1) + u'=' + state + QStringLiteral("19999020600030000"),
                           key(d, 2) + QStringLiteral("=0K09000K1000030060")};
    };

    // Builds the files for one combination, corrects booking 01 and compares both files, the
    // refusal and the locks with what the rule predicts.
    auto row = [&](const QDate& day, const Kind& kind, Next next, Action action) {
        SCOPED_TRACE(day.toString(Qt::ISODate).toStdString() + ", " + kind.name + ", next file " +
                     nextNames[next] + ", " + actionNames[action]);
        // For 30 January the go day is the 31st, while nextFirst is still 1 February. Its file
        // then holds a lone go that fits the shift but must not be touched.
        const QDate goDay = day.addDays(1), nextFirst = QDate(day.year(), day.month(), 1).addMonths(1);
        const QString own = file(day), nextFile = file(nextFirst);
        for (const QString& name : {own, nextFile, u'~' + own, u'~' + nextFile})
            QFile::remove(DataPath(name));
        // A shift is cancelled whole or not at all.
        const QChar state = action == ValidAgain ? u'S' : u'0';
        QStringList ownLines{key(day, 0) + u'=' + QString::number(kind.values.size())};
        for (int n = 0; n < kind.values.size(); ++n)
            ownLines << key(day, n + 1) + u'=' + (n == 0 ? state + kind.values[n].mid(1) : kind.values[n]);
        // The go lines belong in the month's own file just when the following day is still in that
        // month.
        if (goDay.month() == day.month()) ownLines += goDayLines(goDay, state);
        const QStringList nextLines = goDayLines(nextFirst, state);
        WriteDataFile(own, ownLines);
        if (next == Fine || next == Locked) WriteDataFile(nextFile, nextLines);
        if (next == Locked) WriteDataFile(u'~' + nextFile, {});
        // Damaged means bytes that are not valid UTF-8 after the byte order mark. Cut means
        // readable text whose last line lacks its end, which shows that the file was not
        // completely written.
        if (next == Damaged || next == Cut) {
            QFile f(DataPath(nextFile));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(next == Damaged ? QByteArray("\xEF\xBB\xBF\xFF\xFE broken\r\n")
                                    : Utf8FileBytes(nextLines).chopped(6));  // inside the last line
        }
        // Taken before the call, so a refused correction can be checked for having changed neither
        // file.
        const QByteArray ownBefore = ReadRaw(own), nextBefore = ReadRaw(nextFile);

        const bool goInNext = goDay == nextFirst;
        // A missing next file is no ground for refusal: then there is no go to wait for, and the
        // come is corrected alone.
        const bool refused =
            kind.opensShift && goInNext && (next == Damaged || next == Cut || next == Locked);
        // The go changes along with the come if it is in the same file or if the next month's file
        // can be read and written.
        const bool joined = kind.opensShift && (!goInNext || next == Fine);
        // Works out the expected lines without the code under test: removes the line with this key
        // or sets the character after its equals sign. The key is compared including the equals
        // sign, and the loop ends at the first match, so the removal cannot upset the index.
        auto corrected = [action](QStringList lines, const QString& k) {
            for (int i = 0; i < lines.size(); ++i) {
                if (!lines[i].startsWith(k + u'=')) continue;
                if (action == Delete)
                    lines.removeAt(i);
                else
                    lines[i][k.size() + 1] = action == Cancel ? u'S' : u'0';
                break;
            }
            return lines;
        };
        QStringList ownAfter = corrected(ownLines, key(day, 1));
        // Within one file the go line has to follow the come line in the same correction.
        if (joined && !goInNext) ownAfter = corrected(ownAfter, key(goDay, 1));

        StringList list;
        const Written<CorrectionResult> w = CorrectBooking(
            session(), dataFolder, day.year(), day.month(), key(day, 1),
            action == Delete ? BookingCorrection::DeleteManual : BookingCorrection::ToggleCancel, list);
        EXPECT_EQ(w.result, refused ? CorrectionResult::Failed : CorrectionResult::Saved);
        const QString told = RefusalText(w.refusal);
        if (!refused)
            EXPECT_EQ(told, QString());
        else if (next == Damaged)
            EXPECT_EQ(told, DamagedFileNotice(nextFile));
        else if (next == Cut)
            EXPECT_EQ(told,
                      QStringLiteral("Datei %1 ist unvollständig oder leer und wird nicht überschrieben."
                                     "\n\nBitte versuchen Sie es gleich noch einmal.")
                          .arg(nextFile));
        else  // the month held is the next one, not the month the user corrects
            EXPECT_EQ(told, QStringLiteral("Die Zeiterfassung des Monats %1 (Datei %2) wird gerade an einem "
                                           "anderen Arbeitsplatz gespeichert. Bitte versuchen Sie es gleich "
                                           "noch einmal.")
                                .arg(day.month() == 1 ? QStringLiteral("Februar 2026")
                                                      : QStringLiteral("Januar 2027"),
                                     nextFile));
        if (refused)
            EXPECT_EQ(ReadRaw(own), ownBefore);
        else
            EXPECT_EQ(Lines(own).Lines(), ownAfter);
        // The next file is expected to change in just one case: a shift across the month's end
        // with a usable file. Otherwise its bytes must be the same.
        if (joined && goInNext && !refused)
            EXPECT_EQ(Lines(nextFile).Lines(), corrected(nextLines, key(nextFirst, 1)));
        else
            EXPECT_EQ(ReadRaw(nextFile), nextBefore);
        // A missing file must stay missing; looking for a go may not create an empty month.
        EXPECT_EQ(QFile::exists(DataPath(nextFile)), next != Missing);
        EXPECT_FALSE(QFile::exists(DataPath(u'~' + own)));
        // A lock that was there before belongs to someone else and must still stand; one taken by
        // the correction itself must be gone.
        EXPECT_EQ(QFile::exists(DataPath(u'~' + nextFile)), next == Locked);
    };
    // Three days, four kinds, five states and three actions give 180 rows. 30 January keeps the
    // shift within one file, 31 January crosses a month and 31 December a year.
    for (const QDate day : {QDate(2026, 1, 30), QDate(2026, 1, 31), QDate(2026, 12, 31)})
        for (const Kind& kind : kinds)
            for (const Next next : {Damaged, Cut, Locked, Missing, Fine})
                for (const Action action : {Cancel, ValidAgain, Delete}) row(day, kind, next, action);
    EXPECT_TRUE(messages.Texts().isEmpty());
}
