/*
 * Checks how vacation days are counted from the month files and set against the yearly account.
 * Tests build appointment lines with Day and write them to dvYYYYMM.vld; CountPlannedVacation
 * turns them into PlannedDays, and CollectAbsenceEntries lists the lines of one kind of absence.
 * ShowVacationAccount joins the planned days with the employee's account line into
 * VacationFigures, for the notice window or the request labels. All of this passes through the
 * session, so shownYear and shownEmployees, set in SetUp, decide which files and rows count.
 */
#include "vacation/vacationaccounts.h"

#include <gtest/gtest.h>

#include <QFileInfo>

#include "core/employeelists.h"
#include "core/filestore.h"
#include "core/foldersettings.h"
#include "core/forms/messagewindow.h"
#include "core/forms/storetelling.h"
#include "core/noticewindow.h"
#include "core/viewdate.h"
#include "support/testenv.h"
#include "support/upwardfakes.h"
#include "vacation/absenceyear.h"
#include "vacation/forms/vacationaccountnotice.h"

namespace {

class VacationAccounts : public VelorinTest {
  protected:
    void SetUp() override {
        VelorinTest::SetUp();
        ResetNoticeLook(session());
        session().employeeLists.shownEmployees = StringList{QStringLiteral("MAYER"), QStringLiteral("KOCH")};
        // KOCH has no long name; MAYER's is the one expected in the heading of the notice.
        session().employeeLists.longNames = StringList{QStringLiteral("MAYER=Mayer, Anna")};
        session().view.shownYear = 2024;
    }
    QStringList Planned() { return session().vacation.accounts.PlannedDays.Lines(); }
};

// Builds a line of a month file with month and day padded to two digits: Day(3, 15, "MAYER",
// "U08001700#") gives "20240315MAYER=U08001700#". The year is fixed at 2024, the year SetUp shows.
QString Day(int month, int day, const QString& key, const QString& items) {
    return QString::asprintf("2024%.2i%.2i", month, day) + key + u'=' + items;
}

}  // namespace

TEST(AccountValue, ThreeSevenCharacterFields) {
    struct Case {
        const char* value;
        AccountFigures expected;
    };
    // Fields are taken by position: seven characters, then one skipped, so they start at 0, 8 and
    // 16. The over-long case shows it: "1234567", skip "8", "9012345", skip "6", "7890123", and
    // the remainder is ignored. Missing or blank fields are 0, and text after a leading number is
    // dropped, so "7x" is 7.
    const Case cases[] = {
        {"    5.0#   -2.5#   30.0#", {5.0, -2.5, 30.0}},
        {"       #    1.5#       #", {0.0, 1.5, 0.0}},  // blank fields of the carry-over
        {"", {0.0, 0.0, 0.0}},
        {"    4.0#", {4.0, 0.0, 0.0}},
        {"  1 2.5#abc    #  +3.  #", {12.5, 0.0, 3.0}},  // blanks dropped inside a field
        {"-.5    #  7x   #99999.9#", {-0.5, 7.0, 99999.9}},
        {"  .    #   -   #1.2.3  #", {0.0, 0.0, 1.2}},
        {"123456789012345678901234567890123456789012345", {1234567.0, 9012345.0, 7890123.0}},  // over-long
    };
    for (const Case& c : cases) {
        const AccountFigures f = ReadAccountFigures(QString::fromLatin1(c.value));
        EXPECT_DOUBLE_EQ(f.CarryOver, c.expected.CarryOver) << c.value;
        EXPECT_DOUBLE_EQ(f.Correction, c.expected.Correction) << c.value;
        EXPECT_DOUBLE_EQ(f.Entitlement, c.expected.Entitlement) << c.value;
    }
}

