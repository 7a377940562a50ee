#pragma once

#include "appointments/appointmentssession.h"
#include "core/upwardcalls.h"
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
    // Connected by the window while it exists: it belongs to the run, not the folder.
    UpwardSlot<DayDialogWindow, IdleDayDialogWindow> dayDialogWindow{"session.recurring.dayDialogWindow"};
};

// The session as far as recurring reaches: the layers below and the recurring state.
// Its operations take this type, so they cannot reach the folders above it.
struct RecurringLayer : AppointmentsLayer {
    RecurringSession recurring;
};
