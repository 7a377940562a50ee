#pragma once

#include "appointments/appointmentclipboard.h"
#include "appointments/dayeditgates.h"
#include "appointments/dayeditorrows.h"
#include "appointments/dayeditorsave.h"
#include "appointments/daystore.h"
#include "appointments/eventlog.h"
#include "appointments/extendeddescriptions.h"
#include "appointments/hints.h"
#include "appointments/timerangepicker.h"
#include "core/upwardcalls.h"
#include "office/officesession.h"

// The windows the logic opens and the time-range picker's targets, connected
// by the windows themselves: they belong to the run, not the folder.
struct AppointmentWindows {
    AppointmentEditorWindows editors;
    UpwardSlot<EnteringPersonChooser, IdleEnteringPersonChooser> employeeChooser{
        "session.appointments.windows.employeeChooser"};
    UpwardSlot<CaptionTimePickerWindow, IdleCaptionTimePickerWindow> captionTimePicker{
        "session.appointments.windows.captionTimePicker"};
    TimePickerTargets pickerTargets;
    UpwardSlot<DayAppointmentList, IdleDayAppointmentList> dayList{"session.appointments.windows.dayList"};
};

// The appointments folder's state for one open data folder, a member of Session.
struct AppointmentsSession {
    AppointmentClipboardState clipboard;
    ClipboardCaptionState clipboardCaption = EmptyClipboardCaption();
    // Whether a copy or cut may replace the clipboard: true when nothing
    // unpasted is held (or the user confirmed overwriting it), false after a
    // copy or cut.
    bool clipboardOverwriteAllowed = true;
    ClipboardEntryState quickEntries;
    DayEditGatesState dayEditGates;
    DayEditorState dayEditorRows;
    DayStoreState dayStore;
    ExtendedDescriptionsState extendedDescriptions;
    HintsState hints;
    TimeRangePickerState timeRangePicker;
    OperatingSystemState operatingSystem;
    AppointmentWindows windows;
};

// The session as far as appointments reaches: the layers below and the appointments state.
// Its operations take this type, so they cannot reach the folders above it.
struct AppointmentsLayer : OfficeLayer {
    AppointmentsSession appointments;
};
