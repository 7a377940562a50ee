#pragma once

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
