/*
 * Runs the editor of one employee's ten recurring appointments: it prepares the state on opening,
 * takes single changes to a row, checks the rows and saves them together. A row number indexes
 * several parallel arrays (fields, rule, exception days, extended description), so whatever fills
 * or empties a row must treat them alike. RecurringEditorShow comes before editing, and
 * RecurringEditorClose ends it and releases the lock. Saving compares the rows with the state the
 * day dialog loaded, puts the new lines into the store's fields and lets SaveRecurringAppointments
 * write them. Messages go back to the caller as texts or refusals.
 */
#include "recurring/recurringeditor.h"

#include "appointments/dayeditgates.h"
#include "appointments/extendeddescriptions.h"
#include "appointments/timerangepicker.h"
#include "core/changehistory.h"
#include "core/colours.h"
#include "core/filestore.h"
#include "core/foldersettings.h"
#include "core/textcut.h"
#include "core/texts.h"
#include "core/viewwindows.h"
#include "core/workstationstate.h"
#include "platform/registry.h"
#include "recurring/daydialoglist.h"
#include "recurring/recurringsession.h"
#include "recurring/recurringslots.h"
#include "recurring/recurringstore.h"
#include "recurring/ruledialog.h"
#include "staff/employees.h"

namespace {

// The callers pass the number the user sees, which is the row index plus 1.
QString Row(const char16_t* format, int row) {
    return QString::fromUtf16(format).arg(row);
}

// The one-time editor's checks; here the from minute's grid texts end in "möglich" too.
std::array<TimeFieldCheck, 4> RecurringTimeFieldChecks() {
    // Changes a copy, so the one-time editor keeps its own wording. Index 2 is the from minute,
    // matching the order in which FieldCheck passes the fields.
    std::array<TimeFieldCheck, 4> checks = EditorTimeFieldChecks();
    checks[2].words.offGrid5 = u"%1. Termin Uhrzeit von : Minuten-Wert nur 5 Minuten genau möglich";
    checks[2].words.offGrid15 = u"%1. Termin Uhrzeit von : Minuten-Wert nur 15 Minuten genau möglich";
    return checks;
}

RecurringCheckFailure FieldCheck(const RecurringEditorRow& r, int row, bool fiveMinuteGrid) {
    // Both hours come before both minutes; this order must stay that of the checks array.
    return TimeFieldsFailure({r.fromHour, r.toHour, r.fromMinute, r.toMinute}, row, fiveMinuteGrid,
                             RecurringTimeFieldChecks());
}

// Reports the first failure, so the order of the tests decides which message the user sees. A row
// without times, kind and description passes as unused.
RecurringCheckFailure RowCheck(const RecurringEditorRow& r, int row) {
    const int n = row + 1;
    const bool from = !r.fromHour.isEmpty(), to = !r.toHour.isEmpty();
    if (from && to) {
        // A missing minute counts as 999. With equal hours, 08:10 to 08:-- passes here and gets
        // the message about the incomplete end below, while 08:-- to 08:30 is reported as a wrong
        // order.
        auto minuteOr999 = [](const QString& m) { return m.isEmpty() ? 999 : TimeFieldValue(m); };
        // Equal times fail as well, and so does a span over midnight such as 22:00 to 06:00.
        if (TimeFieldValue(r.fromHour) > TimeFieldValue(r.toHour) ||
            (TimeFieldValue(r.fromHour) == TimeFieldValue(r.toHour) &&
             minuteOr999(r.fromMinute) >= minuteOr999(r.toMinute)))
            return {Row(u"  %1. Termin : Uhrzeit von-Wert muss < bis-Wert sein !", n), row};
        if (r.kindIndex < 0) return {Row(u"  %1. Termin : Terminart fehlt !", n), row};
    }
    if (from && !to) return {Row(u"  %1. Termin : Uhrzeit bis fehlt !", n), row};
    if (!from && to) return {Row(u"  %1. Termin : Uhrzeit von fehlt !", n), row};
    if (from && r.fromMinute.isEmpty())
        return {Row(u"  %1. Termin : Uhrzeit von nicht vollständig !", n), row};
    if (to && r.toMinute.isEmpty()) return {Row(u"  %1. Termin : Uhrzeit bis nicht vollständig !", n), row};
    // From here on both hours are filled or both are empty, since the one-sided cases have
    // returned.
    if (r.kindIndex >= 0 && !from)
        return {Row(u"  %1. Termin : Terminart vorhanden, aber Uhrzeit von fehlt !", n), row};
    if (from && r.description.isEmpty())
        return {Row(u"  %1. Beschreibung fehlt !", n), row, EditorField::Description};
    if (from && r.kindIndex < 0) return {Row(u"  %1. Termin ist nicht vollständig !", n), row};
    // SaveRecurringEditor ends each entry with "#" inside one line, so a "#" in a description
    // would break the entry in two.
    if (r.description.contains(u'#'))
        return {Row(u"  %1. Beschreibung : Das Zeichen # darf nicht verwendet werden !", n), row};
    if (HasControlCharacter(r.description))
        return {Row(u"  %1. Beschreibung : Steuerzeichen dürfen nicht verwendet werden !", n), row,
                EditorField::Description};
    return {};
}

// The loaded state of a row as the day dialog handed it over.
bool LoadedWithStart(RecurringLayer& session, int row) {
    const DayEditGatesState& d = session.appointments.dayEditGates;
    // The count is tested first: a row beyond the loaded ones counts as empty, whatever its texts
    // hold.
    return row < d.RecurringRowCount && !d.RecurringRowTexts[row].fromHour.isEmpty();
}

// Gives the record code for what happened to a row between loading and saving, or an empty text
// when there is nothing to record. Deleted and new are told by the from hour alone; the finer
// comparison runs only for a row filled both before and now.
QString RowChange(RecurringLayer& session, int row, const RecurringEditorRow& saved) {
    const DayEditGatesState& d = session.appointments.dayEditGates;
    const RecurringEditorState& w = session.recurring.editorRows;
    const ExtendedDescriptionsState& e = session.appointments.extendedDescriptions;
    const bool had = LoadedWithStart(session, row), has = !saved.fromHour.isEmpty();
    if (had && !has) return kRecordDeleted;
    if (!had && has) return kRecordNew;
    if (!had) return QString();
    const RecurringRowText& loaded = d.RecurringRowTexts[row];
    // Times are compared by their TimeFieldValue, not character by character.
    const bool times = TimeFieldValue(loaded.fromHour) != TimeFieldValue(saved.fromHour) ||
                       TimeFieldValue(loaded.fromMinute) != TimeFieldValue(saved.fromMinute) ||
                       TimeFieldValue(loaded.toHour) != TimeFieldValue(saved.toHour) ||
                       TimeFieldValue(loaded.toMinute) != TimeFieldValue(saved.toMinute);
    // The arguments are, in order, kind, times, description, extended description and rule. A
    // description counts as changed only if the loaded one was not empty.
    const QString code = ChangedRecordCode(
        w.RecurringRowTypeLetters[row] != RecurringKindLetter(saved.kindIndex), times,
        !loaded.description.isEmpty() && loaded.description != saved.description,
        e.RowExtDescriptionChanged[row] == 1 || ExtDescriptionChangedSinceLoad(session, row),
        w.RecurringRuleConfirmed[row] == 1);
    // The code for "nothing changed" is asked from the same function instead of being spelled out
    // here, and becomes the empty text that RecordChanges skips.
    return code == ChangedRecordCode(false, false, false, false) ? QString() : code;
}

void RecordChanges(RecurringLayer& session, const QString& key) {
    const DayEditGatesState& d = session.appointments.dayEditGates;
    const RecurringEditorState& w = session.recurring.editorRows;
    // Starts from an empty list, so a repeated save does not record its changes twice.
    session.changeHistory.PendingChangeLines.Clear();
    for (int row = 0; row < 10; ++row) {
        const RecurringEditorRow& r = w.Rows[row];
        const QString code = RowChange(session, row, r);
        if (code.isEmpty()) continue;
        StringList& pending = session.changeHistory.PendingChangeLines;
        if (code == kRecordNew) {
            pending.Add(RecurringChangeRecord(session, key, code, QStringLiteral("FW"), r.kindIndex,
                                              TwoDigitField(r.fromHour) + TwoDigitField(r.fromMinute),
                                              TwoDigitField(r.toHour) + TwoDigitField(r.toMinute),
                                              r.description));
        } else {
            // A change or deletion is recorded with the loaded values, that is, with what stood
            // there before. For a deleted row the editor's own fields are already empty.
            const RecurringRowText& l = d.RecurringRowTexts[row];
            pending.Add(RecurringChangeRecord(session, key, code, QStringLiteral("FW"),
                                              d.RecurringTypeIndexes[row], l.fromHour + l.fromMinute,
                                              l.toHour + l.toMinute, l.description));
        }
    }
}

}  // namespace

