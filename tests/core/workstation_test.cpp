/*
 * Checks how the stored settings of a workstation are turned into program state. A test stores raw
 * text values, calls LoadWorkstationSettings and then looks at the session: the settings
 * themselves, but also the view, the window layout, the polling state and the main status that are
 * derived from them. Further tests cover the autostart entry, settings that cannot be read, and
 * the choice of extra window widths. The catalogue has to be built before anything is loaded,
 * which the fixture does.
 */
#include "core/workstation.h"

#include <QDir>
#include <QFile>

#include "appointments/daystore.h"
#include "appointments/timerangepicker.h"
#include "core/catalogue.h"
#include "core/colours.h"
#include "core/employeelists.h"
#include "core/mainlayout.h"
#include "core/mainstate.h"
#include "core/refresh.h"
#include "core/viewdate.h"
#include "core/workstationstate.h"
#include "platform/registry.h"
#include "staff/workstationsettings.h"
#include "support/qtprinters.h"
#include "support/testenv.h"

namespace {

// Builds the catalogue for each test and leaves the stored settings empty, so a test that stores
// nothing sees the defaults.
class WorkstationTest : public VelorinTest {
  protected:
    void SetUp() override {
        VelorinTest::SetUp();
        BuildCatalogue(session());
    }
    // Writes the values as raw text, so tests can also store spellings and numbers that the
    // program itself would not write.
    void Store(const QList<std::pair<const char*, const char*>>& values) {
        Registry r(Registry::Key::Velorin);
        for (const auto& [name, value] : values)
            r.WriteString(QString::fromLatin1(name), QString::fromUtf8(value));
    }
};

}  // namespace

TEST_F(WorkstationTest, FreshUserGetsEveryDefault) {
    ASSERT_TRUE(LoadWorkstationSettings(session()).read);
    const WorkstationSettings& s = session().workstation;
    EXPECT_TRUE(s.tickerOnAtStart);
    // Derived state: the height follows tickerOnAtStart and becomes 0 when the ticker is stored as
    // "aus".
    EXPECT_EQ(session().windowLayout.tickerHeight, 76.0);  // the ticker is switched on
    EXPECT_EQ(session().main.status.tickerButtonCaption, "Terminticker aus");
    EXPECT_FALSE(s.departmentColours);
    EXPECT_FALSE(s.departmentColoursInAppointmentAreaEnabled);
    EXPECT_FALSE(session().main.status.departmentColoursButtonEnabled);
    EXPECT_TRUE(s.departmentColoursInAppointmentArea && s.nextDayInTicker && s.descriptionsInDayView &&
                s.descriptionsInWeekView);
    EXPECT_TRUE(s.monthShowsPreviousMonthDays && s.monthShowsNextMonthDays && s.weekShowsPreviousMonthDays &&
                s.weekShowsNextMonthDays);
    // These four are numbers and mirror the switches checked above; the sum is 4 when each of them
    // is 1.
    EXPECT_EQ(session().view.showPreviousMonthDays + session().view.showNextMonthDays +
                  session().view.weekShowsPreviousMonth + session().view.weekShowsNextMonth,
              4);
    EXPECT_EQ(session().view.viewMode, ViewMode::Month);
    EXPECT_TRUE(s.startWithMonthView);
    EXPECT_FALSE(s.restoreDepartmentOrFilter);
    // -5 means that there is nothing to restore. It differs from -1, which the selection itself
    // uses for no choice.
    EXPECT_EQ(session().poll.restoreDepartmentIndex, -5);
    EXPECT_EQ(session().poll.restoreFilterIndex, -5);
    EXPECT_EQ(s.workstationEmployee, QString());
    EXPECT_EQ(s.workstationEmployeeName, QString());
    EXPECT_EQ(s.reminderLeadTimeItem, 0);
    EXPECT_FALSE(s.remindersOn);
    EXPECT_FALSE(session().main.status.reminderMarkVisible);
    EXPECT_EQ(s.reminderKindFlags, "11111111111111111111");
    EXPECT_EQ(s.reminderSoundItem, 0);
    // The default is 1 tick, the same as for stored item 0.
    EXPECT_EQ(session().workstation.autoRefreshTickInterval, 1);
    EXPECT_TRUE(s.coreWorkingTimeLines && s.fiveMinuteTimeAxes);
    EXPECT_FALSE(s.showPresenceLamp || s.weekSeparatorLines || s.monthDayGrid || s.outlookExchange);
    EXPECT_EQ(s.weekSeparatorColour, Colour::Gray);
    EXPECT_FALSE(session().main.status.outlookButtonEnabled);
    EXPECT_EQ(session().workstation.timeButtonsEnabled, 0);
    EXPECT_FALSE(session().workstation.presetTimeFromWorkingHours);
    EXPECT_FALSE(session().workstation.minuteClockFace);
    EXPECT_FALSE(s.extendedDescriptionsInEmployeeMonth || s.startWithSystem || s.notificationAreaAtStart ||
                 s.noCopyCutQuestion);
    EXPECT_FALSE(s.pdfFolderDialog || s.pdfPassword);
    EXPECT_EQ(s.pdfAction, PdfAction::NoAction2);
    EXPECT_TRUE(messages.Shown().empty());
}

