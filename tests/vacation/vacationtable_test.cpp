/*
 * Builds the vacation table for 2024 from a few account lines and follows it to each place it is
 * used: the text view, the list of planned days, the workbook, the next year's accounts and the
 * zeroing of carry-overs. A last test covers saving the day list from its window. Written files
 * are read back from disk, so the checks concern what was really stored. The carry and zeroing
 * functions return their refusals and must leave the message list empty, while the window reports
 * through that list.
 */
#include "vacation/vacationtable.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QPlainTextEdit>
#include <QProcess>

#include "core/catalogue.h"
#include "core/filestore.h"
#include "core/forms/modal.h"
#include "core/textcut.h"
#include "core/viewdate.h"
#include "office/excel.h"
#include "support/qtprinters.h"
#include "support/testenv.h"
#include "support/testtime.h"
#include "vacation/daylist.h"
#include "vacation/forms/daylistform.h"
#include "vacation/vacationaccounts.h"

namespace {

class VacationTableTest : public VelorinTest {
  protected:
    void SetUp() override {
        VelorinTest::SetUp();
        session().view.shownYear = 2024;
        BuildCatalogue(session());
        // Eight employees are shown, but only MA1 and MA2 have accounts. ALT has an account and is
        // not shown, so it must stay out of the table's sums.
        for (int i = 1; i <= 8; ++i) keys << QStringLiteral("MA%1").arg(i);
        // Each line holds carry-over, correction and entitlement, each closed by #. Negative
        // carry-overs such as that of MA2 are valid.
        accounts = StringList{"MA1=    2.0#    1.5#   30.0#", "MA2=   -3.0#    0.0#   25.5#",
                              "ALT=    4.0#    1.0#   20.0#"};
        // The plain key holds the planned total, the key with the underscore the single dates. The
        // listing takes the total from the first: it shows 3.5 for MA1 although the two dates
        // listed come to 1.5.
        planned.PlannedDays = StringList{"MA1=3.5", "_MA1=2150311004", "MA2=0.0"};
    }
    // The keys serve as names too, so names in the table read MA1 to MA8. Each call builds a new
    // table from the fixture's present data.
    VacationTable Table() const { return BuildVacationTable(2024, keys, keys, accounts, planned); }
    QStringList FileLines(const QString& name) {
        StringList lines;
        // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
        // After a failed load the caller's comparison fails as well.
        EXPECT_EQ(LoadTextFileOnce(DataPath(name), lines), 1);
        return lines.Lines();
    }

    QStringList keys;
    StringList accounts;
    RemainingVacationState planned;
};

}  // namespace

TEST_F(VacationTableTest, TableTextFiguresAndPlannedDays) {
    const VacationTable t = Table();
    const QString dash = u' ' + QString(89, u'-');
    // Eight employees, one line of sums and three rules make twelve. The first rule follows the
    // sixth employee, the others enclose the sums.
    ASSERT_EQ(t.TableText.size(), 12);
    for (int i : {6, 9, 11}) EXPECT_EQ(t.TableText[i], dash) << i;
    // 2.0 + 1.5 + 30.0 gives 33.5, and less the 3.5 planned days 30.0 remain.
    EXPECT_EQ(t.TableText[0],
              "  MA1                          2.0  +     1.5  +    30.0  =    33.5  -     3.5  =    30.0");
    // The carry-overs 2.0 and -3.0 add up to -1.0; the 4.0 of ALT is not in it.
    EXPECT_EQ(t.TableText[10],
              "  Summen                      -1.0  +     1.5  +    55.5  =    56.0  -     3.5  =    52.5");
    // Entitlement first, then the remaining days: -3.0 + 0.0 + 25.5 - 0.0 = 22.5.
    // CarryIntoNextYear must deliver these same two figures for MA2.
    EXPECT_EQ(t.CarryOverFigures[1], "MA2=   25.5#   22.5#");

    const QStringList list = PlannedDaysListLines(t, planned.PlannedDays);
    EXPECT_EQ(list.mid(3, 1), QStringList{" Übersicht verplante Urlaubstage 2024"});
    EXPECT_EQ(list.mid(6, 7), (QStringList{" 001  MA1", " Verplante Urlaubstage = 3.5", "", " 15.03.  1.0",
                                           " 10.04.  0.5", "", u' ' + QString(72, u'-')}));
    // 0.0 planned: the number and the sum, no dates.
    EXPECT_EQ(list.mid(13, 4), (QStringList{" 002  MA2", " Verplante Urlaubstage = 0.0", "", ""}));
}

