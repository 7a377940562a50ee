#pragma once

#include "appointments/appointmentssession.h"
#include "recurring/daydialogactions.h"
#include "recurring/recurringeditorrows.h"
#include "recurring/recurringslots.h"
#include "recurring/recurringstore.h"

// The recurring folder's state for one open data folder, a member of Session.
struct RecurringSession {
    RecurringAppointmentsState store;
    RecurringEditorState editorRows;
    RecurringSlotState loadedSlots;
    DayDialogActionState dayDialogActions;
};

// The session as far as recurring reaches: the layers below and the recurring state.
// Its operations take this type, so they cannot reach the folders above it.
struct RecurringLayer : AppointmentsLayer {
    RecurringSession recurring;
};
