/*
 * Runs the rows of the one-time editor: preparing them, changing kinds, deleting, entering times,
 * pasting and closing. The rows live in dayEditorRows, while their longer texts sit under the same
 * index in extendedDescriptions, so an operation that empties or fills a row has to look after
 * both. Changes that involve vacation or sickness pass KindChangeAllowed before anything is
 * written. PrepareDayEditor expects rows already filled from the day, and CloseDayEditor gives
 * back the day lock and empties them.
 */
#include "appointments/dayeditorrows.h"

#include "appointments/appointmentclipboard.h"
#include "appointments/appointmentssession.h"
#include "appointments/dayeditgates.h"
#include "appointments/daystore.h"
#include "appointments/extendeddescriptions.h"
#include "appointments/monthfile.h"
#include "appointments/timerangepicker.h"
#include "core/catalogue.h"
#include "core/changehistory.h"
#include "core/colours.h"
#include "core/foldersettings.h"
#include "core/systemsettings.h"
#include "platform/registry.h"
#include "staff/employees.h"
#include "staff/passwords.h"

namespace {

// A position in "EISGUKOFTPAR" counted from 0, where U is the fifth letter; it must follow that
// order if the kinds change.
constexpr int kVacationItem = 4;  // U, "Urlaub"
constexpr int kSickItem = 5;      // K, "Krank"

// Silver marks a row without an entry, unlike the lime that KindRowColour gives a row whose kind
// is unknown.
EditorRow EmptyRow() {
    EditorRow r;
    r.colour = Colour::Silver;
    return r;
}

// Whether a change that involves the vacation or the sickness kind may be
// made: their administrators' checks while the options ask for them.
EditGate KindChangeAllowed(AppointmentsLayer& session, bool involvesVacation, bool involvesSickness) {
    const FolderSettings& z = session.folderSettings;
    // When both kinds are involved, as in changing U to K, both checks must pass: a closed
    // vacation gate returns at once, an open one goes on to the sickness check.
    if (z.vacationByAdministratorOnly && involvesVacation)
        if (EditGate gate = TestAppointmentEditRight(session, EditRightFor::ShownEmployee,
                                                     PasswordPromptMode::VacationAdmin);
            !gate.open)
            return gate;
    if (z.sickLeaveByAdministratorOnly && involvesSickness)
        return TestAppointmentEditRight(session, EditRightFor::ShownEmployee,
                                        PasswordPromptMode::SickLeaveAdmin);
    return {true, {}};
}

void FillWorkingDay(AppointmentsLayer& session, EditorRow& r) {
    // Two digits, as the time picker writes them.
    r.fromHour = QString::asprintf("%.2i", session.systemSettings.workHoursFrom / 100);
    r.fromMinute = QString::asprintf("%.2i", session.systemSettings.workHoursFrom % 100);
    r.toHour = QString::asprintf("%.2i", session.systemSettings.workHoursTo / 100);
    r.toMinute = QString::asprintf("%.2i", session.systemSettings.workHoursTo % 100);
}

}  // namespace

DayEditorState::DayEditorState() {
    Rows.fill(EmptyRow());
    RowLastKindIndex.fill(-1);
}

QChar RowDigit(int row) {
    // Rows count from 0 but are labelled from 1, and the tenth wraps round: row 0 gives '1', row 9
    // gives '0'.
    return QChar(u'0' + (row + 1) % 10);
}

int KindRowColour(AppointmentsLayer& session, int kindIndex) {
    // Also keeps an index such as -1 from reaching the KindColour array.
    if (kindIndex < 0 || kindIndex >= kKindSlots) return Colour::Lime;
    return session.folderSettings.KindColour[kindIndex];
}

QPoint PickerPosition(int row, QPoint clientOrigin, int pickerHeight) {
    using namespace EditorLayout;
    const int top = clientOrigin.y() + RowTop(row);
    // Below, the picker starts 24 pixels under the row's top. Above, its height is subtracted so
    // that it ends 8 pixels over the row: a row top of 400 and a height of 200 put it at 192.
    return {clientOrigin.x() + kToMinuteLeft + 30, OpensBelowRow(row) ? top + 24 : top - (pickerHeight + 8)};
}

int TextDialogTop(int row, int windowTop, int dialogHeight) {
    const int top = windowTop + EditorLayout::RowTop(row);
    // Above the row, the dialog's lower edge lands 28 pixels below the row's top: with a row top
    // of 400 and a height of 150 it starts at 278 and ends at 428.
    return OpensBelowRow(row) ? top + 56 : top - dialogHeight + 28;
}

