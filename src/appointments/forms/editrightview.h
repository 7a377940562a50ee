#pragma once
// How a window asks for the edit right of an appointment change.
#include "appointments/dayeditgates.h"

// TestAppointmentEditRight, its refusal shown: true when granted.
[[nodiscard]] bool EditRightGranted(AppointmentsLayer& session, EditRightFor whose,
                                    PasswordPromptMode mode = PasswordPromptMode::EmployeeOrAppointmentAdmin);