// The name column holds 20 characters, whatever their units: every figure
// keeps its place.
TEST_F(VacationTableTest, TheNameColumnIsPaddedToTwentyCharacters) {
    // One character but two UTF-16 units. Ten of them already fill 20 units, so padding counted in
    // units would add nothing and pull the figures to the left.
    const QString emoji = QStringLiteral("\U0001F600");
    QString tenEmoji;
    for (int i = 0; i < 10; ++i) tenEmoji += emoji;
    for (const QString& name :
         {QStringLiteral("KOCH"), QStringLiteral("K") + emoji + QStringLiteral("CH"), tenEmoji}) {
        const QString line = BuildVacationTable(2024, {"MA1"}, {name}, accounts, planned).TableText[0];
        EXPECT_EQ(LeftCharacters(line, 2 + CharacterCount(name)), "  " + name);
        // Counted in characters, the figures start at the same position for all three names.
        EXPECT_EQ(MidCharacters(line, 26), "     2.0  +     1.5  +    30.0  =    33.5  -     3.5  =    30.0")
            << line.toStdString();
    }
}

TEST_F(VacationTableTest, WorkbookHoldsNumbersFormulasAndFills) {
    const QString path = tempRoot.path() + "/urlaub.xlsx";
    EXPECT_EQ(VacationWorkbookName(2024, QDateTime(QDate(2024, 3, 5), QTime(9, 7))),
              QStringLiteral("urlaub_2024_05032024_09h07.xlsx"));
    ASSERT_TRUE(SaveVacationWorkbook(session().office.excel, Table(), path, fixedNow));
    QProcess py;
    // openpyxl returns the formulas as text here, not their results. repr tells the number -3 from
    // the text '-3'.
    py.start("/usr/bin/python3",
             {"-c",
              "import sys, openpyxl\n"
              "ws = openpyxl.load_workbook(sys.argv[1])['urlaub_2024']\n"
              "print(repr(ws['D8'].value), repr(ws['F7'].value), ws['D7'].number_format, ws['G7'].value, "
              "ws['I7'].value)\n"
              "print(ws['C7'].value, ws['C14'].value, ws['C15'].value, ws['C16'].value, ws['D16'].value, "
              "ws['I16'].value)\n"
              "print(ws['C17'].value, ws['G17'].value, ws['I17'].value, ws['C2'].value, ws['I2'].value, "
              "ws['F6'].value)\n"
              "print(ws['C4'].fill.fgColor.rgb, ws['C4'].border.top.color.rgb, ws['B7'].value)\n",
              path});
    ASSERT_TRUE(py.waitForFinished(TestWait(60000)));
    ASSERT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString();
    const QStringList out = QString::fromUtf8(py.readAllStandardOutput()).split('\n');
    // Row 7 is MA1 and row 8 MA2, so D8 is the carry-over of MA2 and F7 the entitlement of MA1.
    EXPECT_EQ(out[0], "-3 30 0.00 =D7+E7+F7 =G7-H7");
    // Row 14 is the eighth employee, row 15 stays empty and row 16 adds up rows 7 to 14; a
    // different number of employees would move these rows.
    EXPECT_EQ(out[1], "MA1 MA8 None Summen vertikal =SUM(D7:D14) =SUM(I7:I14)");
    // Row 17 works out the totals across from the sums in row 16, so I17 should match I16, which
    // adds down the column.
    EXPECT_EQ(out[2],
              "Kontrolle horizontal =D16+E16+F16 =G16-H16 Urlaubsübersicht 2024 Stand: 12.03.2024 10:30 3");
    EXPECT_EQ(out[3], "FFE7E7E7 FFC0C0C0 1");
}

TEST_F(VacationTableTest, CarryIntoTheNextYear) {
    const VacationTable t = Table();
    // Only the remaining days, for an employee without a next-year line.
    const StringList onlyRemaining = CarriedAccounts(StringList{}, t, {true, false});
    // The remaining 30.0 becomes the carry-over. The other two fields stay blank at their full
    // width and are not written as 0.0.
    EXPECT_EQ(onlyRemaining[0], "MA1=   30.0#       #       #");
    // Only the entitlement: the line's carry-over and correction stay.
    const StringList onlyEntitlement = CarriedAccounts(
        StringList{"MA2=    9.0#    1.0#   20.0#", "OTHER=    1.0#    0.0#    0.0#"}, t, {false, true});
    EXPECT_EQ(onlyEntitlement[0], "MA2=    9.0#    1.0#   25.5#");
    // OTHER is not in the table, so its line passes through unchanged.
    EXPECT_EQ(onlyEntitlement[1], "OTHER=    1.0#    0.0#    0.0#");

    // No next-year file: it is written with one line per shown employee, and the marker.
    EXPECT_EQ(CarryIntoNextYear(session(), t, {true, true}), VacationCarryResult::Carried);
    const QStringList next = FileLines("dvurl2025.vld");
    // Employees without an account get a line too, hence eight and not two.
    EXPECT_EQ(next.size(), 8);
    EXPECT_EQ(next[1], "MA2=   22.5#       #   25.5#");
    EXPECT_TRUE(QFile::exists(DataPath("dvchange.vld")));
    // The lock file is gone once the carry has finished.
    EXPECT_FALSE(QFile::exists(DataPath("~dvurl2025.vld")));

    // The next year's dialog open elsewhere: its lock is held, nothing is written.
    WriteDataFile("~dvurl2025.vld", {});
    WriteDataFile("dvurl2025.vld", {"MA1=    1.0#    0.0#    0.0#"});
    const VacationCarry held = CarryIntoNextYear(session(), t, {true, true});
    EXPECT_EQ(held.result, VacationCarryResult::Locked);
    EXPECT_EQ(
        RefusalText(held.refusal),
        "Datei ist momentan gesperrt ! ( ~dvurl2025.vld )\n\nBitte versuchen Sie es gleich noch einmal.");
    // The refusal comes back in the result; showing it is left to the caller.
    EXPECT_EQ(messages.Texts(), QStringList());
    EXPECT_EQ(FileLines("dvurl2025.vld"), QStringList{"MA1=    1.0#    0.0#    0.0#"});
}