QString ExtendedTextCaption(AppointmentsLayer& session, int row) {
    return session.appointments.extendedDescriptions.RowExtDescriptions[row].isEmpty()
               ? QStringLiteral("Text")
               : QStringLiteral("+Text");
}

void ClearEditorRows(AppointmentsLayer& session) {
    // Only the rows are emptied; extended descriptions and the remembered kinds stay.
    session.appointments.dayEditorRows.Rows.fill(EmptyRow());
}

Refusal PrepareDayEditor(AppointmentsLayer& session) {
    DayEditorState& s = session.appointments.dayEditorRows;
    s.errorText.clear();
    s.FocusRow = -1;
    s.FocusField = EditorField::None;
    s.employeeName = DisplayNameOf(session, session.appointments.dayStore.editorEmployeeKey);
    s.timeGridCaption = session.folderSettings.fiveMinuteGrid ? QStringLiteral("Termine 5min genau")
                                                              : QStringLiteral("Termine 15min genau");
    s.keyboardTimeEntry = session.workstation.timeButtonsEnabled == 1;
    // Remembers the kind each row came with, so that ChangeRowKind can check the old kind and go
    // back to it on a refusal.
    for (int row = 0; row < kEditorRowCount; ++row) s.RowLastKindIndex[row] = s.Rows[row].kindIndex;
    if (Refusal r = EnsureFile(session.catalogue.HintFilePath,
                               QStringLiteral("Termin-Hinweis-Datei kann nicht angelegt werden")))
        return r;
    // Change and deletion marks start from zero, so that they stand for this round of editing
    // only.
    session.appointments.extendedDescriptions.RowExtDescriptionChanged.fill(0);
    session.changeHistory.RowDeletedFlags.fill(0);
    return {};
}

Refusal ChangeRowKind(AppointmentsLayer& session, int row, int kindIndex) {
    DayEditorState& s = session.appointments.dayEditorRows;
    EditorRow& r = s.Rows[row];
    int& last = s.RowLastKindIndex[row];
    // The old kind counts as well as the new one: turning a vacation row into a meeting takes
    // vacation away and needs the same right as entering it.
    if (const EditGate gate = KindChangeAllowed(session, kindIndex == kVacationItem || last == kVacationItem,
                                                kindIndex == kSickItem || last == kSickItem);
        !gate.open) {
        // The row goes back to the last accepted kind, so it does not keep a kind that was
        // refused.
        r.kindIndex = last;
        return gate.refusal;
    }
    last = kindIndex;
    r.kindIndex = kindIndex;
    // These three kinds replace the row's times with the working day, even times already entered;
    // other kinds leave them alone.
    if (kindIndex >= 3 && kindIndex <= 5) FillWorkingDay(session, r);  // G, U, K
    r.colour = KindRowColour(session, kindIndex);
    return {};
}

Refusal DeleteEditorRow(AppointmentsLayer& session, int row) {
    EditorRow& r = session.appointments.dayEditorRows.Rows[row];
    // Checked against the row as it stands, so this has to come before the row is emptied.
    if (const EditGate gate =
            KindChangeAllowed(session, r.kindIndex == kVacationItem, r.kindIndex == kSickItem);
        !gate.open)
        return gate.refusal;
    // An emptied row looks like one never used; the flag is what still tells that an entry was
    // deleted here.
    session.changeHistory.RowDeletedFlags[row] = 1;
    r = EmptyRow();
    session.appointments.extendedDescriptions.RowExtDescriptions[row].clear();
    return {};
}

TimeClick StartRowTimeEntry(AppointmentsLayer& session, int row) {
    DayEditorState& s = session.appointments.dayEditorRows;
    EditorRow& r = s.Rows[row];
    // With keyboard entry on, a click neither prefills the row nor opens the picker.
    if (s.keyboardTimeEntry) return TimeClick::None;
    // Only a row without a start hour is prefilled. The next click finds the hour set and goes on
    // to the picker, where the times can be adjusted.
    if (session.workstation.presetTimeFromWorkingHours && r.fromHour.isEmpty()) {
        FillWorkingDay(session, r);
        return TimeClick::Prefilled;
    }
    // The picker gets its target row and starting times through the session, so they are set
    // before the caller is told to open it.
    session.appointments.timeRangePicker.target = RowPickerTarget(row);
    session.appointments.timeRangePicker.hourFrom = CAtoi(r.fromHour);
    session.appointments.timeRangePicker.minuteFrom = CAtoi(r.fromMinute);
    session.appointments.timeRangePicker.hourTo = CAtoi(r.toHour);
    session.appointments.timeRangePicker.minuteTo = CAtoi(r.toMinute);
    return TimeClick::OpenPicker;
}

