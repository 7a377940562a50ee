/*
 * Runs the edit-right test, shows its refusal to the user and returns whether the gate is open.
 */
#include "appointments/forms/editrightview.h"

#include "core/forms/refusalview.h"

bool EditRightGranted(AppointmentsLayer& session, EditRightFor whose, PasswordPromptMode mode) {
    const EditGate right = TestAppointmentEditRight(session, whose, mode);
    ShowRefusal(right.refusal);
    return right.open;
}