TEST_F(VacationTableTest, ZeroCarryOverReachesEveryLineAndOnlyAfterTheWrite) {
    StringList lines = accounts;
    WriteDataFile("dvurl2024.vld", lines.Lines());
    EXPECT_EQ(ZeroCarryOvers(session(), lines, DataPath("dvurl2024.vld")), ZeroResult::Zeroed);
    // Only the first figure changes. ALT is zeroed as well, since the function works on the
    // account lines and not on the shown employees.
    const QStringList zeroed{"MA1=    0.0#    1.5#   30.0#", "MA2=    0.0#    0.0#   25.5#",
                             "ALT=    0.0#    1.0#   20.0#"};
    EXPECT_EQ(lines.Lines(), zeroed);
    EXPECT_EQ(FileLines("dvurl2024.vld"), zeroed);
    EXPECT_TRUE(QFile::exists(DataPath("dvchange.vld")));

    // A failed write changes nothing.
    StringList again = accounts;
    // A folder under the target's name makes the write fail.
    QDir().mkpath(DataPath("blocked.vld"));
    const ZeroCarry failed = ZeroCarryOvers(session(), again, DataPath("blocked.vld"));
    EXPECT_EQ(failed.result, ZeroResult::WriteFailed);
    EXPECT_EQ(failed.refusal.reason, RefusalReason::WriteFailed);
    // The caller's lines keep their old carry-overs, so memory and file do not drift apart.
    EXPECT_EQ(again, accounts);
    EXPECT_TRUE(messages.Texts().isEmpty());
}

TEST_F(VacationTableTest, DayListFileAndWindow) {
    const QDateTime at(QDate(2024, 3, 5), QTime(9, 7));
    EXPECT_EQ(DayListFileName(AbsenceYearKind::Vacation, 2024, at),
              QStringLiteral("urlaubstage_2024_05032024_09h07.txt"));
    EXPECT_EQ(DayListFileName(AbsenceYearKind::Sick, 2024, at),
              QStringLiteral("krankheitstage_2024_05032024_09h07.txt"));

    TUrlEinzelUeForm form(session());
    // The first of the two leading empty lines gives way to the file's path in the saved copy; the
    // text in the window must stay as it is.
    form.UrlEinzelUeREdit->setPlainText(QStringLiteral("\n\n x\n y"));
    const QString path = tempRoot.path() + "/liste.txt";
    auto save = [&](const QString& target) {
        ScopedModalHook hook([&](QDialog& dialog) {
            auto& files = static_cast<QFileDialog&>(dialog);
            files.selectFile(target);
            // accept is protected in QFileDialog, so it is called by name. The direct connection
            // completes it before the hook returns.
            QMetaObject::invokeMethod(&files, "accept", Qt::DirectConnection);
        });
        form.UeDruckenBtnClick();
    };
    save(path);
    EXPECT_EQ(messages.Texts(), QStringList{"Daten wurden gespeichert!"});
    StringList saved;
    ASSERT_EQ(LoadTextFileOnce(path, saved), 1);
    EXPECT_EQ(saved.Lines(), (QStringList{" Datei  " + path, "", " x", " y"}));
    EXPECT_EQ(form.UrlEinzelUeREdit->toPlainText(), QStringLiteral("\n\n x\n y"));

    // A write that fails tells the file store's notice, never the success.
    messages.Clear();
    // The folder does not exist, so the file cannot be created.
    save(tempRoot.path() + "/missing/liste.txt");
    EXPECT_FALSE(messages.Texts().contains("Daten wurden gespeichert!"));
    EXPECT_FALSE(messages.Texts().isEmpty());
    EXPECT_EQ(form.UrlEinzelUeREdit->toPlainText(), QStringLiteral("\n\n x\n y"));
}