// One day line of Mayer on 15 March beside an entry of an employee who is not shown.
TEST_F(VacationAccounts, CountsWholeAndHalfDays) {
    struct Case {
        const char* items;
        QStringList planned;
    };
    // A row's second line, under "_" and the key, holds codes of five digits: 1 for a half or 2
    // for a whole day, then day and month, so 21503 is all of 15 March. Two separate halves give
    // two codes, 1150311503, and still add up to 1.0. The difference of the times as HHMM numbers
    // matters, with 1700 - 1230 = 470 a half and 1345 - 0830 = 515 a whole day, but it does not
    // decide alone: 1115 to 1400 is whole.
    const Case cases[] = {
        {"U08001300Arzt#", {"MAYER=0.5", "_MAYER=11503"}},
        {"U08001330#", {"MAYER=1.0", "_MAYER=21503"}},
        {"U12301700#", {"MAYER=0.5", "_MAYER=11503"}},  // 470 on the HHMM numbers
        {"U08301345#", {"MAYER=1.0", "_MAYER=21503"}},  // 515
        {"U01150130#", {"MAYER=1.0", "_MAYER=21503"}},  // all day
        {"U11151400#", {"MAYER=1.0", "_MAYER=21503"}},
        {"U08001200#B12001300Essen#U13001700#", {"MAYER=1.0", "_MAYER=1150311503"}},
        // A day is valued once over its entries, at most one day.
        {"U01150130#U13001700#", {"MAYER=1.0", "_MAYER=21503"}},
        {"U13001700#U01150130#", {"MAYER=1.0", "_MAYER=21503"}},
        {"U08001200#U13001700#", {"MAYER=1.0", "_MAYER=1150311503"}},
        {"U08001000#U10001200#U13001700#", {"MAYER=1.0", "_MAYER=1150311503"}},
        {"K08001700#G09001000U-Plan#", {"MAYER=0.0"}},
        // A half is counted once however many entries fall on it.
        {"U08001200#U08001200#", {"MAYER=0.5", "_MAYER=11503"}},
        {"U08001000#U10001200#", {"MAYER=0.5", "_MAYER=11503"}},
        // "=" and a kind letter inside a description make no entry.
        {"B09001000Team=Urlaubsplanung#", {"MAYER=0.0"}},
        {"E08001200Plan=U01150130#U13001700#", {"MAYER=0.5", "_MAYER=11503"}},
    };
    for (const Case& c : cases) {
        // The same file is rewritten for each case, so nothing carries over. ALT's whole day must
        // leave no row, because the rows come from the shown employees.
        WriteDataFile("dv202403.vld",
                      {Day(3, 15, "MAYER", QString::fromLatin1(c.items)), Day(3, 15, "ALT", "U08001700#")});
        EXPECT_TRUE(CountPlannedVacation(session()).empty());
        // An employee without vacation keeps a 0.0 line but gets no line of codes.
        EXPECT_EQ(Planned(), c.planned + QStringList{"KOCH=0.0"}) << c.items;
    }
    EXPECT_EQ(session().vacation.absenceYear.kind, AbsenceYearKind::Vacation);
    // Positions count from 1, in the order of the shown employees.
    EXPECT_EQ(session().vacation.absenceYear.RowPositions.Lines(), (QStringList{"MAYER=1", "KOCH=2"}));
    EXPECT_FALSE(session().vacation.accounts.ProgressBar1.Visible);
    EXPECT_TRUE(messages.Texts().isEmpty());
}

TEST_F(VacationAccounts, YearWithoutMonthFilesPlansNothing) {
    // Day writes 2024, so the year is replaced to get a line that fits the 2023 file. It must not
    // count for the shown year.
    WriteDataFile("dv202303.vld", {Day(3, 1, "MAYER", "U08001700#").replace(0, 4, "2023")});
    EXPECT_TRUE(CountPlannedVacation(session()).empty());
    EXPECT_EQ(Planned(), (QStringList{"MAYER=0.0", "KOCH=0.0"}));
}

// Lines of several months in date and key order, each once, from plain and
// enciphered month files; a letter inside a description lists nothing.
TEST_F(VacationAccounts, CollectsTheLinesOfTheChosenKind) {
    const QString koch = Day(2, 3, "KOCH", "K08001200#K13001700#");
    const QString mayer = Day(2, 3, "MAYER", "U08001700#K01150130#");
    // MAYER is written before KOCH, so the expected order shows the sorting. "x=K1" has no date,
    // and the K of "Krankenkasse" stands in the description of a B entry; neither may be listed.
    WriteDataFile("dv202402.vld", {mayer, "x=K1", koch, Day(2, 5, "E10", "B14001500Info=Krankenkasse#")});
    // The switch is on just while January is saved. Reading happens with it off, so the enciphered
    // file has to be recognised without its help.
    session().folderSettings.encipherAppointmentFiles = true;
    StringList january{Day(1, 9, "BRAUN", "K01150130#")};
    ASSERT_EQ(SaveDataFile(session(), DataPath("dv202401.vld"), january), 1);
    session().folderSettings.encipherAppointmentFiles = false;

    session().vacation.absenceYear.kind = AbsenceYearKind::Sick;
    EXPECT_TRUE(CollectAbsenceEntries(session()).empty());
    EXPECT_EQ(session().vacation.absenceYear.overviewLines.Lines(),
              (QStringList{Day(1, 9, "BRAUN", "K01150130#"), koch, mayer}));
    // The bar ends at 12 although two month files exist.
    EXPECT_EQ(session().vacation.accounts.ProgressBar1.Position, 12);
    session().vacation.absenceYear.kind = AbsenceYearKind::Vacation;
    EXPECT_TRUE(CollectAbsenceEntries(session()).empty());
    // The second run replaces the list instead of adding to it. MAYER's line holds both a U and a
    // K entry, so it belongs to both kinds and is listed whole.
    EXPECT_EQ(session().vacation.absenceYear.overviewLines.Lines(), QStringList{mayer});
}

