#include "core/refresh.h"

#include <QDir>

#include "core/busycursor.h"
#include "core/catalogue.h"
#include "core/changefiles.h"
#include "core/changehistory.h"
#include "core/changemerge.h"
#include "core/employeelists.h"
#include "core/extrafreedays.h"
#include "core/forms/storetelling.h"
#include "core/lockfiles.h"
#include "core/shownmonth.h"
#include "core/useridentity.h"
#include "core/viewdate.h"
#include "pollfixture.h"
#include "support/childprocess.h"
#include "support/upwardfakes.h"

namespace {

class RefreshTest : public PollTest {
  protected:
    void SetUp() override {
        PollTest::SetUp();
        session().dataFolder.employeeFilePath = DataPath("dvma3.vld");
        Write("dvma3.vld", {"AB", "CD"}, -600);
    }
    void Step(int seconds) { Clock::Advance(seconds * 1000LL); }
    QStringList Rows() { return session().employeeLists.shownEmployees.Lines(); }
    // One poll; what it left for the main window to tell.
    QStringList Poll() {
        QStringList told;
        for (const Refusal& r : PollChangedFiles(session())) told << RefusalText(r);
        return told;
    }
};

}  // namespace

TEST_F(RefreshTest, EmployeeListChangeIsSeenAfterTenSecondsNotBefore) {
    PollAsTheMainWindow();
    EXPECT_EQ(Rows(), (QStringList{"AB", "CD"}));
    EXPECT_EQ(L(session().employeeLists.allEmployees), (QStringList{"AB", "CD"}));
    EXPECT_EQ(session().poll.employeeCountCaption, "2 von 2");
    EXPECT_EQ(session().poll.pollTimeHint, "10:30:00");
    EXPECT_EQ(session().poll.clockCaption, "10:30");

    Write("dvma3.vld", {"AB", "CD", "EF"}, -300);
    for (int seconds : {1, 4, 4}) {
        Step(seconds);
        PollAsTheMainWindow();
        EXPECT_EQ(Rows().size(), 2);
    }
    Step(1);
    PollAsTheMainWindow();
    EXPECT_EQ(Rows(), (QStringList{"AB", "CD", "EF"}));
    EXPECT_EQ(session().poll.employeeCountCaption, "3 von 3");

    // Right after midnight the check is due again at once.
    Clock::SetFixed(QDateTime(QDate(2024, 3, 12), QTime(23, 59, 55)));
    PollAsTheMainWindow();
    Write("dvma3.vld", {"GH"}, -200);
    Clock::SetFixed(QDateTime(QDate(2024, 3, 13), QTime(0, 0, 2)));
    PollAsTheMainWindow();
    EXPECT_EQ(Rows(), QStringList{"GH"});
    EXPECT_TRUE(messages.Texts().isEmpty());
}

TEST_F(RefreshTest, AnEmployeeSelectionKeepsTheListFileUnread) {
    RecordingStaffPoll staff;
    session().pollCalls.staffSteps.Connect(staff);
    QStringList& selection = staff.selection;
    selection = {"CD"};
    PollAsTheMainWindow();
    EXPECT_EQ(Rows(), QStringList{"CD"});
    EXPECT_TRUE(session().employeeLists.allEmployees.IsEmpty());

    selection.clear();
    Step(10);
    PollAsTheMainWindow();
    EXPECT_EQ(Rows(), (QStringList{"AB", "CD"}));

    selection = {"AB"};
    Write("dvma3.vld", {"AB", "CD", "EF"}, -300);
    Step(10);
    PollAsTheMainWindow();
    EXPECT_EQ(Rows(), QStringList{"AB"});
    EXPECT_EQ(session().employeeLists.allEmployees.Count(), 2);
    // Cleared between two checks: the rows of the last read come back at once,
    // the changed file at the next check.
    selection.clear();
    Step(1);
    PollAsTheMainWindow();
    EXPECT_EQ(Rows(), (QStringList{"AB", "CD"}));
    Step(10);
    PollAsTheMainWindow();
    EXPECT_EQ(Rows(), (QStringList{"AB", "CD", "EF"}));
}

