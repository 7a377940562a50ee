#pragma once

#include "printing/printingsession.h"
#include "vacation/absenceoverview.h"
#include "vacation/absenceyear.h"
#include "vacation/vacationaccounts.h"
#include "vacation/yearappointments.h"

// The vacation folder's state for one open data folder, a member of Session.
struct VacationSession {
    AbsenceYearState absenceYear;
    RemainingVacationState accounts;
    // The yearly appointments overview as its window last built it; the printout and the picture draw it.
    YearAppointmentsOverview yearAppointments;
    // The absence year overview as its window last built it; its exports draw it.
    AbsenceOverview absenceOverview;
};

// The session as far as vacation reaches: the layers below and the vacation state.
// Its operations take this type, so they cannot reach the folders above it.
struct VacationLayer : PrintingLayer {
    VacationSession vacation;
};