// Sixty codes at most; every shown employee is counted, past any row limit.
TEST_F(VacationAccounts, SixtyCodesAndManyEmployees) {
    QStringList january, february;
    for (int d = 1; d <= 31; ++d) january << Day(1, d, "MAYER", "U08001700#");
    for (int d = 1; d <= 29; ++d) february << Day(2, d, "MAYER", "U08001700#");
    // This line of 1 February follows the one of 29 February, so the count must not rely on the
    // file being in date order.
    february << Day(2, 1, "E301", "U08001200#");
    WriteDataFile("dv202401.vld", january);
    WriteDataFile("dv202402.vld", february);
    WriteDataFile("dv202403.vld", {Day(3, 1, "MAYER", "U08001700#")});
    // With MAYER and KOCH ahead of them, the number in each name is also its row: E301 is row 301.
    for (int i = 3; i <= 301; ++i) session().employeeLists.shownEmployees.Add(QStringLiteral("E%1").arg(i));

    EXPECT_TRUE(CountPlannedVacation(session()).empty());
    const StringList& planned = session().vacation.accounts.PlannedDays;
    // 31 + 29 + 1 = 61 days are counted, but the codes stop at 60 of 5 characters, which makes the
    // 300 below.
    EXPECT_EQ(planned.Value("MAYER"), "61.0");
    const QString codes = planned.Value("_MAYER");
    EXPECT_EQ(codes.size(), 300);
    EXPECT_TRUE(codes.endsWith("22902"));  // 29 February; 1 March has no code
    EXPECT_EQ(planned.Value("E301"), "0.5");
    EXPECT_EQ(planned.Value("_E301"), "10102");
}

// An employee list written by another program may hold lines with "=" of
// their own; their entries count in their own rows and nothing is written
// outside the table.
TEST_F(VacationAccounts, EmployeeLinesHoldingEqualSignsCountInTheirRows) {
    WriteDataFile("dvma3.vld", {"MAYER", "A=B", "=X", "KOCH", "Y=7"});
    ASSERT_EQ(LoadTextFileOnce(DataPath("dvma3.vld"), session().employeeLists.shownEmployees), 1);
    WriteDataFile("dv202403.vld", {Day(3, 15, "MAYER", "U08001700#"), Day(3, 15, "A=B", "U08001200#"),
                                   Day(3, 16, "=X", "U01150130#"), Day(3, 17, "Y=7", "U08001700#")});
    EXPECT_TRUE(CountPlannedVacation(session()).empty());
    // Keys hold "=" themselves, so a row's figure stands behind its last "=": "Y=7=1.0" is 1.0 for
    // "Y=7". "=X" even starts with the sign.
    EXPECT_EQ(Planned(), (QStringList{"MAYER=1.0", "_MAYER=21503", "A=B=0.5", "_A=B=11503", "=X=1.0",
                                      "_=X=21603", "KOCH=0.0", "Y=7=1.0", "_Y=7=21703"}));

    EXPECT_TRUE(
        ShowVacationAccount(session(), QStringLiteral("A=B"), VacationAccountShow::FiguresOnly).empty());
    EXPECT_TRUE(
        ShowVacationAccount(session(), QStringLiteral("MAYER"), VacationAccountShow::FiguresOnly).empty());
    // The figures belong to the latest call: A=B has 0.5 planned, and MAYER's 1.0 must have
    // replaced it.
    EXPECT_DOUBLE_EQ(session().vacation.accounts.VacationFigures.Planned, 1.0);
}

