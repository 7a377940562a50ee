#pragma once
// A planner with three employees in March 2024 (today is Tuesday 12 March):
// one-time items, an all-day vacation, a weekly recurring appointment, Good
// Friday and Easter Monday, and school holidays from 25 March to 5 April.
#include <QDir>
#include <QImage>
#include <QTest>

#include "core/calendarfixture.h"
#include "core/foldersettings.h"
#include "core/publicholidays.h"
#include "core/refresh.h"
#include "core/schoolholidays.h"
#include "core/systemsettings.h"
#include "core/viewdate.h"
#include "core/workstationstate.h"
#include "planner/displaylist.h"
#include "planner/fonts.h"
#include "planner/minicalendar.h"
#include "planner/monthview.h"
#include "planner/neighbourmonths.h"
#include "planner/plannerstate.h"
#include "planner/tiles.h"
#include "planner/viewcanvas.h"
#include "planner/viewinputs.h"
#include "recurring/recurringstore.h"
#include "staff/passwords.h"
#include "staff/staffstate.h"
#include "staff/weekplans.h"
#include "staff/workstationsettings.h"

// Kind colours of a fresh data folder (kinds 1..12) and their text colours.
inline constexpr TColor kKindFill[12] = {0x000000, 0x808080, 0x008000, 0x4080FF, 0x0000FF, 0x800080,
                                         0xD8D8D8, 0xD8D8D8, 0xD8D8D8, 0xD8D8D8, 0xD8D8D8, 0xD8D8D8};
inline constexpr TColor kKindText[12] = {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF,
                                         0x808080, 0x808080, 0x808080, 0x808080, 0x808080, 0x808080};
inline constexpr TColor kFrame = 6569020;

class PlannerTest : public CalendarDataTest {
  protected:
    void SetUp() override {
        CalendarDataTest::SetUp();
        session().recurring.store = RecurringAppointmentsState{};
        session().planner.neighbourMonths = NeighbourMonthsState{};
        session().staff.weekPlans = WeekPlansState{};
        session().poll = PollState{};
        session().pollCalls = PollCalls{};
        TakeGridFromLayout(session());
        Screen() = PlannerScreen{};
        session().planner.displayListLines.Clear();
        session().planner.displayList.recording = 0;
        session().planner.canvas.SetBackend(&recording);
        session().planner.surface.Disconnect();

        session().workstation = WorkstationSettings{};
        session().systemSettings = SystemSettingsState{};
        LoadAppointmentKinds(session().folderSettings, KindSettings());
        session().systemSettings.viewHoursFrom = 700;
        session().systemSettings.viewHoursTo = 1900;
        // The neighbour days show only after a click on their toggles.
        session().workstation.monthShowsPreviousMonthDays = session().workstation.monthShowsNextMonthDays =
            false;
        session().workstation.departmentColoursInAppointmentArea = false;
        BuildGradientBitmaps(session());
        BuildButtonBitmaps(session());
    }

    // The kind table as the settings file gives it.
    static StringList KindSettings() {
        static const char* const kNames[12] = {
            "Externer Termin", "Interner Termin", "Sonstiges", "Gleitfrei", "Urlaub",  "Krank",
            "Kind 7",          "Kind 8",          "Kind 9",    "Kind 10",   "Kind 11", "Teamtermin"};
        StringList settings;
        for (int n = 1; n <= 12; ++n) {
            settings.Add(QString::asprintf("terminart%d=%s", n, kNames[n - 1]));
            settings.Add(QString::asprintf("farbe%d=%d", n, kKindFill[n - 1]));
            settings.Add(QString::asprintf("vfarbe%d=%d", n, kKindText[n - 1]));
        }
        settings.Add(QString::asprintf("rahmenfarbe=%d", kFrame));
        return settings;
    }

    void TearDown() override {
        // Painting never asks or tells the user anything here.
        EXPECT_EQ(messages.Texts(), QStringList());
        session().planner.canvas.SetBackend(nullptr);
        VelorinTest::TearDown();
    }

    // The three employees, their month and the calendar of March 2024, as
    // files of the data folder that the views' change poll reads.
    void LoadFixture() {
        WriteEmployees({"MAYER", "BRAUN", "KOCH"});
        WriteDataFile("dvlbez.vld", {"MAYER=Anna Mayer", "KOCH=Jan Koch"});
        WriteDataFile("dvanwe.vld", {"MAYER=in"});
        WriteDataFile("dvchange.vld", {"change"});
        WriteDataFile("dv202403.vld", {
                                          "20240305MAYER=E09001100Kundentermin#I13001600~Arzt#",
                                          "20240307KOCH=S08001200Schulung#",
                                          "20240318BRAUN=U01150130#",
                                          "20240319BRAUN=U01150130#",
                                          "20240320BRAUN=U01150130#",
                                      });
        WriteDataFile("dvwtermin.vld", {"KOCH=W100101202431122024R08000900Teamrunde#"});
        session().schoolHolidays.periods = StringList{"25.03.2024-05.04.2024   // Osterferien"};
        session().workstation.workstationEmployee = QStringLiteral("BRAUN");
        // MAYER has a password, KOCH none; BRAUN is not in the list.
        session().staff.passwords.passwordLines =
            StringList{"MAYER=" + InvertWideChars("geheim"), "KOCH=mivo"};
        ShowMonth(2024, 3);
    }

    void WriteEmployees(const QStringList& keys) {
        WriteDataFile("dvma3.vld", keys);
        session().poll.lastEmployeeCheckSecond = 0;
    }

    void ShowMonth(int year, int month, int day = 12) {
        session().view.shownYear = year;
        session().view.shownMonth = month;
        session().view.shownDay = day;
        ComputeMonthLayout(session(), DateCaptions::Keep);
        LoadYearCalendar(session());
        session().publicHolidays.computedYear = year;
    }

    // Ops of one kind, in drawing order.
    QVector<DrawOp> OpsOf(DrawKind kind) const {
        QVector<DrawOp> out;
        for (const DrawOp& op : recording.ops)
            if (op.kind == kind) out.append(op);
        return out;
    }
    QStringList Texts() const {
        QStringList out;
        for (const DrawOp& op : recording.ops)
            if (op.kind == DrawKind::Text) out << op.text;
        return out;
    }
    // The month view's display list.
    QStringList RecordMonthView() {
        RecordDisplayList(session(), [this] { PaintMonthViewOnCanvas(session()); });
        return session().planner.displayListLines.Lines();
    }

    RecordingBackend recording;
};