TEST_F(RefreshTest, AMissingEmployeeListIsReportedOncePerAbsence) {
    // Before a folder is opened the poll only sets its clock.
    session().dataFolder.path.clear();
    EXPECT_TRUE(Poll().isEmpty());
    EXPECT_EQ(session().poll.clockCaption, "10:30");
    session().dataFolder.path = dataFolder;

    QFile::remove(DataPath("dvma3.vld"));
    QStringList told;
    for (int i = 0; i < 3; ++i) {
        told << Poll();
        Step(10);
    }
    EXPECT_EQ(told, QStringList{"Keine Mitarbeiter-Datei gefunden"});
    Write("dvma3.vld", {"AB"}, -10);
    EXPECT_TRUE(Poll().isEmpty());
    EXPECT_EQ(Rows(), QStringList{"AB"});
    QFile::remove(DataPath("dvma3.vld"));
    Step(10);
    EXPECT_EQ(Poll(), QStringList{"Keine Mitarbeiter-Datei gefunden"});
    EXPECT_EQ(Rows(), QStringList{"AB"});
    EXPECT_TRUE(messages.Shown().empty());
}

TEST_F(RefreshTest, PresenceAndRecurringFilesAreCreatedAndReloaded) {
    PollAsTheMainWindow();
    EXPECT_TRUE(Exists("dvanwe.vld"));
    EXPECT_TRUE(Exists("dvwtermin.vld"));
    EXPECT_EQ(ReadRaw("dvanwe.vld"), QByteArray());

    Write("dvanwe.vld", {"AB=in"}, -100);
    Write("dvwtermin.vld", {"AB=T00101012024310320241E08000900x#"}, -100);
    session().recurring.store.RecurringExceptionsEmployee = "AB";
    Step(10);
    PollAsTheMainWindow();
    EXPECT_EQ(L(session().employeeLists.presenceList), QStringList{"AB=in"});
    EXPECT_EQ(L(session().recurring.store.RecurringList), QStringList{"AB=T00101012024310320241E08000900x#"});
    EXPECT_TRUE(session().recurring.store.RecurringExceptionsEmployee.isEmpty());
    // Unchanged files are not read again.
    session().employeeLists.presenceList.Clear();
    session().recurring.store.RecurringList.Clear();
    Step(10);
    PollAsTheMainWindow();
    EXPECT_TRUE(session().employeeLists.presenceList.IsEmpty());
    EXPECT_TRUE(session().recurring.store.RecurringList.IsEmpty());

    // A file that cannot be created ends the poll with its message.
    session().dataFolder.path = dataFolder + "fehlt/";
    BuildCatalogue(session());
    session().dataFolder.employeeFilePath = session().dataFolder.path + "dvma3.vld";
    Step(10);
    EXPECT_EQ(Poll(), (QStringList{"Keine Mitarbeiter-Datei gefunden",
                                   "Anwesenheits-Datei kann nicht angelegt werden"}));
    EXPECT_TRUE(messages.Shown().empty());
    EXPECT_TRUE(session().catalogue.ShownMonthFilePath.isEmpty());  // the month was not looked at
}