// Unknown words show the two kinds. For "tticker" a "ja" leaves the switch on, and "aus" turns it
// off. For "lin_arbzeit" a "ja" turns it off, and "an" keeps it on. Case matters: "An" does not
// count as "an" for "raster5". Some names are inverted, such as "sicher_abfrage", where "aus" sets
// noCopyCutQuestion.
TEST_F(WorkstationTest, TheTwoKindsOfSwitchesAndTheOtherRules) {
    struct Case {
        const char* name;
        const char* value;
        // Evaluated only after the case's value has been loaded, so it sees the new state.
        std::function<bool()> holds;
    };
    // Bound once and read by the checks in every round, so it relies on StartOver resetting the
    // settings in place.
    const WorkstationSettings& s = session().workstation;
    const Case cases[] = {
        {"tticker", "aus", [&] { return !s.tickerOnAtStart && session().windowLayout.tickerHeight == 0.0; }},
        {"tticker", "an", [&] { return s.tickerOnAtStart; }},
        {"tticker", "ja", [&] { return s.tickerOnAtStart; }},
        {"abtfarben", "",
         [&] {
             // One stored value drives three things: the setting, the enabling of the dependent
             // option and the button in the main status.
             return s.departmentColours && s.departmentColoursInAppointmentAreaEnabled &&
                    session().main.status.departmentColoursButtonEnabled;
         }},
        {"farbetbereich", "aus", [&] { return !s.departmentColoursInAppointmentArea; }},
        {"vormonat", "aus",
         [&] { return !s.monthShowsPreviousMonthDays && session().view.showPreviousMonthDays == 0; }},
        {"folgewoche", "nein",
         [&] { return s.weekShowsNextMonthDays && session().view.weekShowsNextMonth == 1; }},
        {"uebersicht", "0",
         [&] {
             // The number is used directly as the view mode, and one of the start switches is set
             // to match. With 7, which has no start switch of its own, the mode keeps the 7 and
             // the start falls back to the day view.
             return session().view.viewMode == ViewMode::Day && s.startWithDayView && !s.startWithMonthView;
         }},
        {"uebersicht", "2", [&] { return session().view.viewMode == ViewMode::Week && s.startWithWeekView; }},
        {"uebersicht", "7",
         [&] { return session().view.viewMode == static_cast<ViewMode>(7) && s.startWithDayView; }},
        {"lin_arbzeit", "ja", [&] { return !s.coreWorkingTimeLines; }},
        {"lin_arbzeit", "an", [&] { return s.coreWorkingTimeLines; }},
        {"raster5", "An", [&] { return !s.fiveMinuteTimeAxes; }},
        {"alampe", "an", [&] { return !s.showPresenceLamp; }},  // no employee at this computer
        {"anord_min", "2", [&] { return !session().workstation.minuteClockFace; }},
        {"anord_min", "1", [&] { return session().workstation.minuteClockFace; }},
        {"anord_min", "x", [&] { return session().workstation.minuteClockFace; }},
        {"sicher_abfrage", "aus", [&] { return s.noCopyCutQuestion; }},
        {"sicher_abfrage", "an", [&] { return !s.noCopyCutQuestion; }},
        {"uzeittaste", "an", [&] { return session().workstation.timeButtonsEnabled == 1; }},
        {"uzeitvorbel", "an", [&] { return session().workstation.presetTimeFromWorkingHours; }},
        {"woctrennfarbe", "clRed", [&] { return s.weekSeparatorColour == Colour::Red; }},
        {"woctrennfarbe", "12345", [&] { return s.weekSeparatorColour == 12345; }},
        {"alarmbox", "1010", [&] { return s.reminderKindFlags == "1010"; }},
        {"te_min", "3", [&] { return s.reminderLeadTimeItem == 3; }},
        {"app_in_systray", "an", [&] { return s.notificationAreaAtStart; }},
    };
    int n = 0;
    for (const Case& c : cases) {
        // A folder of its own for each case, numbered from 1, keeps a value stored by one case
        // from affecting the next.
        Registry::SetConfigFolder(configFolder + QString::number(++n));  // a fresh user each time
        // Clears what the previous case loaded into memory; the new folder changes only what is
        // read from disk.
        StartOver();
        Store({{c.name, c.value}});
        ASSERT_TRUE(LoadWorkstationSettings(session()).read);
        EXPECT_TRUE(c.holds()) << c.name << "=" << c.value;
    }
}