void RecurringEditorShow(RecurringLayer& session) {
    RecurringEditorState& w = session.recurring.editorRows;
    RecurringAppointmentsState& store = session.recurring.store;
    w.errorText.clear();
    w.FocusRow = -1;
    w.FocusField = EditorField::None;
    store.editedEmployeeName = DisplayNameOf(session, store.editedEmployeeKey);
    // The exception days are fetched only on the first show after a close. Showing the editor
    // again in between keeps those that were changed meanwhile.
    if (w.RecurringEditorInitialised == 0) {
        w.RecurringEditorInitialised = 1;
        // Emptied before the call, so that fields cached for this same employee are not taken for
        // current.
        store.RecurringExceptionsEmployee.clear();
        LoadRecurringExceptions(session, store.editedEmployeeKey);
        // The store may hold fewer than ten fields; the remaining rows are emptied, so nothing of
        // an earlier employee stays in them.
        for (int row = 0; row < 10; ++row)
            w.RecurringEditorExceptions[row] =
                row < store.RecurringExceptionDays.size() ? store.RecurringExceptionDays[row] : QString();
    }
    w.timeGridCaption = session.folderSettings.fiveMinuteGrid ? QStringLiteral("Termine 5min genau")
                                                              : QStringLiteral("Termine 15min genau");
    w.keyboardTimeEntry = session.workstation.timeButtonsEnabled == 1;
    // Unlike the exception days, the change marks are reset on each show.
    w.RecurringRuleConfirmed.fill(0);
    session.changeHistory.RowDeletedFlags.fill(0);
    session.appointments.extendedDescriptions.RowExtDescriptionChanged.fill(0);
    store.ExtDescriptionLines.Clear();
}

