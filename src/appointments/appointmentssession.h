#pragma once

#include "appointments/appointmentclipboard.h"
#include "appointments/dayeditgates.h"
#include "appointments/dayeditorrows.h"
#include "appointments/daydialogactions.h"
#include "appointments/daystore.h"
#include "appointments/eventlog.h"
#include "appointments/extendeddescriptions.h"
#include "appointments/hints.h"
#include "appointments/timerangepicker.h"

// The appointments folder's state for one open data folder, a member of Session.
struct AppointmentsSession {
    AppointmentClipboardState clipboard;
    ClipboardCaptionState clipboardCaption = EmptyClipboardCaption();
    ClipboardEntryState quickEntries;
    DayEditGatesState dayEditGates;
    DayEditorState dayEditorRows;
    DayStoreState dayStore;
    ExtendedDescriptionsState extendedDescriptions;
    HintsState hints;
    TimeRangePickerState timeRangePicker;
    DayDialogActionState dayDialogActions;
    OperatingSystemState operatingSystem;
};

// The part of the active session (see core/coresession.h for the bridge).
AppointmentsSession& ActiveAppointmentsSession();
void ActivateAppointmentsSession(AppointmentsSession& session);
