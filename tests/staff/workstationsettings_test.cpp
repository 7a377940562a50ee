// The settings window's workstation pages without the window: the values its
// close writes, the restart notices, the close checks and the page-4 buttons.
#include "staff/workstationsettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include "appointments/daystore.h"
#include "appointments/timerangepicker.h"
#include "core/changefiles.h"
#include "core/colours.h"
#include "core/employeelists.h"
#include "core/foldersettings.h"
#include "core/mainlayout.h"
#include "core/mainstate.h"
#include "core/noticewindow.h"
#include "core/refresh.h"
#include "core/viewdate.h"
#include "core/workstation.h"
#include "core/workstationstate.h"
#include "platform/registry.h"
#include "staff/employeeselection.h"
#include "staff/namedfilters.h"
#include "staff/passwords.h"
#include "staffenv.h"
#include "support/upwardfakes.h"

namespace {

// Drives the logic behind the settings pages through session() and free functions, with no window
// involved. The usual path is to fill fields of session().workstation, call the function under
// test, and compare the returned notice or refusal, the registry values and the status fields with
// fixed expectations. A result that tests false, or an empty list or text, means nothing was
// refused or told. All calls within a test work on the same session, so the order of steps
// matters, and local objects connected to the session are disconnected before the test ends.
class SteuerTest : public StaffTest {
  protected:
    ScriptedPasswordPrompt passwordPrompt;
    // Opens the registry anew for each call, so an expectation sees what was written out and not
    // the session's own copy.
    QString Stored(const char* name) const {
        return Registry(Registry::Key::Velorin).ReadString(QString::fromLatin1(name));
    }
};

TEST_F(SteuerTest, CloseWritesTheValuesInTheirOrderAsStored) {
    WorkstationSettings& s = session().workstation;
    s.tickerOnAtStart = false;
    s.departmentColours = true;
    s.startWithMonthView = false;
    s.startWithWeekView = true;
    // An item index of -1 never reaches the registry: the layout is stored as "0" and the rows per
    // page below as "5".
    s.layoutItem = -1;  // nothing chosen
    s.rowsPerPageItem = -1;
    s.workstationEmployee = "Anna";
    s.remindersOn = true;
    s.reminderLeadTimeItem = 2;
    // The ones at places 13 to 20 are set on purpose. The stored string has zeros there, which
    // shows that the write clears them whatever the session holds.
    s.reminderKindFlags = "11011111111111111111";
    s.extraWidthItem = 3;
    s.refreshIntervalItem = 3;
    // Colours are stored as decimal numbers, here "255". The colour is written although the
    // separator lines themselves are off ("woctrenn" is "aus").
    s.weekSeparatorColour = Colour::Red;
    // The stored value has the opposite sense: no question set to true becomes "sicher_abfrage" =
    // "aus".
    s.noCopyCutQuestion = true;
    // One choice fans out into several on/off values: only "pdf_upload2" becomes "an", while
    // "pdf_email" and "pdf_uplnachricht2" become "aus".
    s.pdfAction = PdfAction::Upload2;

    // A result that tests true would be a refusal. Stopping here avoids a long list of follow-up
    // failures when nothing could be stored.
    ASSERT_FALSE(WriteWorkstationSettings(session()));
    // Kind 3 off, kinds 13 to 20 always off.
    const QList<std::pair<QString, QString>> expected = {
        {"tticker", "aus"},
        {"ntticker", "an"},
        {"tbes", "an"},
        {"wtbes", "an"},
        {"abtfarben", "an"},
        {"farbetbereich", "an"},
        {"vormonat", "an"},
        {"folgemonat", "an"},
        {"vorwoche", "an"},
        {"folgewoche", "an"},
        {"uebersicht", "2"},
        {"tfilter", "aus"},
        {"anordnung", "0"},
        {"anzmaps", "5"},
        {"te_name", "Anna"},
        {"te_memo", "an"},
        {"te_min", "2"},
        {"alarmbox", "11011111111100000000"},
        {"tesound", "0"},
        {"deltapixel", "3"},
        {"autoaktu", "3"},
        {"raster5", "an"},
        {"lin_arbzeit", "an"},
        {"alampe", "aus"},
        {"woctrenn", "aus"},
        {"woctrennfarbe", "255"},
        {"monatraster", "aus"},
        {"oldirect", "aus"},
        {"erwbesmonatue", "aus"},
        {"app_in_systray", "aus"},
        {"sicher_abfrage", "aus"},
        {"pdf_ordnerdialog", "aus"},
        {"pdf_passwort", "aus"},
        {"pdf_email", "aus"},
        {"pdf_upload2", "an"},
        {"pdf_uplnachricht2", "aus"},
        {"oldirectauto", "aus"},
        {"outlookauto_ivall", "4"},
    };
    // Comparing whole lists checks the order and the completeness too, so a new, dropped or moved
    // value needs a change in the expected list.
    EXPECT_EQ(WorkstationValues(session()), expected);
    // The comparison above covers only the values computed from the session. This loop looks each
    // one up in the registry to prove that it arrived there under its name.
    for (const auto& [name, value] : expected)
        EXPECT_EQ(Stored(name.toLatin1().constData()), value) << name.toStdString();

    EXPECT_EQ(session().workstation.autoRefreshTickInterval, 10);  // "5 min" takes effect at once
    EXPECT_TRUE(session().main.status.reminderMarkVisible);
    // The hint is built from the lead-time item: index 2 appears as 30 minutes.
    EXPECT_EQ(session().main.status.reminderMarkHint, " Terminerinnerung aktiviert für   30 min. vorher");
    EXPECT_FALSE(session().main.status.outlookButtonEnabled);
    EXPECT_TRUE(messages.Shown().empty());
}

TEST_F(SteuerTest, ValuesWrittenAtCloseAreReadBackAtTheNextStart) {
    // Only the key "Anna" is stored with the settings. The full name expected further down, "Anna
    // Alt", has to come from this file when the settings are loaded.
    WriteDataFile("dvlbez.vld", {"Anna=Anna Alt"});
    WorkstationSettings& s = session().workstation;
    s.tickerOnAtStart = false;
    // Left untouched, these three are stored as "an" in the test above, so they are on by default.
    // Setting them to false makes sure that a value which is not read back is noticed.
    s.nextDayInTicker = s.descriptionsInDayView = s.descriptionsInWeekView = false;
    s.departmentColours = true;
    s.departmentColoursInAppointmentArea = false;
    s.monthShowsPreviousMonthDays = s.monthShowsNextMonthDays = s.weekShowsPreviousMonthDays =
        s.weekShowsNextMonthDays = false;
    s.startWithMonthView = false;
    s.startWithDayView = true;
    s.restoreDepartmentOrFilter = true;
    s.layoutItem = 1;
    s.rowsPerPageItem = 7;
    s.workstationEmployee = "Anna";
    s.remindersOn = true;
    s.reminderLeadTimeItem = 4;
    // Places 13 to 20 are already zero, so the stored string equals this one and can be compared
    // directly after loading.
    s.reminderKindFlags = "01010101010100000000";
    s.reminderSoundItem = 3;
    s.extraWidthItem = 2;
    s.refreshIntervalItem = 5;
    s.fiveMinuteTimeAxes = s.coreWorkingTimeLines = false;
    s.showPresenceLamp = true;
    s.weekSeparatorLines = true;
    // Three different bytes, so a mix-up of the colour parts on the way out or back would show.
    s.weekSeparatorColour = 0x123456;
    s.monthDayGrid = true;
    s.extendedDescriptionsInEmployeeMonth = s.notificationAreaAtStart = s.noCopyCutQuestion =
        s.pdfFolderDialog = s.pdfPassword = true;
    s.pdfAction = PdfAction::UplNachricht2;
    ASSERT_FALSE(WriteWorkstationSettings(session()));
    // This has to be a copy: s refers to session().workstation, which is reset below, and would
    // then no longer hold what was written.
    const WorkstationSettings written = s;

    // Resetting both states stands for a fresh program start. Without it the checks would find
    // values that had simply stayed in memory.
    session().main = MainState{};
    session().workstation = WorkstationSettings{};
    ASSERT_TRUE(LoadWorkstationSettings(session()).read);
    // Layout, rows per page and extra width are checked through a read of their own rather than
    // through the workstation fields.
    const WindowSettings window = ReadWindowSettings();
    EXPECT_EQ(window.layout, 1);
    EXPECT_EQ(window.rowsPerPageIndex, 7);
    EXPECT_EQ(window.deltaPixel, 2);
    const WorkstationSettings& r = session().workstation;
    EXPECT_EQ(std::tuple(r.tickerOnAtStart, r.nextDayInTicker, r.descriptionsInDayView,
                         r.descriptionsInWeekView, r.departmentColours, r.departmentColoursInAppointmentArea),
              std::tuple(false, false, false, false, true, false));
    EXPECT_EQ(std::tuple(r.monthShowsPreviousMonthDays, r.monthShowsNextMonthDays,
                         r.weekShowsPreviousMonthDays, r.weekShowsNextMonthDays),
              std::tuple(false, false, false, false));
    // The start view comes back as three flags of which one is set, and loading also switches the
    // current view mode to it.
    EXPECT_EQ(
        std::tuple(r.startWithDayView, r.startWithMonthView, r.startWithWeekView, session().view.viewMode),
        std::tuple(true, false, false, ViewMode::Day));
    EXPECT_TRUE(r.restoreDepartmentOrFilter);
    EXPECT_EQ(r.workstationEmployee, "Anna");
    EXPECT_EQ(r.workstationEmployeeName, "Anna Alt");
    EXPECT_EQ(std::tuple(r.remindersOn, r.reminderLeadTimeItem, r.reminderSoundItem, r.refreshIntervalItem),
              std::tuple(true, 4, 3, 5));
    EXPECT_EQ(r.reminderKindFlags, written.reminderKindFlags);
    // The tick interval is derived from the item index at loading as well as at closing: item 5
    // gives 120 ticks, as item 3 gave 10 above.
    EXPECT_EQ(session().workstation.autoRefreshTickInterval, 120);
    EXPECT_EQ(std::tuple(r.fiveMinuteTimeAxes, r.coreWorkingTimeLines, r.showPresenceLamp,
                         r.weekSeparatorLines, r.monthDayGrid),
              std::tuple(false, false, true, true, true));
    EXPECT_EQ(r.weekSeparatorColour, 0x123456);
    EXPECT_EQ(std::tuple(r.extendedDescriptionsInEmployeeMonth, r.notificationAreaAtStart,
                         r.noCopyCutQuestion, r.pdfFolderDialog, r.pdfPassword),
              std::tuple(true, true, true, true, true));
    EXPECT_EQ(r.pdfAction, PdfAction::UplNachricht2);
}

TEST_F(SteuerTest, AWriteFailureIsToldAndStopsTheWriting) {
    const QString file = Registry(Registry::Key::Velorin).FilePath();
    QDir().mkpath(file);  // a folder in the settings file's place
    session().workstation.remindersOn = false;
    // Set to true first, so that finding it false afterwards proves the status was updated before
    // the write failed.
    session().main.status.reminderMarkVisible = true;
    EXPECT_EQ(RefusalText(WriteWorkstationSettings(session())),
              "Registrierung kann nicht gelesen werden [2174]");
    EXPECT_FALSE(session().main.status.reminderMarkVisible);  // the reminder image comes first
}

// PrepareSettingsWindow records the choices present at that moment. Later choices are compared
// with those and not with the choice before, so going back to the recorded one gives an empty
// text.
TEST_F(SteuerTest, RestartNoticesCompareWithTheChoicesAtShow) {
    const QString restart = "Um die Änderung anzuzeigen, ist ein Neustart des Programms erforderlich !";
    WorkstationSettings& s = session().workstation;
    s.extraWidthItems = QStringList{"0 Pixel", "100 Pixel", "200 Pixel"};
    s.extraWidthItem = 0;
    s.rowsPerPageItem = 3;
    session().main.layout = ControlArrangement::TopAndBottom;
    EXPECT_TRUE(PrepareSettingsWindow(session(), 96).empty());
    EXPECT_EQ(s.extraWidthCentimetres, " 0.0 cm ");
    EXPECT_TRUE(messages.Shown().empty());  // the showing itself tells nothing

    // A braced list evaluates its elements from left to right, so the five calls run in the order
    // written. That matters because they build on each other: the second choice of layout 1 gets
    // the longer notice only because rows item 20, which means 25 employees, was chosen just
    // before.
    const QStringList notices = {ChooseLayout(session(), 1), ChooseLayout(session(), 0),  // back: no notice
                                 ChooseRowsPerPage(session(), 20),  // 25 employees per page
                                 ChooseLayout(session(), 1), ChooseExtraWidth(session(), 1, 96)};
    // 100 pixels at 96 per inch are 100 / 96 * 2.54 = 2.65 cm, shown with one decimal as 2.6.
    EXPECT_EQ(s.extraWidthCentimetres, " 2.6 cm ");
    EXPECT_EQ(notices,
              QStringList(
                  {restart, "", restart,
                   restart + "\n\nÄndern Sie die Anzahl der Mitarbeiter pro Seite auf einen Wert unter 20 !",
                   restart}));
    // The resolution counts as well: 200 / 120 * 2.54 = 4.23 cm, shown as 4.2.
    EXPECT_EQ(ExtraWidthCentimetres("200 Pixel", 120), " 4.2 cm ");
}

TEST_F(SteuerTest, HelpTopicsOfThePages) {
    // Indexed by page number. The last entry is for page 6, which has no topic and gives 0, just
    // like the negative page below.
    const int expected[] = {901, 902, 903, 904, 956, 957, 0};
    for (int page = 0; page <= 6; ++page) EXPECT_EQ(HelpTopicOfPage(page), expected[page]) << page;
    EXPECT_EQ(HelpTopicOfPage(-1), 0);
}

// The reminders are checked before the lamp. With both on and no employee, only the reminder
// refusal is returned, and the lamp's appears once reminders are off.
TEST_F(SteuerTest, CloseButtonNeedsAnEmployeeForRemindersAndLamp) {
    const QString choose = "\n\nBitte oben im Fenster 'Mitarbeiter(in) an diesem PC' auswählen !";
    WorkstationSettings& s = session().workstation;
    s.remindersOn = true;
    s.showPresenceLamp = true;
    EXPECT_EQ(RefusalText(SettingsMayClose(session())),
              "Für welche(n) Mitarbeiter(in) sollen Terminerinnerungen aktiviert werden ?" + choose);
    s.remindersOn = false;
    EXPECT_EQ(RefusalText(SettingsMayClose(session())),
              "Für welche(n) Mitarbeiter(in) soll die Anwesenheitslampe aktiviert werden ?" + choose);
    s.showPresenceLamp = false;
    EXPECT_FALSE(SettingsMayClose(session()));
    // Both options are on again, so the employee alone is what makes closing possible.
    s.remindersOn = s.showPresenceLamp = true;
    s.workstationEmployee = "Anna";
    EXPECT_FALSE(SettingsMayClose(session()));
}

TEST_F(SteuerTest, NeighbourDaysAndDepartmentColours) {
    // 40 is just a value other than 0, so that it can be seen whether a call resets it.
    session().poll.lastMonthCheckSecond = 40;
    SetNeighbourDays(session(), NeighbourDays::MonthBefore, false);
    EXPECT_EQ(session().view.showPreviousMonthDays, 0);
    EXPECT_EQ(session().poll.lastMonthCheckSecond, 40);  // unticking only clears the flag
    // Ticking changes three things at once: the flag in the view, the stored setting and the month
    // check second, which goes back to 0.
    SetNeighbourDays(session(), NeighbourDays::WeekAfter, true);
    EXPECT_EQ(session().view.weekShowsNextMonth, 1);
    EXPECT_TRUE(session().workstation.weekShowsNextMonthDays);
    EXPECT_EQ(session().poll.lastMonthCheckSecond, 0);

    // Starting from false makes the first toggle show a real change. The button and the setting
    // for the appointment area have to switch together in both directions.
    session().main.status.departmentColoursButtonEnabled = false;
    ToggleDepartmentColours(session());
    EXPECT_TRUE(session().main.status.departmentColoursButtonEnabled &&
                session().workstation.departmentColoursInAppointmentAreaEnabled);
    ToggleDepartmentColours(session());
    EXPECT_FALSE(session().main.status.departmentColoursButtonEnabled ||
                 session().workstation.departmentColoursInAppointmentAreaEnabled);
}

TEST_F(SteuerTest, AnotherEmployeeAtThisPcIsAnnounced) {
    struct CountedChanges : WorkstationEmployeeWatch {
        void WorkstationEmployeeChanged() override { ++count; }
        int count = 0;
    } timer;
    // A reference and not a copy, so each later check sees the current count.
    const int& timerTold = timer.count;
    session().staff.workstationWatch.Connect(timer);
    session().workstation.workstationEmployee = "Anna";
    EXPECT_FALSE(WorkstationEmployeeChosen(session(), "Anna"));  // the same again: nothing
    EXPECT_FALSE(Exists("dvchange.vld"));
    EXPECT_EQ(timerTold, 0);

    EXPECT_FALSE(WorkstationEmployeeChosen(session(), "Bert"));
    EXPECT_TRUE(Exists("dvchange.vld"));
    EXPECT_EQ(timerTold, 1);

    // Removed so that its absence after the next choice means that no new marker was written.
    QFile::remove(DataPath("dvchange.vld"));
    session().folderSettings.cloudMode = true;  // cloud mode writes no change marker
    EXPECT_FALSE(WorkstationEmployeeChosen(session(), "Carl"));
    EXPECT_FALSE(Exists("dvchange.vld"));
    EXPECT_EQ(timerTold, 2);
    // The timer is local to this test and is gone before the fixture is torn down, so the
    // connection has to end here.
    session().staff.workstationWatch.Disconnect();
}

TEST_F(SteuerTest, RemovingTheEmployeeDropsPersonalFiltersAndTheSelection) {
    session().employeeLists.allEmployees = StringList{"Anna", "Bert"};
    session().workstation.workstationEmployee = "Anna";
    session().workstation.workstationEmployeeName = "Anna Alt";
    session().staff.namedFilters.SharedFilterLines = StringList{"Team=Anna#Bert#"};
    session().staff.namedFilters.PersonalFilterLines = StringList{"Meine=Bert#"};
    // Joining comes before rebuilding: the selection offers the joined filters, and the index of
    // "Meine" is looked up among its items in the next step.
    JoinFilterLines(session());
    RebuildEmployeeSelection(session());
    session().staff.employeeSelection.filterIndex =
        int(session().staff.employeeSelection.filterItems.indexOf("Meine"));
    EXPECT_FALSE(ChooseFilterMembers(session()));
    // Confirms that the personal filter really is in use. Otherwise the empty selection expected
    // after the removal would prove nothing.
    ASSERT_EQ(session().staff.employeeSelection.selectedKeys.Lines(), QStringList{"Bert"});
    // Removing the employee also takes the personal line "Meine" out of the joined list. Because
    // that filter was the chosen one, the selected keys are emptied and the index becomes -1. The
    // shared filter stays, even though it names Anna.
    ClearWorkstationEmployee(session());
    EXPECT_EQ(session().workstation.workstationEmployee, "");
    EXPECT_EQ(session().workstation.workstationEmployeeName, "");
    EXPECT_EQ(session().staff.namedFilters.filterLines.Lines(), QStringList{"Team=Anna#Bert#"});
    EXPECT_TRUE(session().staff.employeeSelection.selectedKeys.IsEmpty());
    EXPECT_EQ(session().staff.employeeSelection.filterIndex, -1);
}

TEST_F(SteuerTest, OwnPasswordUnderThePasswordLock) {
    bool lockedWhileShown = false;
    int shown = 0;
    // Stands in for the password window and notes whether the lock file exists while the window is
    // open. The checks after the call show that it is gone again.
    const auto show = [&] {
        ++shown;
        lockedWhileShown = Exists("~dvmapass.vld");
    };
    EXPECT_TRUE(OpenOwnPasswordChange(session(), show).empty());
    EXPECT_TRUE(lockedWhileShown);
    EXPECT_FALSE(Exists("~dvmapass.vld"));

    Hold("~dvmapass.vld");
    QStringList told;
    // A held lock gives two texts in a fixed order, first the locked file and then what cannot be
    // done because of it.
    for (const Refusal& r : OpenOwnPasswordChange(session(), show)) told << RefusalText(r);
    EXPECT_EQ(told, QStringList({"Datei ist momentan gesperrt ! ( ~dvmapass.vld )",
                                 "Mitarbeiter - Passwortdatei kann im Moment nicht bearbeitet werden."}));
    EXPECT_TRUE(Exists("~dvmapass.vld"));  // the other workstation's lock stays

    // Cloud mode takes no lock, and refuses while synchronisation is not known to run.
    session().folderSettings.cloudMode = true;
    session().changeFiles.synchronisationNotRunning = 1;
    const std::vector<Refusal> cloud = OpenOwnPasswordChange(session(), show);
    // Stops here if the count is wrong, because the next lines read the first element.
    ASSERT_EQ(cloud.size(), 1u);
    EXPECT_EQ(cloud[0].shownAs, ShownAs::Notice);
    EXPECT_EQ(RefusalText(cloud[0]), NoSyncNotice().text);
    session().changeFiles.synchronisationNotRunning = 0;
    // The lock file held above still exists at this point, so opening succeeds only because cloud
    // mode does not look at it.
    EXPECT_TRUE(OpenOwnPasswordChange(session(), show).empty());
    // The window appeared in the first call and in the last one. Neither refusal got as far as
    // showing it.
    EXPECT_EQ(shown, 2);
    EXPECT_TRUE(messages.Shown().empty());
}

TEST_F(SteuerTest, OwnFiltersAndVacationRequestNeedAnEmployee) {
    const QString choose = "\n\nBitte oben im Fenster 'Mitarbeiter(in) an diesem PC' auswählen !";
    int opened = 0;
    EXPECT_EQ(RefusalText(OpenPersonalFilters(session(), [&] { return ++opened; })),
              "Für welche(n) Mitarbeiter(in) sollen Filter bearbeitet werden ?" + choose);
    bool asked = false;
    // Notes whether the password prompt is reached at all. The missing employee has to be noticed
    // before that.
    passwordPrompt.Answer(session(), [&] { asked = true; });
    EXPECT_EQ(RefusalText(OpenVacationRequest(session(), [&] { ++opened; })),
              "Für welche(n) Mitarbeiter(in) soll ein Urlaubsantrag erstellt werden ?" + choose);
    EXPECT_FALSE(asked);  // no password is asked for
    EXPECT_EQ(opened, 0);

    session().workstation.workstationEmployee = "Anna";
    session().staff.passwords.passwordLines = StringList{"Anna=mivo"};
    EXPECT_FALSE(OpenPersonalFilters(session(), [&] { return ++opened; }));
    EXPECT_FALSE(OpenVacationRequest(session(), [&] { ++opened; }));
    // Each of the two functions ran its callback exactly once, and the refused calls above added
    // nothing.
    EXPECT_EQ(opened, 2);
    // The scripted answer refers to the local variable asked, so it is taken off the session while
    // that variable still exists.
    session().staff.passwordPrompt.Disconnect();
}

TEST_F(SteuerTest, AutostartEntryComesAndGoesAtOnce) {
    EXPECT_FALSE(AutostartEntryExists());
    AddAutostartEntry();
    ASSERT_TRUE(AutostartEntryExists());
    QFile entry(AutostartEntryPath());
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(entry.readAll());
    entry.close();
    EXPECT_TRUE(text.startsWith("[Desktop Entry]\nType=Application\n"));
    // The path is quoted so that a path with spaces stays one argument. The line breaks on both
    // sides make the check cover the whole line.
    EXPECT_TRUE(text.contains("\nExec=\"" + QCoreApplication::applicationFilePath() + "\"\n"));
    RemoveAutostartEntry();
    EXPECT_FALSE(AutostartEntryExists());
    RemoveAutostartEntry();  // already gone: nothing changes
    EXPECT_FALSE(AutostartEntryExists());
}

}  // namespace