void RecurringKindChosen(RecurringLayer& session, int row, int kindIndex) {
    RecurringEditorRow& r = session.recurring.editorRows.Rows[row];
    r.kindIndex = kindIndex;
    // The colour follows from the kind, so both are set together.
    r.colour = RecurringRowColour(session, kindIndex);
}

// Empties the row in place and moves no other row up. The index therefore still points to the
// loaded state of the same row, which is how RowChange recognises the deletion.
void RecurringRowDelete(RecurringLayer& session, int row) {
    RecurringEditorState& w = session.recurring.editorRows;
    session.changeHistory.RowDeletedFlags[row] = 1;
    RecurringEditorRow& r = w.Rows[row];
    r = RecurringEditorRow{};
    r.colour = Colour::Silver;
    // The button already shows "---": a row refilled later needs a rule of its own.
    w.RecurringEditorRules[row].clear();
    w.RecurringEditorExceptions[row].clear();
    // A text left here would be saved with whatever appointment is entered in this row next.
    session.appointments.extendedDescriptions.RowExtDescriptions[row].clear();
}

void RecurringKeyboardEntry(RecurringLayer& session, bool ticked) {
    session.recurring.editorRows.keyboardTimeEntry = ticked;
    // Also kept in the workstation state, from which the next RecurringEditorShow sets the tick.
    session.workstation.timeButtonsEnabled = ticked ? 1 : 0;
}

