#pragma once
// A data folder with the catalogue built and the calendar, holiday and
// per-year lists back at their start values.
#include "core/calendar.h"
#include "core/catalogue.h"
#include "core/mainstate.h"
#include "core/feiertag.h"
#include "core/zfeiertage.h"
#include "support/testenv.h"
#include "timerec/zeitsoll.h"
#include "vacation/resturl.h"

class CalendarDataTest : public VelorinTest {
protected:
    void SetUp() override {
        VelorinTest::SetUp();
        ResetCalendarState();
        ResetHolidayState();
        ResetZFeiertageState();
        ResetRestUrlState();
        ResetZeitSollState();
        BuildCatalogue();
    }

    // Shows a year and computes its holidays as the views do.
    void ShowYear(int year) {
        ShownYear = year;
        ComputeMonthLayout(1);
        LoadYearCalendar();
    }
};
