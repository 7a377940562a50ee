#include "appointments/hints.h"
#include "appointments/appointmentssession.h"

LaTeChgState& LaTeChg() {
    return ActiveAppointmentsSession().hints;
}