Refusal RecurringRuleButton(RecurringLayer& session, int row) {
    RecurringEditorState& w = session.recurring.editorRows;
    // The row is noted before the check, so it is set after a refusal too; an empty refusal means
    // the rule dialog may open.
    w.RuleDialogRow = row;
    const RecurringEditorRow& r = w.Rows[row];
    if (r.kindIndex < 0 || r.fromHour.isEmpty() || r.toHour.isEmpty() || r.description.isEmpty())
        return Refusal::Stated(
            QStringLiteral("Alle Felder eines Termines müssen vor Eingabe des Rhythmus ausgefüllt sein !"));
    return {};
}

QString RecurringRowSummary(RecurringLayer& session, int row) {
    const RecurringEditorRow& r = session.recurring.editorRows.Rows[row];
    return QStringLiteral(" %1   %2:%3 - %4:%5   %6")
        .arg(RecurringKindName(session, r.kindIndex), r.fromHour, r.fromMinute, r.toHour, r.toMinute,
             r.description);
}

Refusal RecurringTextButton(RecurringLayer& session, int row) {
    if (session.recurring.editorRows.Rows[row].description.isEmpty())
        return Refusal::Stated(
            QStringLiteral("Ohne Terminbeschreibung kann kein zusätzlicher Text erfasst werden !"));
    // Set only once the row has a description; a refusal leaves the earlier openRow as it was.
    session.appointments.extendedDescriptions.openRow = row;
    return {};
}

void PrepareRecurringTimePicker(RecurringLayer& session, int row) {
    const RecurringEditorRow& r = session.recurring.editorRows.Rows[row];
    TimeRangePickerState& p = session.appointments.timeRangePicker;
    // Targets 11 to 20 stand for the recurring rows 0 to 9, so row 3 becomes 14.
    p.target = unsigned(11 + row);
    p.hourFrom = TimeFieldValue(r.fromHour);
    p.minuteFrom = TimeFieldValue(r.fromMinute);
    p.hourTo = TimeFieldValue(r.toHour);
    p.minuteTo = TimeFieldValue(r.toMinute);
}

// Pastes the copied appointment into the first row without a from hour. There are three results: a
// refusal when no row is free, an empty optional when the clipboard has fewer than three lines,
// and otherwise the row filled. The free row is looked for first, so a full editor refuses even
// with nothing to paste.
Outcome<std::optional<int>> PasteRecurringAppointment(RecurringLayer& session) {
    RecurringEditorState& w = session.recurring.editorRows;
    int row = 0;
    while (row < 10 && !w.Rows[row].fromHour.isEmpty()) ++row;
    if (row == 10)
        return Refusal::Stated(QStringLiteral(
            "Wdk.Termin kann nicht eingetragen werden, da keine freie Terminzeile vorhanden ist !"));
    const StringList& clip = session.appointments.dayEditGates.RecurringClipboard;
    if (clip.Count() < 3) return std::optional<int>();
    // Laid out as SaveRecurringEditor writes an entry: rule 0-18, kind letter 19, times 20-27,
    // description from 28. An entry with "W10" in front, "E" at 19 and "08000930" after it is kind
    // 0, on Mondays from 08:00 to 09:30.
    const QString entry = clip[0];
    // Without a "=" indexOf gives -1, and the whole line is taken as the value.
    auto valueOf = [](const QString& line) { return line.mid(line.indexOf(u'=') + 1); };
    static const QString kLetters = QStringLiteral("EISOFTPAR");
    RecurringEditorRow& r = w.Rows[row];
    r.kindIndex = int(kLetters.indexOf(entry.mid(19, 1)));
    // Searching for an empty text finds it at 0, which would turn an entry without a letter into
    // the first kind. An unknown letter already gives -1.
    if (entry.mid(19, 1).isEmpty()) r.kindIndex = -1;
    r.fromHour = entry.mid(20, 2);
    r.fromMinute = entry.mid(22, 2);
    r.toHour = entry.mid(24, 2);
    r.toMinute = entry.mid(26, 2);
    r.description = MidCharacters(entry, 28, 60);
    r.colour = RecurringRowColour(session, r.kindIndex);
    r.ruleCaption = RuleButtonCaption(entry.left(19));
    session.appointments.extendedDescriptions.RowExtDescriptions[row] = valueOf(clip[1]);
    w.RecurringEditorRules[row] = entry.left(19);
    w.RecurringEditorExceptions[row] = valueOf(clip[2]);
    return std::optional<int>(row);
}