TEST_F(RefreshTest, TheShownMonthEveryFiveSecondsAndAtOnceAfterNavigation) {
    RecordingEventLog log;
    session().pollCalls.eventLog.Connect(log);
    const QStringList& events = log.events;
    Write("dv202403.vld", {"20240301AB=E08000900alt#"}, -60);
    Write("de202403.vld", {"20240301AB0800-E=Text"}, -60);
    Write("dv202404.vld", {"20240401AB=U01150130#"}, -60);
    PollAsTheMainWindow();
    EXPECT_EQ(L(session().shownMonth.monthEntries), QStringList{"20240301AB=E08000900alt#"});
    EXPECT_EQ(L(session().shownMonth.monthDescriptions), QStringList{"20240301AB0800-E=Text"});
    EXPECT_EQ(session().poll.MonthLockFilePath, DataPath("~dv202403.vld"));

    Write("dv202403.vld", {"20240301AB=E08000900neu#"}, -30);
    Step(4);
    PollAsTheMainWindow();
    EXPECT_EQ(L(session().shownMonth.monthEntries), QStringList{"20240301AB=E08000900alt#"});
    Step(1);
    PollAsTheMainWindow();
    EXPECT_EQ(L(session().shownMonth.monthEntries), QStringList{"20240301AB=E08000900neu#"});

    // Navigation: the next poll, one second later, loads the other month.
    Step(1);
    session().view.shownMonth = 4;
    session().poll.monthFileSeenTime = "0";
    session().poll.lastMonthCheckSecond = 0;
    PollAsTheMainWindow();
    EXPECT_EQ(L(session().shownMonth.monthEntries), QStringList{"20240401AB=U01150130#"});
    EXPECT_TRUE(session().shownMonth.monthDescriptions.IsEmpty());
    EXPECT_EQ(events, (QStringList{"main einlesen dv202403.vld", "main einlesen dv202403.vld",
                                   "main einlesen dv202404.vld"}));

    // A month read whole and gone now is away for a moment (a sync tool moves
    // it): it stays as last read, and is read again when it is back.
    QFile::rename(DataPath("dv202404.vld"), DataPath("dv202404.weg"));
    Step(5);
    PollAsTheMainWindow();
    EXPECT_EQ(L(session().shownMonth.monthEntries), QStringList{"20240401AB=U01150130#"});
    EXPECT_EQ(session().poll.monthFileSeenTime, "0");
    // Put back with a day moved, as another workstation moves it: its deletion recorded.
    const QStringList moved = DeletionRecordsOfDayLine(session(), "20240401AB=U01150130#", "FE");
    ASSERT_EQ(ExitCodeOf(RunInChild([&] { return AppendRecords(session(), moved) ? 1 : 0; })), 0);
    Write("dv202404.vld", {"20240402AB=U01150130#"}, -20);
    Step(5);
    PollAsTheMainWindow();
    EXPECT_EQ(L(session().shownMonth.monthEntries), QStringList{"20240402AB=U01150130#"});

    // A month never read here that is missing shows no days.
    session().view.shownMonth = 5;
    Step(1);
    PollAsTheMainWindow();
    EXPECT_TRUE(session().shownMonth.monthEntries.IsEmpty());
    EXPECT_EQ(session().poll.monthFileSeenTime, "0");
}

