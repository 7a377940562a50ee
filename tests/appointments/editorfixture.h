#pragma once
// Fixture of the editors and the day dialog: the appointment store's data
// folder showing Friday 15 March 2024 of employee AB (no password), the kind
// table at its defaults and every editor state fresh.
#include "appointments/dayeditgates.h"
#include "appointments/dayeditorrows.h"
#include "appointments/dayeditorsave.h"
#include "appointments/extendeddescriptions.h"
#include "appointments/timerangepicker.h"
#include "appointmentstest.h"
#include "core/calendar.h"
#include "core/employeelists.h"
#include "core/publicholidays.h"
#include "core/refresh.h"
#include "core/systemsettings.h"
#include "core/viewdate.h"
#include "recurring/daydialoglist.h"
#include "recurring/recurringeditorrows.h"
#include "recurring/recurringstore.h"
#include "staff/passwords.h"
#include "staff/weekplans.h"
#include "staff/workstationsettings.h"

class EditorTest : public AppointmentStore {
  protected:
    void SetUp() override {
        AppointmentStore::SetUp();
        session().staff.weekPlans = WeekPlansState{};
        session().appointments.windows.editors = {};
        session().appointments.windows.employeeChooser.Disconnect();
        session().recurring.dayDialogWindow.Disconnect();
        LoadAppointmentKinds(session().folderSettings, StringList{});
        ShowDay(15);
        session().view.currentEmployeeKey = QStringLiteral("AB");
        session().staff.passwords.passwordLines =
            StringList{QStringLiteral("AB=mivo"), QStringLiteral("CD=mivo")};
        session().employeeLists.longNames = StringList{QStringLiteral("AB=Anna Berg")};
        WriteDataFile(QStringLiteral("lockterm.vld"), {});
        WriteDataFile(QStringLiteral("dvthinw.vld"), {});
    }

    void ShowDay(int day) {
        session().view.shownYear = 2024;
        session().view.shownMonth = 3;
        session().view.shownDay = day;
        ComputeMonthLayout(session(), DateCaptions::Keep);
        LoadYearCalendar(session());
    }

    static EditorRow RowOf(int kind, const QString& from, const QString& to, const QString& description) {
        EditorRow r;
        r.kindIndex = kind;
        r.fromHour = from.section(u':', 0, 0);
        r.fromMinute = from.section(u':', 1);
        r.toHour = to.section(u':', 0, 0);
        r.toMinute = to.section(u':', 1);
        r.description = description;
        return r;
    }

    // The month file holds the day; the day dialog has built it (the editor's loaded rows).
    void LoadDay(const QString& value) {
        WriteDataFile(QStringLiteral("dv202403.vld"), {QStringLiteral("20240315AB=") + value});
        session().poll.monthFileSeenTime.clear();
        BuildDayList(session());
    }
};