// Goes over all rows once per group of checks. A malformed field in the last row is thus reported
// before a wrong time order in the first, and RowCheck compares times only after every field has
// passed. Missing rules come last; a rule is tested here only for being there, not for its
// content.
RecurringCheckFailure CheckRecurringRows(const std::array<RecurringEditorRow, 10>& rows,
                                         const std::array<QString, 10>& rules, bool fiveMinuteGrid) {
    for (int row = 0; row < 10; ++row)
        if (RecurringCheckFailure f = FieldCheck(rows[row], row, fiveMinuteGrid); !f.text.isEmpty()) return f;
    for (int row = 0; row < 10; ++row)
        if (RecurringCheckFailure f = RowCheck(rows[row], row); !f.text.isEmpty()) return f;
    for (int row = 0; row < 10; ++row)
        if (!rows[row].fromHour.isEmpty() && rules[row].isEmpty())
            return {Row(u"  %1. Termin hat keine Rhythmus-Angaben !", row + 1), row};
    return {};
}

// Saves in fixed steps: check, extended descriptions, change records, new lines, write. Up to the
// write only the session's state changes, so a failed check leaves the stored appointments as they
// were.
RecurringEditorSaving SaveRecurringEditor(RecurringLayer& session) {
    RecurringEditorState& w = session.recurring.editorRows;
    RecurringAppointmentsState& store = session.recurring.store;
    ExtendedDescriptionsState& e = session.appointments.extendedDescriptions;
    w.errorText.clear();
    w.FocusRow = -1;
    w.FocusField = EditorField::None;
    if (const RecurringCheckFailure f =
            CheckRecurringRows(w.Rows, w.RecurringEditorRules, session.folderSettings.fiveMinuteGrid);
        !f.text.isEmpty()) {
        w.errorText = f.text;
        // The row is passed on only together with a field to focus; otherwise both say that the
        // focus stays where it is.
        w.FocusRow = f.focus == EditorField::None ? -1 : f.row;
        w.FocusField = f.focus;
        return {RecurringSave::CheckFailed, {}};
    }

    const QString key = store.editedEmployeeKey;
    // Worked on as a copy and taken over only after a successful write, so a failed save keeps the
    // keys that match the stored data.
    std::array<QString, 10> newKeys = e.RowExtDescriptionKeys;
    store.ExtDescriptionLines.Clear();
    for (int row = 0; row < 10; ++row) {
        const RecurringEditorRow& r = w.Rows[row];
        if (r.fromHour.isEmpty() || e.RowExtDescriptions[row].isEmpty()) continue;
        // The key holds times, rhythm and kind, for example "_erw08000930W10E" after the
        // employee's key. Changing one of these gives the text a new key; changing only the period
        // does not, as just three characters of the rule go in.
        newKeys[row] = key + QStringLiteral("_erw") + TwoDigitField(r.fromHour) +
                       TwoDigitField(r.fromMinute) + TwoDigitField(r.toHour) + TwoDigitField(r.toMinute) +
                       w.RecurringEditorRules[row].left(3) + RecurringKindLetter(r.kindIndex);
        store.ExtDescriptionLines.Add(newKeys[row] + u'=' + e.RowExtDescriptions[row]);
    }

    // Runs before the write, while the loaded rows it compares with are still the old ones.
    RecordChanges(session, key);

    QString entries, exceptions;
    int count = 0;
    for (int row = 0; row < 10; ++row) {
        const RecurringEditorRow& r = w.Rows[row];
        if (r.fromHour.isEmpty()) continue;
        ++count;
        entries += w.RecurringEditorRules[row] + RecurringKindLetter(r.kindIndex) +
                   TwoDigitField(r.fromHour) + TwoDigitField(r.fromMinute) + TwoDigitField(r.toHour) +
                   TwoDigitField(r.toMinute) + r.description + u'#';
        // A row without exception days still adds its "#", so that the n-th field belongs to the
        // n-th entry.
        exceptions += w.RecurringEditorExceptions[row] + u'#';
    }
    store.NewEntryCount = count;
    store.NewExceptionFieldCount = count;
    // With no filled row the line is still built, with nothing after the "=" and a count of 0.
    store.NewRecurringLine = key + u'=' + entries;
    store.NewExceptionLine = u'_' + key + u'=' + exceptions;

    RecurringWriteOutcome stored = SaveRecurringAppointments(session);
    // Reset whether or not the write succeeded.
    store.NewEntryCount = 0;
    if (!stored.Written()) {
        // The records describe a save that did not happen.
        session.changeHistory.PendingChangeLines.Clear();
        return {RecurringSave::NotStored, std::move(stored.refusals)};
    }
    e.RowExtDescriptionKeys = newKeys;
    // The day dialog reads the new exception fields, not the cached ones.
    store.RecurringExceptionsEmployee.clear();
    RepaintByViewMode(session);
    // A written save can still carry refusals, which the caller receives along with the success.
    return {RecurringSave::Saved, std::move(stored.refusals)};
}

