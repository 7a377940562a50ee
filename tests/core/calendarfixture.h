#pragma once
// A data folder with the catalogue built and the calendar, holiday and
// per-year lists back at their start values.
#include "core/calendar.h"
#include "core/catalogue.h"
#include "core/extrafreedays.h"
#include "core/publicholidays.h"
#include "core/targethours.h"
#include "core/viewdate.h"
#include "support/testenv.h"
#include "vacation/vacationaccounts.h"

class CalendarDataTest : public VelorinTest {
  protected:
    void SetUp() override {
        VelorinTest::SetUp();
        session().vacation.accounts = RemainingVacationState{};
        BuildCatalogue(session());
    }

    // Shows a year and computes its holidays as the views do.
    void ShowYear(int year) {
        session().view.shownYear = year;
        ComputeMonthLayout(session(), DateCaptions::Keep);
        LoadYearCalendar(session());
    }
};