// A damaged month file is told once, not at every poll, and none of it shows.
TEST_F(RefreshTest, ADamagedMonthFileIsReportedOnce) {
    Write("dv202402.vld", {"20240201AB=E08000900alt#"}, -60);
    session().view.shownMonth = 2;
    PollAsTheMainWindow();
    ASSERT_EQ(L(session().shownMonth.monthEntries), QStringList{"20240201AB=E08000900alt#"});
    QFile f(DataPath("dv202403.vld"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("\xEF\xBB\xBF\xEF\xBF\xBDkaputt\r\n");
    f.close();
    SetWritten("dv202403.vld", -60);

    Step(1);
    session().view.shownMonth = 3;
    QStringList told;
    for (int poll = 0; poll < 3; ++poll, Step(6)) told << Poll();
    EXPECT_EQ(told, QStringList{DamagedFileNotice("dv202403.vld")});
    EXPECT_TRUE(messages.Shown().empty());
    EXPECT_TRUE(session().shownMonth.monthEntries.IsEmpty());
}

// A second change written within the second of the last look is still seen.
TEST_F(RefreshTest, AChangeInTheSameSecondAsTheLastLookIsSeen) {
    const auto writeAt = [this](const QString& line, int ms) {
        WriteDataFile(QStringLiteral("dv202403.vld"), {line});
        QFile f(DataPath(QStringLiteral("dv202403.vld")));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(Clock::Now().addSecs(-30).addMSecs(ms), QFileDevice::FileModificationTime));
    };
    writeAt(QStringLiteral("20240301AB=E08000900alt#"), 100);
    PollAsTheMainWindow();
    writeAt(QStringLiteral("20240301AB=E08000900neu#"), 700);
    Step(5);
    PollAsTheMainWindow();
    EXPECT_EQ(L(session().shownMonth.monthEntries), QStringList{"20240301AB=E08000900neu#"});
}

TEST_F(RefreshTest, AMonthUnderItsWritersLockIsReadAfterTwoSeconds) {
    RecordingBusyCursor cursor;
    Write("dv202403.vld", {"20240301AB=E0800#"}, -60);
    Write("~dv202403.vld", {}, -1);
    const QDateTime before = Clock::Now();
    PollAsTheMainWindow();
    EXPECT_EQ(before.msecsTo(Clock::Now()), 2000);
    EXPECT_EQ(cursor.switches, (QList<bool>{true, false}));
    EXPECT_EQ(L(session().shownMonth.monthEntries), QStringList{"20240301AB=E0800#"});
}

TEST_F(RefreshTest, FirstNewMarkerTimeReloadsTheSideFilesTheSecondReopens) {
    RecordingStaffPoll staff;
    ScriptedReopening reopening;
    QStringList& steps = staff.steps;
    reopening.onReopen = [&] { steps << "neu geöffnet"; };
    session().pollCalls.staffSteps.Connect(staff);
    session().pollCalls.folderReopening.Connect(reopening);
    Write("dvlbez.vld", {"AB=Anna Berg"}, -60);
    Write("dvurl2024.vld", {"AB=30"}, -60);
    Write("dvmawoch.vld", {"AB=1111100"}, -60);
    Write("dvchange.vld", {"change"}, -60);

    PollAsTheMainWindow();
    EXPECT_EQ(steps, (QStringList{"Kontakte", "Abteilungen", "Filter", "Passworte"}));
    EXPECT_EQ(L(session().employeeLists.longNames), QStringList{"AB=Anna Berg"});
    EXPECT_EQ(L(session().vacation.accounts.AccountList), QStringList{"AB=30"});
    EXPECT_EQ(L(session().staff.weekPlans.WeekPlanList), QStringList{"AB=1111100"});
    EXPECT_EQ(session().poll.ChangeMarkerChangeCount, 1);

    // Side files follow the marker, not their own times.
    Write("dvlbez.vld", {"AB=Anna Bergmann"}, -30);
    Step(10);
    PollAsTheMainWindow();
    EXPECT_EQ(L(session().employeeLists.longNames), QStringList{"AB=Anna Berg"});

    steps.clear();
    Write("dvchange.vld", {"change"}, -20);
    Step(10);
    PollAsTheMainWindow();
    EXPECT_EQ(steps, (QStringList{"Kontakte", "Abteilungen", "Filter", "Passworte", "neu geöffnet"}));
    EXPECT_EQ(L(session().employeeLists.longNames), QStringList{"AB=Anna Bergmann"});

    steps.clear();
    Step(10);
    PollAsTheMainWindow();
    EXPECT_TRUE(steps.isEmpty());
    Write("dvchange.vld", {"change"}, -10);
    Step(10);
    PollAsTheMainWindow();
    EXPECT_EQ(steps.last(), "neu geöffnet");

    // A new data folder starts the count again: its first marker time only reloads.
    ForgetPolledFiles(session());
    steps.clear();
    PollAsTheMainWindow();
    EXPECT_EQ(steps, (QStringList{"Kontakte", "Abteilungen", "Filter", "Passworte"}));
}

TEST_F(RefreshTest, FiveDayWeekPlansAreStoredInTheSevenDayFormUnderTheLock) {
    Write("dvmawoch.vld", {"AB=11111", "CD=1111100", "EF=22222"}, -60);
    Write("dvchange.vld", {"change"}, -60);
    const QStringList converted{"AB=1111144", "CD=1111100", "EF=2222244"};

    // Lock held: converted in memory, the file keeps its form.
    ASSERT_TRUE(AcquireLockFile(session(), "~dvmawoch.vld"));
    PollAsTheMainWindow();
    EXPECT_EQ(L(session().staff.weekPlans.WeekPlanList), converted);
    EXPECT_EQ(Lines("dvmawoch.vld"), (QStringList{"AB=11111", "CD=1111100", "EF=22222"}));
    EXPECT_EQ(messages.Texts(), QStringList{"Datei ist momentan gesperrt ! ( ~dvmawoch.vld )"});
    ReleaseLockFile(session(), "~dvmawoch.vld");

    Write("dvchange.vld", {"change"}, -30);
    Step(10);
    PollAsTheMainWindow();
    EXPECT_EQ(Lines("dvmawoch.vld"), converted);
    EXPECT_FALSE(Exists("~dvmawoch.vld"));

    // Plans of seven days, or a first plan of seven, are left as they are.
    StringList plans{"AB=1111100", "CD=11111"};
    EXPECT_EQ(ConvertFiveDayWeekPlans(plans), 0);
    EXPECT_EQ(L(plans), (QStringList{"AB=1111100", "CD=11111"}));
}

TEST_F(RefreshTest, NeighbourMonthsAndTheEndsOfTheCalendar) {
    session().view.showPreviousMonthDays = 1;
    session().view.showNextMonthDays = 1;
    Write("dv202402.vld", {"20240229AB=E0800#"}, -60);
    Write("dv202404.vld", {"20240401AB=E0800#"}, -60);
    Write("dv202501.vld", {"20250102AB=E0800#"}, -60);
    Write("dvzf2023.vld", {"2712=Betriebsferien"}, -60);
    Write("dvzf2025.vld", {"0201=Brückentag"}, -60);
    const NeighbourMonthsState& m = session().planner.neighbourMonths;

    PollAsTheMainWindow();
    EXPECT_EQ(L(m.PreviousMonthList), QStringList{"20240229AB=E0800#"});
    EXPECT_EQ(L(m.NextMonthList), QStringList{"20240401AB=E0800#"});
    EXPECT_EQ(m.PrevMonthDayCount, 29);
    EXPECT_EQ(m.NextMonthDayCount, 30);

    // A neighbour in another year brings that year's extra free days; past an
    // end of the calendar nothing is read and no grid is laid out.
    struct Case {
        int year, month;
        bool previous, next;
        int previousDays, nextDays;  // 0: no grid laid out
        QStringList freeDayNames;    // "alt": not read
    } cases[] = {
        {1980, 1, false, false, 0, 29, {"alt"}},
        {2024, 1, false, true, 31, 29, {"2712=Betriebsferien"}},
        {2030, 12, false, false, 30, 0, {"alt"}},
        {2024, 12, false, true, 30, 31, {"0201=Brückentag"}},
    };
    for (const Case& c : cases) {
        session().extraFreeDays.FreeDayNames = StringList{"alt"};
        session().planner.neighbourMonths.PrevMonthDayCount = 0;
        session().planner.neighbourMonths.NextMonthDayCount = 0;
        session().view.shownYear = c.year;
        session().view.shownMonth = c.month;
        Step(1);
        PollAsTheMainWindow();
        EXPECT_EQ(!m.PreviousMonthList.IsEmpty(), c.previous) << c.year << "-" << c.month;
        EXPECT_EQ(!m.NextMonthList.IsEmpty(), c.next) << c.year << "-" << c.month;
        EXPECT_EQ(m.PrevMonthDayCount, c.previousDays) << c.year << "-" << c.month;
        EXPECT_EQ(m.NextMonthDayCount, c.nextDays) << c.year << "-" << c.month;
        EXPECT_EQ(L(session().extraFreeDays.FreeDayNames), c.freeDayNames) << c.year << "-" << c.month;
    }
    EXPECT_TRUE(session().catalogue.NextMonthFilePath.endsWith("dv202501.vld"));
}

// The neighbour months are read only while the shown view shows their days;
// a view that first shows them gets them at its first poll, within the
// month's check interval too, and after another month was shown.
TEST_F(RefreshTest, NeighbourMonthsAreReadWhenAViewFirstShowsThem) {
    ViewState& v = session().view;
    v.showPreviousMonthDays = v.showNextMonthDays = 1;  // month view
    v.weekShowsPreviousMonth = 1;                       // week view: only the month before
    RecordingNeighbourMonths months;
    session().polledLists.neighbourMonths.Connect(months);
    QStringList& loads = months.loads;

    struct Case {
        ViewMode viewMode;
        int step, month;
        QStringList loads;
    } cases[] = {
        {ViewMode::Day, 0, 3, {}},                       // day view at start: none
        {ViewMode::Day, 6, 3, {}},                       // its next month check: none
        {ViewMode::Week, 1, 3, {"vorher"}},              // week view within the interval: at once
        {ViewMode::Week, 1, 3, {}},                      // once
        {ViewMode::Month, 1, 3, {"nachher"}},            // month view: the one not read yet
        {ViewMode::Month, 5, 3, {"vorher", "nachher"}},  // the month's check looks at both
        {ViewMode::Day, 1, 4, {}},                       // another month in the day view
        {ViewMode::Month, 1, 4, {"vorher", "nachher"}},  // the month view reads April's neighbours
    };
    for (const Case& c : cases) {
        loads.clear();
        v.viewMode = c.viewMode;
        v.shownMonth = c.month;
        Step(c.step);
        PollAsTheMainWindow();
        EXPECT_EQ(loads, c.loads) << int(c.viewMode) << " " << c.step;
    }
}

// A shown December brings January of the next year
// with that year's extra free day and its grid; January brings December before.
TEST_F(RefreshTest, TheNeighbourMonthsYearAndGridComeWithThePoll) {
    session().extraFreeDays = ExtraFreeDayListState{};
    session().view.showPreviousMonthDays = 1;
    session().view.showNextMonthDays = 1;
    Write("dvzf2026.vld", {"0201=Brückentag"}, -60);
    Write("dv202601.vld", {"20260102AB=E0800#"}, -60);
    session().view.shownYear = 2025;
    session().view.shownMonth = 12;

    PollAsTheMainWindow();
    const NeighbourMonthsState& m = session().planner.neighbourMonths;
    EXPECT_EQ(L(session().extraFreeDays.FreeDayNames), QStringList{"0201=Brückentag"});
    EXPECT_EQ(L(m.NextMonthList), QStringList{"20260102AB=E0800#"});
    EXPECT_EQ(m.NextMonthDayCount, 31);
    EXPECT_EQ(m.NextMonthFirstWeekday, 4);  // 1 January 2026 is a Thursday
    EXPECT_EQ(m.NextMonthWeekNumbers, (WeekLabels{"01", "02", "03", "04", "05", "06"}));
    EXPECT_EQ(m.NextMonthCellCodes[2], "51");
    EXPECT_EQ(m.NextMonthRowTable[4], (std::array<int, 4>{1, 26, 6, 31}));
    EXPECT_EQ(m.PrevMonthDayCount, 30);  // November 2025
    EXPECT_EQ(m.PrevMonthWeekNumbers[0], "44");

    // January 2026: December 2025 before it; 2025 has no extra free days.
    session().view.shownYear = 2026;
    session().view.shownMonth = 1;
    PollAsTheMainWindow();
    EXPECT_TRUE(session().extraFreeDays.FreeDayNames.IsEmpty());
    EXPECT_EQ(m.PrevMonthDayCount, 31);
    EXPECT_EQ(m.PrevMonthWeekNumbers, (WeekLabels{"49", "50", "51", "52", "01", "02"}));
    EXPECT_EQ(m.NextMonthDayCount, 28);  // February 2026
}

TEST_F(RefreshTest, CloudModeLaysOwnChangesOverAndWatchesTheSynchronisation) {
    session().folderSettings.cloudMode = true;
    Write("dv202403.vld", {"20240301AB=E0800alt#"}, -60);
    Write("dvwtermin.vld", {"AB=alt"}, -60);
    Write("dx_0003_6202403_tester_PC-TES_wdk_00AB.vld", {"vorher_bis_Zeile=2", "AB=alt", "AB=delete"}, -30);
    Write("dvanwe.vld", {"CD=in"}, -60);
    Write("dx_0001_1202403_tester_PC-TES_01__AB.vld", {"vorher20240301AB=E0800alt#", "20240301AB=E0900neu#"},
          -30);
    Write("dx_0002_7202403_tester_PC-TES_aw1AB.vld", {"AB=in"}, -30);

    PollAsTheMainWindow();
    EXPECT_EQ(L(session().shownMonth.monthEntries), QStringList{"20240301AB=E0900neu#"});
    EXPECT_EQ(L(session().employeeLists.presenceList), (QStringList{"CD=in", "AB=in"}));
    EXPECT_TRUE(session().recurring.store.RecurringList.IsEmpty());
    EXPECT_EQ(session().poll.clockCaption, "10:30:00");
    EXPECT_TRUE(SyncroImageShown(session()));

    // A change file written meanwhile shows at the next poll, even before the
    // month's five seconds are over.
    ASSERT_FALSE(TakeChangeNumber(session()));
    ASSERT_FALSE(AddChangeFile(session(), DayChangeFile("20240302AB"),
                               {"vorher20240302AB=keinTermin", "20240302AB=U01150130#"}));
    WriteOnFolderClock("dxnum.vld", {"17"}, 0);
    Step(1);
    PollAsTheMainWindow();
    EXPECT_EQ(L(session().shownMonth.monthEntries),
              (QStringList{"20240301AB=E0900neu#", "20240302AB=U01150130#"}));
    EXPECT_FALSE(SyncroImageShown(session()));
    // Over ten minutes go by without a write of the counter. Not one second
    // over: the folder stamps its clock's reading in coarser steps than the
    // clock itself, so a stamp taken just after may read a moment earlier.
    WriteOnFolderClock("dxnum.vld", {"17"}, 610);
    Step(610);
    PollAsTheMainWindow();
    EXPECT_TRUE(SyncroImageShown(session()));
}

TEST_F(RefreshTest, TheRememberedSelectionIsAppliedOnce) {
    RecordingStaffPoll staff;
    session().pollCalls.staffSteps.Connect(staff);
    const QStringList& applied = staff.steps;
    session().poll.restoreDepartmentIndex = 2;
    session().poll.restoreFilterIndex = 1;
    PollAsTheMainWindow();
    session().poll.restoreFilterIndex = 3;
    PollAsTheMainWindow();
    PollAsTheMainWindow();
    EXPECT_EQ(applied, (QStringList{"Abteilung 2", "Filter 3"}));
    EXPECT_EQ(session().poll.restoreDepartmentIndex, -5);
    EXPECT_EQ(session().poll.restoreFilterIndex, -5);
}

namespace {

// One program instance's own state; the data folder is shared.
struct Workstation {
    QString user, computer;
    MainState main;
    ShownMonthState shownMonth;
    EmployeeListsState employeeLists;
    PollState poll;
    int lastEmployee = 0, lastMonth = 0;
    ChangeFileState changeFiles;  // its numbers and what it read
    QString monthSeen, shownMonthPath;

    void Enter(CoreSession& session) {
        session.main = main;
        session.shownMonth = shownMonth;
        session.employeeLists = employeeLists;
        session.user.userName = user;
        session.user.computerName = computer;
        session.poll = poll;
        session.poll.lastEmployeeCheckSecond = lastEmployee;
        session.poll.lastMonthCheckSecond = lastMonth;
        session.poll.monthFileSeenTime = monthSeen;
        session.changeFiles = changeFiles;
        session.catalogue.ShownMonthFilePath = shownMonthPath;
    }
    void Leave(const CoreSession& session) {
        main = session.main;
        shownMonth = session.shownMonth;
        employeeLists = session.employeeLists;
        poll = session.poll;
        lastEmployee = session.poll.lastEmployeeCheckSecond;
        lastMonth = session.poll.lastMonthCheckSecond;
        monthSeen = session.poll.monthFileSeenTime;
        changeFiles = session.changeFiles;
        shownMonthPath = session.catalogue.ShownMonthFilePath;
    }
};

// A day saved the way the lock-mode writers do it: lock, re-read, change, save,
// marker. Both files carry the test clock's time.
void SaveDay(CoreSession& session, const QString& line) {
    LockFileGuard lock(session, MonthLockName(2024, 3));
    ASSERT_TRUE(lock.Held());
    StringList month;
    ASSERT_EQ(LoadDataFile(session, MonthFilePath(session, 2024, 3), month), 1);
    month.Add(line);
    ASSERT_EQ(SaveDataFile(session, MonthFilePath(session, 2024, 3), month), 1);
    ASSERT_EQ(SaveListToFile(session.catalogue.ChangeMarkerFilePath, session.changeFiles.changeNotes), 1);
    for (const QString& path : {MonthFilePath(session, 2024, 3), session.catalogue.ChangeMarkerFilePath}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(Clock::Now(), QFileDevice::FileModificationTime));
    }
}

}  // namespace