Refusal RecurringEditorClose(RecurringLayer& session) {
    // The result is kept until the end, so the editor is cleaned up even when the lock could not
    // be released.
    Refusal notReleased = ReleaseRecurringLock(session);
    RecurringEditorState& w = session.recurring.editorRows;
    // Makes the next show load the exception days again.
    w.RecurringEditorInitialised = 0;
    ClearRecurringEditorRows(session);
    DayEditGatesState& d = session.appointments.dayEditGates;
    d.extendedDescriptionText.clear();
    d.DayListSelectedIndex = -1;
    BuildDayAppointmentList(session);
    return notReleased;
}

void TakeConfirmedRule(RecurringLayer& session, int row, const ConfirmedRule& confirmed) {
    RecurringEditorState& w = session.recurring.editorRows;
    w.RecurringEditorRules[row] = confirmed.rule;
    w.Rows[row].ruleCaption = confirmed.buttonCaption;
    w.RecurringEditorExceptions[row] = confirmed.exceptionField;
    // RowChange reads this mark as a changed rule, even if the confirmed text equals the earlier
    // one.
    w.RecurringRuleConfirmed[row] = 1;
}

void SetRecurringRowTimes(RecurringLayer& session, int row, const QStringList& texts) {
    // A row out of range or a list with fewer than four texts changes nothing.
    if (row < 0 || row >= 10 || texts.size() < 4) return;
    RecurringEditorRow& r = session.recurring.editorRows.Rows[row];
    // The texts come as from hour, from minute, to hour, to minute, unlike the order the field
    // checks use.
    r.fromHour = texts[0];
    r.fromMinute = texts[1];
    r.toHour = texts[2];
    r.toMinute = texts[3];
}
