#pragma once
// The program's own one-slot clipboard for one-time appointments (not the
// desktop clipboard), its mirror in the main window's clipboard caption, and
// the day dialog's operations on it that the planner calls.
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>

#include "core/refusal.h"
#include "core/stringlist.h"
#include "core/wincolor.h"

struct AppointmentsLayer;

struct AppointmentClipboardState {
    QString AppointmentClipboardType;                                                    // kind letter
    QString ClipboardHourFrom, ClipboardMinuteFrom, ClipboardHourTo, ClipboardMinuteTo;  // "%2.2i"
    QString AppointmentClipboardDescription;                                             // at most 60
    QString AppointmentClipboardExtDescription;  // place "$§" detail; at most 270; empty: none
    // The entry as in a day line without its "#"; empty: the clipboard is empty.
    QString AppointmentClipboardEntry;
};

// The main window's caption ZwAblSText as the clipboard wants it shown; whether
// the clipboard may be overwritten is session.appointments.clipboardOverwriteAllowed.
struct ClipboardCaptionState {
    TColor Colour = kLightGrey;
    TColor FontColour = clGray;
    QString Text;
    QString Hint;
};
// The caption while the clipboard holds nothing.
ClipboardCaptionState EmptyClipboardCaption();

// Empties all eight strings and gives the caption its empty look (overwriting allowed).
void EmptyClipboard(AppointmentsLayer& session);

// The copy step of a cut on the planner: takes the first line of
// dayEditGates.DayDescriptionKeys (a day-view item "HHMMHHMM" + "W"/"T" + kind
// letter + description) for dayStore.dayEntryKey. Nothing when copied or
// nothing to copy; the refusal for a recurring appointment or a hidden
// private description (the clipboard stays as it was).
[[nodiscard]] Refusal CutSelectedAppointment(AppointmentsLayer& session);
// Lets the user change the clipboard's times with the time-range picker.
void PickClipboardTime(AppointmentsLayer& session);

// ---- Shared pieces of the clipboard's writers --------------------------------------
// Times, kind letter and description of a list item into the clipboard: the
// times from its first eight characters, the letter at kindAt, the
// description (at most 60) from descriptionAt.
void TakeClipboardParts(AppointmentsLayer& session, const QString& item, int kindAt, int descriptionAt);
// Empties the eight strings only; the caption keeps what it shows.
void ClearClipboardStrings(AppointmentsLayer& session);
// The caption coloured by a kind letter (silver on black outside the twelve
// kinds in use) with one blank and the description; hint and overwrite flag unchanged.
void ColourCaptionByKind(AppointmentsLayer& session, const QString& kindLetter, const QString& description);
// " %s:%s - %s:%s " of the four time strings.
QString ClipboardTimesText(AppointmentsLayer& session);
// The entry built from the kind letter, the four time strings and the description.
QString ClipboardEntryFromParts(AppointmentsLayer& session);
// A private description of session.view.currentEmployeeKey while the employee has a password.
bool DescriptionHiddenForCurrentEmployee(AppointmentsLayer& session, const QString& description);
// The four time strings become the working day ("%2.2i" each).
void SetClipboardTimesToWorkingDay(AppointmentsLayer& session);
// Lets the main window show the caption again (its status refresh applies it).
void ShowClipboardCaption(AppointmentsLayer& session);

// ---- The clipboard editor (TSchnellForm) without its window ------------------------
enum class ClipboardEntryField { None, FromHour, FromMinute, ToHour, ToMinute, Description, Detail };

struct ClipboardEntryState {
    int kindIndex = -1;                              // item index = kind number - 1; -1 none
    QString fromHour, fromMinute, toHour, toMinute;  // start hour, start minute, end hour, end minute
    QString description;
    QString extendedPlace;
    QString extendedDetail;  // line breaks as "\n"
    TColor kindColour = clSilver;
    QString timeGridCaption;      // the time grid in force
    QString detailLengthCaption;  // the detail's length
    bool detailTooLong = false;   // red and bold: the detail is too long
    bool keyboardTimeEntry = false;
    bool presetTimes = false;
    bool canSave = false;
    QString errorText;
    ClipboardEntryField Focus = ClipboardEntryField::None;  // where the last refused save put the focus
    bool emptiedByX = false;                                // "X" emptied the clipboard: saving only closes
    StringList ScratchList;                                 // the lines shown for the recurring clipboard
};

// Showing: the clipboard's strings into the fields, the grid caption, the two
// check boxes and a disabled save button.
void PrepareClipboardEditor(AppointmentsLayer& session);
// Any change of a field: the save button follows the mandatory fields.
void ClipboardFieldEdited(AppointmentsLayer& session);
void ChangeClipboardKind(AppointmentsLayer& session, int index);
// The detail changed: its counter, then the save button.
void ClipboardDetailEdited(AppointmentsLayer& session);
enum class ClipboardTimeClick { None, Prefilled, OpenPicker };
// A click on a time field; with OpenPicker the picker's target and values are set.
ClipboardTimeClick StartClipboardTimeEntry(AppointmentsLayer& session);
// The picker's accepted range (target 21): start hour, start minute, end hour, end minute.
void TakeClipboardPickedTimes(AppointmentsLayer& session, const QStringList& texts);
void SetClipboardKeyboardTimeEntry(AppointmentsLayer& session, bool ticked);
void SetClipboardWorkingDayPreset(AppointmentsLayer& session, bool ticked);
// "X": the clipboard and the fields emptied at once.
void EmptyClipboardAtOnce(AppointmentsLayer& session);

// The first failing check of the fields, with its text and the field to focus.
struct ClipboardCheckFailure {
    QString text;  // empty: every check passed
    ClipboardEntryField focus = ClipboardEntryField::None;
};
ClipboardCheckFailure CheckClipboardFields(const ClipboardEntryState& fields, bool fiveMinuteGrid);
// "&Änderung speichern": true when the dialog closes (stored, or after "X");
// false when a check refused (ErrLabel and Focus); the refusal for an extended
// description the stored form cannot hold (nothing stored).
[[nodiscard]] Outcome<bool> SaveClipboardEntry(AppointmentsLayer& session);
// Every way of closing.
void CloseClipboardEditor(AppointmentsLayer& session);
// "Inhalt der Zwischenablage für Wdk.Termine anzeigen": the text the window shows.
QString RecurringClipboardText(AppointmentsLayer& session);

// ---- Windows the logic opens ---------------------------------------------------------
class CaptionTimePickerWindow {
  public:
    virtual ~CaptionTimePickerWindow() = default;
    // Shows the time-range picker for the clipboard caption; true when accepted.
    virtual bool ShowCaptionTimePicker() = 0;
};

class IdleCaptionTimePickerWindow : public CaptionTimePickerWindow {
  public:
    bool ShowCaptionTimePicker() override { return false; }
};

// Where the picker opens beside the clipboard caption: layout 0 below its
// right end, any other layout right of it and above. mainTopLeft is the main
// window's frame, caption the caption's place in the window.
QPoint CaptionPickerPosition(int layout, QPoint mainTopLeft, const QRect& caption, int pickerWidth);