TEST_F(RefreshTest, TwoWorkstationsOnOneFolder) {
    Write("dv202403.vld", {"20240301AB=E0800#"}, -60);
    int reopenedA = 0;
    Workstation a{"anna", "PC1"}, b{"bernd", "PC2"};
    auto switchTo = [this](Workstation& from, Workstation& to) {
        from.Leave(session());
        to.Enter(session());
    };
    ScriptedReopening reopening;
    reopening.onReopen = [&] { reopenedA += session().user.userName == "anna" ? 1 : 0; };
    session().pollCalls.folderReopening.Connect(reopening);
    a.Enter(session());
    PollAsTheMainWindow();
    switchTo(a, b);
    PollAsTheMainWindow();

    // B saves a day and rewrites the marker; A sees the day at its next month check.
    SaveDay(session(), "20240302CD=U01150130#");
    Step(5);
    switchTo(b, a);
    PollAsTheMainWindow();
    EXPECT_EQ(L(session().shownMonth.monthEntries),
              (QStringList{"20240301AB=E0800#", "20240302CD=U01150130#"}));
    Step(5);
    PollAsTheMainWindow();
    EXPECT_EQ(reopenedA, 0);  // A's first marker time only reloads

    // B's second save makes A reopen the folder.
    switchTo(a, b);
    SaveDay(session(), "20240303CD=U01150130#");
    switchTo(b, a);
    Step(10);
    PollAsTheMainWindow();
    EXPECT_EQ(reopenedA, 1);
    EXPECT_EQ(session().shownMonth.monthEntries.Count(), 3);

    // Cloud mode: A's change is A's own at once; another user's workstation
    // sees it only when the synchronisation has folded it in. Two workstations
    // taking the same running number still write two files.
    session().folderSettings.cloudMode = true;
    WriteDataFile("dxnum.vld", {"0041"});
    ASSERT_FALSE(TakeChangeNumber(session()));
    ASSERT_FALSE(AddChangeFile(session(), PresenceChangeFile(session(), true, "AB"), {"AB=in"}));
    const QString fromA = session().changeFiles.lastPath;
    Step(10);
    PollAsTheMainWindow();
    EXPECT_GE(session().employeeLists.presenceList.IndexOfName("AB"), 0);
    switchTo(a, b);
    ASSERT_FALSE(TakeChangeNumber(session()));
    ASSERT_FALSE(AddChangeFile(session(), PresenceChangeFile(session(), true, "CD"), {"CD=in"}));
    EXPECT_EQ(QFileInfo(fromA).fileName(), "dx_0042_7202403_anna_PC1_aw1AB.vld");
    EXPECT_EQ(QFileInfo(session().changeFiles.lastPath).fileName(), "dx_0042_7202403_bernd_PC2_aw1CD.vld");
    PollAsTheMainWindow();
    EXPECT_EQ(L(session().employeeLists.presenceList), QStringList{"CD=in"});
}