// Mode 1 on a workstation without the year's account file: the empty file
// is created and the notice shows zeros in the account look.
TEST_F(VacationAccounts, SummaryInTheNoticeWindow) {
    NoticeLook seen;
    QString shown;
    ScriptedMessageWindow window;
    // Runs while the notice is up and copies the look then, because the session's look is put back
    // afterwards, as checked below. The two variables are declared before the window, so they
    // outlive the callback that refers to them.
    window.onNotice = [&](const QString& text) {
        shown = text;
        seen = session().noticeLook;
    };
    // Set here so that the colour can be recognised again as ChipColour.
    session().folderSettings.KindColour[4] = 0x00FF80;
    VacationAccountNotice(session()).ShowVacationAccount("MAYER");

    EXPECT_TRUE(QFileInfo::exists(DataPath("dvurl2024.vld")));
    EXPECT_EQ(shown, QStringLiteral(">   Mayer, Anna   <\n\n"
                                    "Übertrag VJ  :     0.0\nKorrekt.Wert :     0.0\nAnspruch     :     0.0\n"
                                    "----------------------\nGes.Anspruch :     0.0\nGeplant      :     0.0\n"
                                    "----------------------\nResturlaub   :     0.0"));
    EXPECT_TRUE(seen.AccountLook);
    EXPECT_EQ(seen.LabelHeight, 196);
    EXPECT_EQ(seen.ChipColour, 0x00FF80);
    EXPECT_EQ(seen.Title, "    Urlaub 2024");
    EXPECT_FALSE(session().noticeLook.AccountLook);  // back for the other notices
    EXPECT_EQ(session().vacation.accounts.shownEmployeeKeys, QStringList{"MAYER"});
    EXPECT_EQ(NoModalDialogOpen(), 1);
}

// The six figures from the account line and the counted days; mode 2's labels.
TEST_F(VacationAccounts, FiguresAndRequestLabels) {
    struct Case {
        const char* account;  // Koch's value; none when empty
        const char* items;    // Koch's vacation on 4 March
        VacationFigureSet figures;
        const char* remainingLabel;
        bool red;
    };
    // The first case in full: 5.0 - 1.5 + 30.0 = 33.5 in total, less 0.5 planned leaves 33.0. The
    // label is red from zero downwards, so a rest of exactly 0.0 is red too, and the tiny binary
    // remainder of the last case must not change that.
    const Case cases[] = {
        {"    5.0#   -1.5#   30.0#", "U08001200#", {5.0, -1.5, 30.0, 33.5, 0.5, 33.0}, " 33.0 ", false},
        {"", "U08001700#", {0, 0, 0, 0, 1.0, -1.0}, " -1.0 ", true},  // no line: remaining = -planned
        {"    0.0#    0.0#    1.0#", "U08001700#", {0, 0, 1.0, 1.0, 1.0, 0.0}, "  0.0 ", true},
        // 0.1 + 1.1 - 0.7 - 0.5 is a hair above 0 in binary.
        {"    0.1#    1.1#   -0.7#", "U08001200#", {0.1, 1.1, -0.7, 0.5, 0.5, 0.0}, "  0.0 ", true},
    };
    for (const Case& c : cases) {
        // MAYER's nines would show up at once if the wrong line were taken, above all in the case
        // where KOCH has none.
        StringList accounts{QStringLiteral("MAYER=    9.0#    9.0#    9.0#")};
        // The key is in lower case while the call asks for "KOCH", so the line has to be found
        // regardless of case.
        if (*c.account) accounts.Add(QStringLiteral("koch=") + QLatin1String(c.account));
        WriteDataFile("dvurl2024.vld", accounts.Lines());
        WriteDataFile("dv202403.vld", {Day(3, 4, "KOCH", QString::fromLatin1(c.items))});
        EXPECT_TRUE(ShowVacationAccount(session(), "KOCH", VacationAccountShow::RequestLabels).empty());

        SCOPED_TRACE(c.account);
        const VacationFigureSet& f = session().vacation.accounts.VacationFigures;
        EXPECT_DOUBLE_EQ(f.CarryOver, c.figures.CarryOver);
        EXPECT_DOUBLE_EQ(f.Correction, c.figures.Correction);
        EXPECT_DOUBLE_EQ(f.Entitlement, c.figures.Entitlement);
        // Total and Remaining are sums of binary fractions and are compared with a tolerance; the
        // figures read directly need none.
        EXPECT_NEAR(f.Total, c.figures.Total, 1e-9);
        EXPECT_DOUBLE_EQ(f.Planned, c.figures.Planned);
        EXPECT_NEAR(f.Remaining, c.figures.Remaining, 1e-9);
        const VacationRequestLabels& l = session().vacation.accounts.RequestLabels;
        EXPECT_EQ(l.planned, QString::asprintf("%5.1f ", c.figures.Planned));
        EXPECT_EQ(l.remaining, QLatin1String(c.remainingLabel));
        EXPECT_EQ(l.remainingRed, c.red);
        // The shared list holds the file as it stands: "koch" keeps its spelling, and no line is
        // added for an employee without one.
        EXPECT_EQ(session().vacation.accounts.AccountList, accounts);
    }
    EXPECT_TRUE(messages.Texts().isEmpty());  // mode 2 shows nothing
}
