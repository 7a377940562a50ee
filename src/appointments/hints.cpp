#include "appointments/hints.h"
#include "appointments/appointmentssession.h"

HintsState& Hints() {
    return ActiveAppointmentsSession().hints;
}