TEST_F(WorkstationTest, RefreshIntervalByItem) {
    // Items 0 to 5 map to fixed tick counts. Anything outside, here 6 and -1, gives 2 ticks, which
    // is not the 1 tick used when no value is stored.
    const std::pair<const char*, int> cases[] = {{"0", 1},  {"1", 2},   {"2", 4}, {"3", 10},
                                                 {"4", 20}, {"5", 120}, {"6", 2}, {"-1", 2}};
    for (const auto& [item, ticks] : cases) {
        // Each round overwrites the same value, so no fresh folder is needed here.
        Store({{"autoaktu", item}});
        ASSERT_TRUE(LoadWorkstationSettings(session()).read);
        EXPECT_EQ(session().workstation.autoRefreshTickInterval, ticks) << item;
    }
}

TEST_F(WorkstationTest, EmployeeAtThisComputerWithReminderAndPresence) {
    WriteDataFile("dvlbez.vld", {"ANNA=Anna Alt", "ANNA_lbez=1"});
    // With an employee set, "alampe" now takes effect; the same value without an employee leaves
    // the lamp off.
    Store({{"te_name", "ANNA"}, {"te_memo", "an"}, {"te_min", "2"}, {"alampe", "an"}});
    ASSERT_TRUE(LoadWorkstationSettings(session()).read);
    const WorkstationSettings& s = session().workstation;
    EXPECT_EQ(s.workstationEmployee, "ANNA");
    EXPECT_EQ(s.workstationEmployeeName, "Anna Alt");
    // Both lines of the file are kept, the "ANNA_lbez" one as well, not just the line that holds
    // the name.
    EXPECT_EQ(session().employeeLists.longNames.Count(), 2);
    EXPECT_TRUE(s.remindersOn);
    EXPECT_TRUE(session().main.status.reminderMarkVisible);
    // te_min is the number of an item, not of minutes: item 2 appears in the hint as 30 minutes.
    EXPECT_EQ(session().main.status.reminderMarkHint,
              " Terminerinnerung aktiviert für Anna Alt  30 Min. vorher");
    EXPECT_TRUE(s.showPresenceLamp);

    // No long name of the exact key: the key. A spelling of a removed key
    // never shows that key's long name.
    for (const char* key : {"BERT", "anna"}) {
        // Neither key has a line of its own in the file. "anna" differs from "ANNA" only in case
        // and still must not show "Anna Alt".
        Store({{"te_name", key}});
        ASSERT_TRUE(LoadWorkstationSettings(session()).read);
        EXPECT_EQ(s.workstationEmployeeName, key);
    }
}