void SetEditorRowTimes(AppointmentsLayer& session, int row, const QString& fromHour,
                       const QString& fromMinute, const QString& toHour, const QString& toMinute) {
    // An index outside the editor's rows is ignored and no row changes.
    if (row < 0 || row >= kEditorRowCount) return;
    EditorRow& r = session.appointments.dayEditorRows.Rows[row];
    r.fromHour = fromHour;
    r.fromMinute = fromMinute;
    r.toHour = toHour;
    r.toMinute = toMinute;
}

void SetKeyboardTimeEntry(AppointmentsLayer& session, bool ticked) {
    session.appointments.dayEditorRows.keyboardTimeEntry = ticked;
    // Keyboard entry and the working-day preset exclude each other, so ticking this one clears the
    // other. Unticking leaves the preset as it is.
    if (ticked) session.workstation.presetTimeFromWorkingHours = false;
    session.workstation.timeButtonsEnabled = ticked ? 1 : 0;
}

void SetWorkingDayPreset(AppointmentsLayer& session, bool ticked) {
    session.workstation.presetTimeFromWorkingHours = ticked;
    // SetKeyboardTimeEntry clears the preset only when ticked, so passing false here keeps the
    // value just set above.
    if (ticked && session.appointments.dayEditorRows.keyboardTimeEntry) SetKeyboardTimeEntry(session, false);
}

Refusal BeginRowText(AppointmentsLayer& session, int row) {
    if (session.appointments.dayEditorRows.Rows[row].description.isEmpty())
        return Refusal::Stated(
            QStringLiteral("Ohne Terminbeschreibung kann kein zusätzlicher Text erfasst werden !"));
    // Tells the text dialog which row it edits; on a refusal the earlier value stays.
    session.appointments.extendedDescriptions.openRow = row;
    return {};
}

Outcome<std::optional<int>> PasteClipboardIntoEditor(AppointmentsLayer& session) {
    const AppointmentClipboardState& c = session.appointments.clipboard;
    // The entry goes into a free row, so only the clipboard's kind matters for the right.
    if (const EditGate gate = KindChangeAllowed(session, c.AppointmentClipboardType == QLatin1String("U"),
                                                c.AppointmentClipboardType == QLatin1String("K"));
        !gate.open) {
        // There are three results: a refusal to tell, an empty optional when the prompt ended
        // without granting the right, and the row number when pasted.
        if (gate.refusal) return gate.refusal;
        return std::optional<int>();
    }
    DayEditorState& s = session.appointments.dayEditorRows;
    // A row counts as free when its start hour is empty, even if it has a kind or a description.
    // With rows 0 and 1 in use, the entry goes into row 2.
    int row = 0;
    while (row < kEditorRowCount && !s.Rows[row].fromHour.isEmpty()) ++row;
    if (row == kEditorRowCount)
        return Refusal::Stated(QStringLiteral(
            "Termin kann nicht eingetragen werden, da keine freie Terminzeile vorhanden ist !"));
    EditorRow& r = s.Rows[row];
    // The kind boxes hold the twelve kinds in use; any other letter selects nothing.
    r.kindIndex =
        c.AppointmentClipboardType.size() == 1 ? OneTimeKindItem(c.AppointmentClipboardType[0]) : -1;
    r.fromHour = c.ClipboardHourFrom;
    r.toHour = c.ClipboardHourTo;
    r.fromMinute = c.ClipboardMinuteFrom;
    r.toMinute = c.ClipboardMinuteTo;
    r.description = c.AppointmentClipboardDescription;
    r.colour = KindRowColour(session, r.kindIndex);
    // Place and detail both empty ("$§" alone) are no extended description.
    const QString& text = c.AppointmentClipboardExtDescription;
    session.appointments.extendedDescriptions.RowExtDescriptions[row] =
        text == QStringLiteral("$§") ? QString() : text;
    return std::optional<int>(row);
}

Refusal CloseDayEditor(AppointmentsLayer& session) {
    // The result is kept and returned at the end, so the editor is cleaned up even when giving
    // back the lock was refused.
    Refusal released = GiveBackDayLock(session);
    ClearEditorRows(session);
    DayEditGatesState& d = session.appointments.dayEditGates;
    d.extendedDescriptionText.clear();
    d.DayListSelectedIndex = -1;
    // Comes last, after the memo and the selection are reset, so that the list is rebuilt from the
    // cleared state.
    session.appointments.windows.dayList->RebuildDayList();
    return released;
}
