#pragma once
// The program's own one-slot clipboard for one-time appointments (not the
// desktop clipboard), its mirror in the main window's clipboard caption, and
// the day dialog's operations on it that the planner calls.
#include <QString>

#include "planner/wincolor.h"

struct AppointmentClipboardState {
    QString AppointmentClipboardType;  // kind letter
    QString ClipboardHourFrom, ClipboardMinuteFrom, ClipboardHourTo, ClipboardMinuteTo;  // "%2.2i"
    QString AppointmentClipboardDescription;                                             // at most 60
    QString AppointmentClipboardExtDescription;  // place "$§" detail; at most 270; empty: none
    // The entry as in a day line without its "#"; empty: the clipboard is empty.
    QString AppointmentClipboardEntry;
};
AppointmentClipboardState& AppointmentClipboard();

// The caption TMainForm::ZwAblSText as the clipboard wants it shown; its Tag
// is Main().ZwAblSTextTag.
struct ClipboardCaptionState {
    TColor Colour = kLightGrey;
    TColor FontColour = clGray;
    QString Text;
    QString Hint;
};
ClipboardCaptionState& ClipboardCaption();

// Empties all eight strings and gives the caption its empty look (Tag 1).
void EmptyClipboard();
// Back to the state of a freshly started program.
void ResetClipboardState();

// The copy step of a cut on the planner: takes the first line of
// MaTermin().DayDescriptionKeys (a day-view item "HHMMHHMM" + "W"/"T" + kind
// letter + description) for DayEntryKey. 1 when copied or nothing to copy,
// 0 when refused (recurring, or a hidden private description).
int CutSelectedAppointment();
// Lets the user change the clipboard's times with the time-range picker.
void PickClipboardTime();