TEST_F(WorkstationTest, RestoredSelectionAndPdfAction) {
    // A department and a filter are both stored, and two PDF actions are switched on, so the load
    // has to choose one of each.
    Store({{"tfilter", "an"},
           {"tfilter_abtnr", "3"},
           {"tfilter_filternr", "2"},
           {"pdf_email", "an"},
           {"pdf_upload2", "an"}});
    ASSERT_TRUE(LoadWorkstationSettings(session()).read);
    EXPECT_EQ(session().poll.restoreDepartmentIndex, 3);  // the department wins
    EXPECT_EQ(session().poll.restoreFilterIndex, -5);
    EXPECT_EQ(session().workstation.pdfAction, PdfAction::Upload2);  // the last one chosen

    // Resets the session but not the stored values: "tfilter" and the filter number 2 are still
    // there, and with the department deleted the filter is restored.
    StartOver();
    Registry(Registry::Key::Velorin).DeleteValue("tfilter_abtnr");
    Store({{"pdf_uplnachricht2", "an"}});
    ASSERT_TRUE(LoadWorkstationSettings(session()).read);
    EXPECT_EQ(session().poll.restoreDepartmentIndex, -5);
    EXPECT_EQ(session().poll.restoreFilterIndex, 2);
    // "pdf_upload2" is still stored as "an" as well, so this action takes precedence over it.
    EXPECT_EQ(session().workstation.pdfAction, PdfAction::UplNachricht2);

    StartOver();
    Store({{"tfilter", "aus"}});
    ASSERT_TRUE(LoadWorkstationSettings(session()).read);
    // The number 2 is still stored, but with "tfilter" off it is ignored.
    EXPECT_EQ(session().poll.restoreFilterIndex, -5);
}

TEST_F(WorkstationTest, AutostartEntryBesideTheSettings) {
    // The entry lies below the configuration folder, so the tests' own folder also keeps them away
    // from the user's real autostart.
    EXPECT_TRUE(AutostartEntryPath().startsWith(configFolder + "/autostart/"));
    EXPECT_TRUE(AutostartEntryPath().endsWith(".desktop"));
    QDir().mkpath(configFolder + "/autostart");
    // An empty file is enough: the setting follows from the file being there, not from its
    // content.
    QFile f(AutostartEntryPath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    ASSERT_TRUE(LoadWorkstationSettings(session()).read);
    EXPECT_TRUE(session().workstation.startWithSystem);
}

TEST_F(WorkstationTest, UnreadableSettingsAreReported) {
    Store({{"te_name", "ANNA"}});
    const QString file = Registry(Registry::Key::Velorin).FilePath();
    QFile::remove(file);
    // Reading fails on a folder, unlike a missing file, which just yields the defaults.
    QDir().mkpath(file);  // a folder in the file's place
    // A marker value: a failed load must leave the settings as they were and not fall back to the
    // defaults.
    session().workstation.workstationEmployee = "vorher";
    const WorkstationRead read = LoadWorkstationSettings(session());
    EXPECT_FALSE(read.read);
    EXPECT_EQ(RefusalText(read.refusal), "Registrierung kann nicht gelesen werden [3455]");
    EXPECT_EQ(session().workstation.workstationEmployee, "vorher");
}

TEST_F(WorkstationTest, ExtraWidthChoiceFollowsTheScreen) {
    // The width in use, in steps of 100 pixels; it reappears below as the selected item 2, "200
    // Pixel".
    session().windowLayout.deltaPixel = 2;
    FillExtraWidthChoice(session(), 1000);
    // A screen 1000 pixels wide has no room to spare, so only the zero entry is left and the
    // choice is disabled.
    EXPECT_EQ(session().workstation.extraWidthItems, QStringList{"0 Pixel"});
    EXPECT_FALSE(session().workstation.extraWidthEnabled);

    // Drops the list and the disabled state from the first call. windowLayout is not reset, so the
    // second call still works with the same deltaPixel.
    session().workstation = WorkstationSettings{};
    FillExtraWidthChoice(session(), 1280);
    EXPECT_EQ(session().workstation.extraWidthItems,
              (QStringList{"0 Pixel", "100 Pixel", "200 Pixel", "300 Pixel"}));
    EXPECT_TRUE(session().workstation.extraWidthEnabled);
    EXPECT_EQ(session().workstation.extraWidthItem, 2);
    EXPECT_EQ(session().windowLayout.maxDeltaPixel, 4);
}
